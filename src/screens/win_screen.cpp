#include "screens/win_screen.h"

std::shared_ptr<TWinScreen> winScreen;
