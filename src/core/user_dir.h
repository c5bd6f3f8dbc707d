// Where the user's folders are. The game asks only for the application-data
// folder, which on Linux is the home folder.
#pragma once

#include "platform/ustring.h"

// HOME, else the password database's home; "" when neither answers.
String GetUserAppDir();
