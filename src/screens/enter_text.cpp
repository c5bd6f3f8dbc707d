#include "screens/enter_text.h"

std::shared_ptr<TEnterText> enterText;
