// Helpers for the tests of the program spine: a temporary folder, a scoped
// HOME and working folder, small WAV fixtures, and the globals the screens
// and the sound manager read.
#pragma once

#include "core/frame_timer.h"
#include "core/global_snd.h"
#include "game/options.h"
#include "game/profile_manager.h"
#include "game/program.h"
#include "gui/mouse.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace spine_test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
        // buffer and not a literal.
        std::string pattern = (fs::temp_directory_path() / "velmora-spine-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir()
    {
        // The error_code overload reports a failed removal instead of throwing; an exception
        // leaving a destructor would end the test process.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    String str() const { return fromUtf8(path_.string()); }

private:
    fs::path path_;
};

// Sets an environment variable for the scope; restores (or unsets) it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive a change to the environment.
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // An empty optional means the variable was unset before, which differs from a variable set
        // to an empty string.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // The pointer is kept without a copy and read again in the destructor, so the name must
    // outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

// The working folder belongs to the whole process. Declare this after the TempDir it enters, so
// that the folder is left before it is removed.
class ScopedWorkDir {
public:
    explicit ScopedWorkDir(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~ScopedWorkDir() { fs::current_path(old_); }
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

private:
    fs::path old_;
};

inline void writeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Returns an empty string both for an empty file and for one that cannot be opened.
inline std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A silent 16-bit mono PCM WAV of the given length at 8000 Hz.
inline void writeWav(const fs::path& path, int ms)
{
    const uint32_t rate = 8000;
    // Multiplying before dividing keeps lengths below a second: 250 ms gives 8000 * 250 / 1000 =
    // 2000 samples, hence 4000 data bytes.
    const uint32_t samples = rate * static_cast<uint32_t>(ms) / 1000;
    const uint32_t dataBytes = samples * 2;
    std::string b;
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&b](uint16_t v) {
        b.push_back(static_cast<char>(v & 0xff));
        b.push_back(static_cast<char>(v >> 8));
    };
    b += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of WAVE, 24 of format chunk and 8 of
    // data header make 36, plus the samples.
    u32(36 + dataBytes);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    b += "data";
    u32(dataBytes);
    b.append(dataBytes, '\0');
    writeFile(path, b);
}

// The globals that updateCommon, the screens and the sound manager read, fresh
// for each test, and released after it.
class SpineGlobals {
public:
    SpineGlobals()
    {
        plat::openGraphics(800, 600, 0, 60);
        frameTimer = std::make_shared<TDeltaTime>();
        frameTimer->SetFPS(60.f);
        frameDelta = 0.f;
        profileManager = std::make_shared<TProfileManager>();
        globalSnd = std::make_shared<TGlobalSnd>();
        options = std::make_shared<TOptions>();
        mouse = std::make_shared<TMouse>();
        plat::flushKeys();
        plat::flushMouse();
        plat::appTerminate();
        plat::headless::setAutoAdvance(1000.0 / 60.0);
    }
    ~SpineGlobals()
    {
        plat::headless::onFlip(nullptr);
        plat::headless::setAutoAdvance(1000.0 / 60.0);
        // The globals go in the reverse order of their creation, so one that uses an earlier
        // global while it is destroyed still finds it.
        mouse.reset();
        options.reset();
        globalSnd.reset();
        profileManager.reset();
        frameTimer.reset();
        frameDelta = 0.f;
        // The constructor does not set this one; clearing it here keeps a test's folder from
        // reaching the next test.
        baseDir.clear();
        plat::flushKeys();
    }
    SpineGlobals(const SpineGlobals&) = delete;
    SpineGlobals& operator=(const SpineGlobals&) = delete;
};

// Standard output lines written while `body` runs.
template <class F>
std::vector<std::string> capturedLines(F&& body)
{
    ::testing::internal::CaptureStdout();
    body();
    const std::string out = ::testing::internal::GetCapturedStdout();
    std::vector<std::string> lines;
    size_t start = 0;
    // "a\n\nb" gives "a", "" and "b". A final line feed adds no empty line, and text after the
    // last one is picked up below.
    for (size_t nl = out.find('\n'); nl != std::string::npos; nl = out.find('\n', start)) {
        lines.push_back(out.substr(start, nl - start));
        start = nl + 1;
    }
    if (start < out.size())
        lines.push_back(out.substr(start));
    return lines;
}

} // namespace spine_test
