// Every test runs against the headless backend: no window, no sound device,
// a fake clock and input fed by the test.
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace {

class HeadlessEnvironment : public ::testing::Environment {
public:
    void SetUp() override { plat::init(plat::Backend::Headless); }
};

const auto* const headlessEnvironment = ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);

} // namespace
