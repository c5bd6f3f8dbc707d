// Path conversion shared by the platform's own modules (files, sounds, images):
// game paths are Strings that may use backslashes; the OS wants UTF-8 with slashes.
#pragma once

#include "platform/ustring.h"

#include <string>

namespace plat::detail {

// UTF-8 path with every backslash read as a slash.
std::string nativePath(StringView path);

} // namespace plat::detail
