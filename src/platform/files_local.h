// Path conversion shared by the platform's own modules (files, sounds, images):
// game paths are Strings that may use backslashes; the OS wants UTF-8 with slashes.
#pragma once

#include "platform/ustring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat::detail {

// UTF-8 path with every backslash read as a slash.
std::string nativePath(StringView path);
// The whole file at a native path; false when it cannot be read.
bool readNativeFile(const std::string& path, std::vector<uint8_t>& out);

} // namespace plat::detail
