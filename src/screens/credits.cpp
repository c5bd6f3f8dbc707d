#include "screens/credits.h"

std::shared_ptr<TCredits> credits;
