// Clock, random numbers, standard output and the process end. The clock is the
// real boot-time clock or, in the headless backend, a fake one that only moves
// when told to (by tests, by delayMs or by flip), so runs are reproducible.
// The random generator is our own (PCG32) so a seed gives the same numbers on
// every machine and library.
#include "platform/platform_local.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_LEAK_CHECKER 1
#endif
#endif
#ifdef VELMORA_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace plat {

namespace {

// ---------------------------------------------------------------- clock

constexpr long long fakeClockStart = 100000;
constexpr double defaultMsPerFlip = 1000.0 / 60.0;

struct FakeClock {
    bool active = false;
    long long ms = fakeClockStart;
    double fraction = 0.0; // sub-millisecond remainder of flip steps
    double msPerFlip = defaultMsPerFlip;
};
FakeClock fakeClock;

long long realMillisecs()
{
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// ---------------------------------------------------------------- random

// PCG32 (XSH RR): 64-bit state, 32-bit output, arithmetic fixed by the
// unsigned types alone.
struct Pcg32 {
    uint64_t state = 0;
    uint64_t inc = 1442695040888963407ULL;

    uint32_t next()
    {
        const uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
    }

    void seed(uint64_t s)
    {
        state = 0;
        next();
        state += s;
        next();
    }
};

Pcg32 makeDefaultGenerator()
{
    Pcg32 g;
    g.seed(0x1234);
    return g;
}
Pcg32 generator = makeDefaultGenerator();

} // namespace

// ---------------------------------------------------------------- seams

namespace detail {

void systemInit(Backend backend)
{
    // Pipes and files see every diagnostic line as soon as it is printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    fakeClock = FakeClock{};
    fakeClock.active = backend == Backend::Headless;
}

void advanceFakeClockForFlip()
{
    if (!fakeClock.active)
        return;
    fakeClock.fraction += fakeClock.msPerFlip;
    const double whole = std::floor(fakeClock.fraction + 1e-9);
    fakeClock.ms += static_cast<long long>(whole);
    fakeClock.fraction = std::max(0.0, fakeClock.fraction - whole);
}

} // namespace detail

// ---------------------------------------------------------------- clock

int millisecs()
{
    const long long ms = fakeClock.active ? fakeClock.ms : realMillisecs();
    // Wraps like a 32-bit counter after about 24 days of uptime.
    return static_cast<int>(static_cast<uint32_t>(ms));
}

void delayMs(int ms)
{
    if (ms <= 0)
        return;
    if (fakeClock.active) {
        fakeClock.ms += ms;
        return;
    }
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void clockFollowsFlips()
{
    if (fakeClock.active)
        return;
    fakeClock = FakeClock{};
    fakeClock.ms = realMillisecs();
    fakeClock.active = true;
}

namespace headless {

void setClock(int ms)
{
    fakeClock.ms = ms;
    fakeClock.fraction = 0.0;
}

void advanceClock(int ms)
{
    fakeClock.ms += ms;
}

void setAutoAdvance(double msPerFlip)
{
    fakeClock.msPerFlip = std::isfinite(msPerFlip) && msPerFlip > 0.0 ? msPerFlip : 0.0;
    fakeClock.fraction = 0.0;
}

} // namespace headless

// ---------------------------------------------------------------- random

void seedRnd(int seed)
{
    generator.seed(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
}

int rand(int lo, int hi)
{
    if (lo > hi)
        std::swap(lo, hi);
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    uint32_t r = generator.next();
    if (range <= 0xFFFFFFFFULL) {
        // Reject the low values that would make the modulo uneven.
        const auto bound = static_cast<uint32_t>(range);
        const uint32_t threshold = (0u - bound) % bound;
        while (r < threshold)
            r = generator.next();
        r %= bound;
    }
    return static_cast<int>(static_cast<int64_t>(lo) + r);
}

float rnd(float lo, float hi)
{
    const float unit = static_cast<float>(generator.next() >> 8) * (1.0f / 16777216.0f);
    const float r = lo + (hi - lo) * unit;
    // Rounding may land on hi itself; the range is half open.
    if (hi > lo && r >= hi)
        return std::nextafter(hi, lo);
    if (hi < lo && r <= hi)
        return std::nextafter(hi, lo);
    return r;
}

int entropySeed()
{
    uint32_t value = 0;
    bool got = false;
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        got = ::read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
        ::close(fd);
    }
    if (!got) {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        value = static_cast<uint32_t>(ts.tv_nsec) ^ (static_cast<uint32_t>(ts.tv_sec) << 7) ^
                (static_cast<uint32_t>(getpid()) << 16);
    }
    return static_cast<int>(value & 0x7FFFFFFFu);
}

// ---------------------------------------------------------------- output

String floatText(float v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%#.9g", static_cast<double>(v));
    return fromLatin1(buf);
}

void printLine(const String& text)
{
    std::string line = toUtf8(text);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void notify(const String& text)
{
    printLine(text);
}

String homeDir()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fromUtf8(home);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
        return fromUtf8(found->pw_dir);
    return String();
}

void endProgram(int code)
{
#ifdef VELMORA_LEAK_CHECKER
    // Leaks are looked for while the graphics driver is still loaded: once
    // unloaded, its own exit leaks show as frames of no module and cannot be
    // told from ours or suppressed by name.
    __lsan_do_leak_check();
#endif
    shutdown();
    std::exit(code);
}

} // namespace plat
