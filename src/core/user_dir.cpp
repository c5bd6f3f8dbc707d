#include "core/user_dir.h"

#include "platform/platform.h"

String GetUserAppDir()
{
    return plat::homeDir();
}
