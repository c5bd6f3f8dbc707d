/*
 * Hands the command line to velmoraMain and returns its result as the exit code.
 */
#include "game/app.h"

int main(int argc, char** argv)
{
    return velmoraMain(argc, argv);
}
