#include "tree/tree_screen.h"

std::shared_ptr<TTreeScreen> treeScreen;

String TTreeScreen::mainLoop()
{
    return u"MAIN-MENU";
}
