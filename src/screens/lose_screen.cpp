#include "screens/lose_screen.h"

std::shared_ptr<TLoseScreen> loseScreen;
