#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/kits/spyder/SpyderTypes.h"

// The Spyder colorimeter behind each of the three libraries.
namespace platform::kits::spyder {

class SpyderKit {
public:
    // `prefix` names the operations ("DC_", "DCX_", "DCX2_"), `kitName` the
    // kit's settings in the script ("<kit>.attached"); the start-up call
    // accepts only `startupValue`.
    SpyderKit(std::string prefix, std::string kitName, std::uint16_t startupValue);

    DC_RESULT startup(DC_STARTUP_RECORD* record, std::uint16_t startupValue);
    DC_RESULT detailedError(std::uint8_t* error);
    DC_RESULT useCalibration(std::uint8_t index);
    DC_RESULT getXyz(std::uint16_t cycles, std::int64_t* X, std::int64_t* Y, std::int64_t* Z);
    DC_RESULT shutdown();
    DC_RESULT setLed(std::uint8_t mode, std::uint8_t brightness);
    DC_RESULT writeAmbientLightControl(std::uint8_t value);
    DC_RESULT readAmbientLightLevel(std::uint16_t* level);

    // A display refreshing this often: cycles are integrated over it.
    static constexpr double kRefreshRate = 60.0;

private:
    std::string name(std::string_view operation) const { return m_prefix + std::string(operation); }
    DC_RESULT fail(std::uint8_t error);
    // Fails when the library was not started.
    std::optional<DC_RESULT> refuseUnlessStarted();

    const std::string m_prefix;
    const std::string m_kitName;
    const std::uint16_t m_startupValue;
    std::mutex m_mutex;
    bool m_bStarted = false;
    std::optional<std::uint8_t> m_calibration;
    std::uint8_t m_lastError = DC_ERROR_NONE;
};

SpyderKit& dccmtr();
SpyderKit& dcxmtr();
SpyderKit& dcx2mtr();

}  // namespace platform::kits::spyder
