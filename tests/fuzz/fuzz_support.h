// Shared set-up of the fuzz targets: the headless backend, the game folder as
// the working folder (so names inside inputs resolve as the game's own do),
// standard output silenced, and a private folder for inputs that the readers
// take by path.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace fuzz {

inline const std::string& workFolder()
{
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/velmora-fuzz-XXXXXX";
        return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string("/tmp");
    }();
    return folder;
}

// Once per process, before the first input.
inline void setUp()
{
    plat::init(plat::Backend::Headless);
    if (::chdir(VELMORA_GAME_DIR) != 0)
        std::abort();
    // The readers report damage on standard output, once per input.
    std::fflush(stdout);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
}

// Writes the input to a file of that name in the work folder; gives its path.
inline String writeInput(const uint8_t* data, size_t size, const std::string& name)
{
    const std::string path = workFolder() + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return fromUtf8(path);
}

} // namespace fuzz
