// Every test runs against the headless backend: no window, no sound device,
// a fake clock, input fed by the test and the game layer's links in place.
#include "game/links.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace {

class HeadlessEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        plat::init(plat::Backend::Headless);
        installGameLinks();
    }
};

const auto* const headlessEnvironment = ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);

} // namespace
