#include "screens/pop_up.h"

std::shared_ptr<TPopUp> popUp;
