/*
 * Runs the monitor listing against a fake DDC library and a fake I2C environment, so the outcome
 * depends on neither hardware nor device permissions. The first test lists a mixed set of
 * displays. The second changes the same two fakes step by step, so its later listings depend on
 * what the earlier steps left in place.
 */
#include <cerrno>
#include <memory>

#include <gtest/gtest.h>

#include "FakeDdcLibrary.h"
#include "FakeI2cEnvironment.h"
#include "platform/panelink/MonitorListing.h"
#include "platform/panelink/PanelinkCodes.h"

namespace {

using namespace std::chrono_literals;
using ddctest::FakeDdcLibrary;
using ddctest::FakeI2cEnvironment;
using platform::panelink::DdcDisplay;
using platform::panelink::DdcResult;
using platform::panelink::listDdcMonitors;
using platform::panelink::MonitorListingOptions;

// The bus number is also passed on as the EDID's content, which lets a test tell from edid[0]
// whose EDID it got.
DdcDisplay displayOn(int bus, bool answersDdc) {
    return ddctest::displayOn(bus, static_cast<std::uint8_t>(bus), answersDdc);
}

MonitorListingOptions quick() {
    MonitorListingOptions options;
    // Retries then follow each other without a delay, which keeps the tests fast.
    options.retryPause = 0s;
    return options;
}

TEST(MonitorListing, EachDisplayWithItsEdidAndWhetherItAnswersTheScalerTypeRegister) {
    auto fake = std::make_shared<FakeDdcLibrary>();
    // Given as 9, 3, 5, the displays must come back as 3, 5, 9, so the indexes below follow the
    // bus number.
    fake->displays = {displayOn(9, true), displayOn(3, true), displayOn(5, false)};
    // Bus 9 gets no such register, so it answers DDC/CI and yet its scaler read ends as
    // Unsupported.
    fake->registers[3][eOpcodeScalerType] = {18, 0};
    FakeI2cEnvironment i2c;
    const auto listing = listDdcMonitors(fake, i2c, quick());
    ASSERT_EQ(listing.monitors.size(), 3u);
    EXPECT_EQ(listing.monitors[0].busNumber, 3);
    EXPECT_EQ(listing.monitors[0].edid[0], 3);
    EXPECT_EQ(listing.monitors[0].scalerType, std::optional<std::uint16_t>(18));
    EXPECT_EQ(listing.monitors[1].busNumber, 5);
    EXPECT_FALSE(listing.monitors[1].answersDdc);
    EXPECT_FALSE(listing.monitors[1].scalerType);
    EXPECT_EQ(listing.monitors[2].scalerRead, DdcResult::Unsupported);
    EXPECT_TRUE(listing.anyAnswers());
    EXPECT_TRUE(listing.whyNone.empty());
    EXPECT_EQ(fake->openedBuses, (std::vector<int>{3, 9})) << "only monitors that answer DDC/CI are opened";
    EXPECT_EQ(fake->opened, -1) << "and closed again";
}

TEST(MonitorListing, WithoutAMonitorItSaysWhy) {
    auto fake = std::make_shared<FakeDdcLibrary>();
    FakeI2cEnvironment i2c;
    i2c.devices = {"/dev/i2c-1"};
    i2c.errors = {{"/dev/i2c-1", EACCES}};
    auto listing = listDdcMonitors(fake, i2c, quick());
    EXPECT_TRUE(listing.monitors.empty());
    EXPECT_NE(listing.whyNone.find("group i2c"), std::string::npos) << listing.whyNone;

    // A silent monitor is still listed, but whyNone is filled as well because none answers.
    fake->displays = {displayOn(1, false)};
    i2c.errors.clear();
    listing = listDdcMonitors(fake, i2c, quick());
    EXPECT_EQ(listing.monitors.size(), 1u);
    EXPECT_NE(listing.whyNone.find("no monitor answered DDC/CI on /dev/i2c-1"), std::string::npos);

    fake->detectResult = DdcResult::LibraryMissing;
    listing = listDdcMonitors(fake, i2c, quick());
    EXPECT_NE(listing.whyNone.find("libddcutil"), std::string::npos) << listing.whyNone;
}

}  // namespace
