/*
 * Checks how ddcutil status codes become DdcResult values and then SDK codes, and runs the real
 * library on the host machine. The table test needs no monitor. The other test goes through the
 * library directly, then through listSystemMonitors(), then through a CPanelink built on a
 * DdcBackend. Because the attached displays are unknown, it checks how the results relate to each
 * other and not a fixed display count.
 */
#include <ddcutil_status_codes.h>

#include <cerrno>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/panelink/DdcBackend.h"
#include "platform/panelink/DdcutilLibrary.h"
#include "platform/panelink/MonitorListing.h"
#include "platform/panelink/Panelink.h"

namespace {

using platform::panelink::DdcResult;
using platform::panelink::DdcutilLibrary;
using platform::panelink::resultOfDdcutilStatus;

TEST(DdcutilLibrary, TheLibrarysStatusesMeanWhatTheyMeanToTheMonitorControlSdk) {
    struct Case {
        int status;
        DdcResult result;
        int sdkCode;
    };
    // Rows mix ddcutil's own codes with negated errno values. Several results share one SDK code:
    // DDCRC_LOCKED gives Busy and DDCRC_BAD_DATA gives Garbage, yet both end as
    // kPanelinkCommunicationError. A status that matches no other row, such as 12345, gives
    // Failed.
    const Case cases[] = {
        {DDCRC_OK, DdcResult::Ok, kPanelinkSuccess},
        {DDCRC_NULL_RESPONSE, DdcResult::NoAnswer, kPanelinkCommunicationError},
        {DDCRC_ALL_RESPONSES_NULL, DdcResult::NoAnswer, kPanelinkCommunicationError},
        {DDCRC_RETRIES, DdcResult::NoAnswer, kPanelinkCommunicationError},
        {-EIO, DdcResult::NoAnswer, kPanelinkCommunicationError},
        {-EREMOTEIO, DdcResult::NoAnswer, kPanelinkCommunicationError},
        {DDCRC_INVALID_DISPLAY, DdcResult::NoAnswer, kPanelinkCommunicationError},
        {DDCRC_DDC_DATA, DdcResult::Garbage, kPanelinkCommunicationError},
        {DDCRC_READ_ALL_ZERO, DdcResult::Garbage, kPanelinkCommunicationError},
        {DDCRC_MULTI_PART_READ_FRAGMENT, DdcResult::Garbage, kPanelinkCommunicationError},
        {DDCRC_BAD_DATA, DdcResult::Garbage, kPanelinkCommunicationError},
        {DDCRC_REPORTED_UNSUPPORTED, DdcResult::Unsupported, kPanelinkRefused},
        {DDCRC_DETERMINED_UNSUPPORTED, DdcResult::Unsupported, kPanelinkRefused},
        {DDCRC_ARG, DdcResult::InvalidRequest, kPanelinkRefused},
        {-EACCES, DdcResult::AccessDenied, kPanelinkPortAccessDenied},
        {-EPERM, DdcResult::AccessDenied, kPanelinkPortAccessDenied},
        {DDCRC_LOCKED, DdcResult::Busy, kPanelinkCommunicationError},
        {-EBUSY, DdcResult::Busy, kPanelinkCommunicationError},
        {DDCRC_INTERNAL_ERROR, DdcResult::Failed, kPanelinkCommunicationError},
        {12345, DdcResult::Failed, kPanelinkCommunicationError},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resultOfDdcutilStatus(c.status), c.result) << c.status;
        // Passes on the computed result instead of c.result, so the whole path from status to SDK
        // code is tested.
        EXPECT_EQ(platform::panelink::panelinkCodeOf(resultOfDdcutilStatus(c.status)), c.sdkCode) << c.status;
    }
}

// The real library on whatever machine runs the tests, most often one without
// monitors (a container in CI): it loads, detects without failing, and a
// connection ends with an SDK code.
TEST(DdcutilLibrary, TheRealLibraryDetectsZeroOrMoreDisplays) {
    // An assertion, not an expectation: the steps below need the loaded library, so the test stops
    // here with the load error as its message.
    ASSERT_EQ(DdcutilLibrary::loadError(), "");
    DdcutilLibrary library;
    std::vector<platform::panelink::DdcDisplay> displays;
    ASSERT_EQ(library.detect(displays), DdcResult::Ok);
    for (const auto& display : displays) EXPECT_GE(display.busNumber, 0);
    // The second run uses the same object and a vector that may already hold displays.
    ASSERT_EQ(library.detect(displays), DdcResult::Ok) << "detecting again";

    const auto listing = platform::panelink::listSystemMonitors();
    EXPECT_EQ(listing.detection, DdcResult::Ok);
    // A reason is given exactly when no monitor answers: without monitors both sides are false,
    // with one answering both are true.
    EXPECT_EQ(listing.anyAnswers(), listing.whyNone.empty());

    // This second DdcutilLibrary is created while `library` still exists, so two instances live
    // side by side here.
    CPanelink sdk(std::make_shared<platform::panelink::DdcBackend>(std::make_shared<DdcutilLibrary>()));
    const std::uint32_t opcodes[] = {0x10};
    const int code = sdk.InitializeSDK(u"test", 0, opcodes, 1, false, false);
    EXPECT_TRUE(code == kPanelinkSuccess || code == kPanelinkCommunicationError || code == kPanelinkRefused ||
                code == kPanelinkPortAccessDenied)
        << code;
    // Checked in one direction only: without an answering monitor the connection must not succeed,
    // but with one it may still end in any of the codes above.
    if (!listing.anyAnswers()) {
        EXPECT_NE(code, kPanelinkSuccess);
    }
}

}  // namespace
