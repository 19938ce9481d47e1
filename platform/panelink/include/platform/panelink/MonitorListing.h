#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/panelink/DdcLibrary.h"
#include "platform/panelink/DdcLink.h"
#include "platform/panelink/I2cAccess.h"

// What a user checks before a run: the monitors DDC/CI reaches.
namespace platform::panelink {

struct ListedMonitor {
    int busNumber = -1;
    std::array<std::uint8_t, kEdidBaseBlockSize> edid{};
    bool answersDdc = false;
    // How the read of the scaler-type register ended, and its value when it answered.
    DdcResult scalerRead = DdcResult::Failed;
    std::optional<std::uint16_t> scalerType;
};

struct MonitorListing {
    DdcResult detection = DdcResult::Ok;
    std::vector<ListedMonitor> monitors;  // every display detected, in bus order
    // Empty when a monitor answers DDC/CI; otherwise why none does and what to do.
    std::string whyNone;

    bool anyAnswers() const;
};

struct MonitorListingOptions {
    DdcTimeLimits limits;
    int readAttempts = 3;
    Clock::Duration retryPause = std::chrono::milliseconds(50);
};

// Detects the displays, and asks each that answers DDC/CI for its scaler type.
MonitorListing listDdcMonitors(std::shared_ptr<IDdcLibrary> library, const II2cEnvironment& i2c,
                               const MonitorListingOptions& options = {});

// The same over libddcutil and the system's buses.
MonitorListing listSystemMonitors();

}  // namespace platform::panelink
