#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lab/description/Colorimetry.h"
#include "lab/description/RunTarget.h"

// A virtual lab: the monitor's identity and panel, and the instrument.
namespace lab {

// Per-channel tone response: a gain-offset-gamma curve normalised to 0..1,
// t(v) = (((v + offset) / (1 + offset))^gamma - t0) / (1 - t0), t0 = t(0) before normalising.
struct ToneResponse {
    double gamma = 2.2;
    double offset = 0.0;
};

// Backlight share of full white as a function of the brightness register:
// minimumRatio + (1 - minimumRatio) * (level / maximumLevel)^exponent.
struct BrightnessCurve {
    double minimumRatio = 0.2;
    double exponent = 1.0;
    std::uint16_t maximumLevel = 100;
};

// Channel crosstalk: row c gives the drive of primary c as shares of the red,
// green and blue channel drives. Each row adds up to 1, so full white stays
// the native white; the identity (the default) has no crosstalk.
using Crosstalk = std::array<std::array<double, 3>, 3>;
inline constexpr Crosstalk kNoCrosstalk{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};

struct PanelDescription {
    Chromaticity red;
    Chromaticity green;
    Chromaticity blue;
    Chromaticity white;                  // native white at full drive
    double peakLuminance = 0.0;          // full white at full brightness and unity gains, cd/m^2
    double blackLuminance = 0.0;         // leakage at full brightness, cd/m^2
    double flareLuminance = 0.0;         // constant veiling light on the screen, cd/m^2
    std::array<ToneResponse, 3> toneResponse;  // red, green, blue
    BrightnessCurve brightnessCurve;
    Crosstalk crosstalk = kNoCrosstalk;
    // Full white (at full brightness and unity gains, cd/m^2) at the peak-brightness
    // levels normal, high and very high (the low byte of the level word); empty:
    // the level does not change the light.
    std::vector<double> peakLevelLuminances;
    // The peak-brightness level word every picture mode starts at: low byte 0
    // normal, 1 high, 2 very high; 0x100 set: the extended range.
    std::uint16_t startPeakLevel = 0;
};

struct InstrumentDescription {
    double relativeNoise = 0.0;          // standard deviation, share of each component
    double absoluteNoise = 0.0;          // standard deviation, cd/m^2 scale
    std::uint64_t seed = 1;
    double ambientLuminance = 0.05;      // what the sensor reads off the screen, cd/m^2
    int position = 6;                    // placement code of the spot it sits on (1..6)
};

struct LabDescription {
    std::string name;
    int scalerType = 0;
    int monitorId = 0;                   // 0..63
    bool hasExtendedMonitorId = false;
    int extendedMonitorId = 0;           // 0..2047
    std::uint16_t panelInformation = 0;  // register 0xE9 bit fields
    bool hasInternalPatterns = true;
    std::string serialNumber;
    PanelDescription panel;
    InstrumentDescription instrument;
    double timeScale = 0.0;
    RunTarget target;                    // what a calibration on this lab aims at
    // The instruments attached to the lab's bus, by the names the program
    // shows (kLabServedInstruments); empty: every one the lab serves, but
    // for the one served only when named.
    std::vector<std::string> attachedInstruments;

    // Whether the instrument named so is attached.
    bool attaches(std::string_view instrumentName) const;

    // Register values derived from the identity fields.
    std::uint16_t monitorIdRegister() const;
    std::uint16_t extendedMonitorIdRegister() const;
};

// A loaded description, or the reason it could not be loaded (naming the field).
struct LabDescriptionLoad {
    std::optional<LabDescription> description;
    std::string error;
    explicit operator bool() const { return description.has_value(); }
};

// The instruments the lab can serve, as the program names them: those the
// vendors' kits answer from the lab's instrument, and those whose own protocol
// the lab's simulators speak.
inline constexpr std::array<std::string_view, 15> kLabServedInstruments{
    "i1Display Pro", "i1d3L", "colorcheckerStudio", "i1Pro2", "i1Pro3", "Spyder5", "SpyderX",
    "SpyderX2", "GS1160B", "K10-A", "CA-410", "CR-100", "CR-250", "COLOR CALIBRATION SENSOR", "Kest Calibrator"};
// Served only when a description names it: the CR-250 has the CR-100's USB ids.
inline constexpr std::string_view kLabInstrumentServedWhenNamed = "CR-250";

LabDescriptionLoad parseLabDescription(std::string_view jsonText, std::string name = "lab");
LabDescriptionLoad loadLabDescription(const std::filesystem::path& file);

// The folder of the shipped lab descriptions (default.json, scaler-<type>.json).
std::filesystem::path labDataFolder();

// What LUMIVANE_LAB asks for: nothing when it is unset or empty, the shipped
// default for "default", otherwise the file it names.
std::optional<LabDescriptionLoad> loadLabDescriptionFromEnvironment();

}  // namespace lab
