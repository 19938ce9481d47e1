/*
 * Reads X, Y and Z from an i1Display3 through the L kit and logs the calibrations that kit offers.
 * Opening, closing and choosing a calibration run in Display3Calibrator, which reaches the kit
 * through the profile below and calls afterOpen once the device is open. Failures in the calls
 * made here are written to the log by reportKitError, while GetValue also returns them as class
 * codes. The LED, ambient, timing and diffuser methods do nothing in this class.
 */
#include "devices/CXRiteEyeOneDisplay3L.h"

#include <array>

#include "platform/Logger.h"
#include "platform/kits/i1d3/I1d3L.h"
#include "devices/KitText.h"

using metrova::devices::Display3Profile;
using metrova::devices::KitStatusCode;
using metrova::devices::boundedText;

namespace {

// The codes differ from those of the i1d3 class for the same kit status: -504 is 236 here and 184
// there. A status of this kit therefore has to go through this class's mapKitStatus.
constexpr std::array<KitStatusCode, 12> kEyeOneDisplay3LKitStatuses{{
    {-100, 231}, {-101, 232}, {-102, 233}, {-504, 236}, {-517, 240}, {-600, 246},
    {-601, 247}, {-602, 248}, {-603, 249}, {-605, 251}, {-606, 252}, {-702, 255},
}};

// The order must match the members of Display3KitCalls and Display3Codes, since neighbours with
// the same type can be swapped without a compile error. The base holds a reference to this object
// rather than a copy.
const Display3Profile kEyeOneDisplay3LProfile{
    {i1d3LInitialize, i1d3LDestroy, i1d3LGetToolkitVersion, i1d3LGetNumberOfDevices, i1d3LGetDeviceHandle,
     i1d3LDeviceOpen, i1d3LDeviceClose, i1d3LGetCalibrationList, i1d3LGetCalibration, i1d3LSetCalibration,
     i1d3LGetSerialNumber},
    {CXRiteEyeOneDisplay3L::kSuccess, CXRiteEyeOneDisplay3L::kNotOpen, CXRiteEyeOneDisplay3L::kAlreadyOpen,
     CXRiteEyeOneDisplay3L::kNoDevice, CXRiteEyeOneDisplay3L::kModeRefused, CXRiteEyeOneDisplay3L::kNotSupported,
     CXRiteEyeOneDisplay3L::kPanelTypeRefused},
    metrova::devices::KitErrorTable(kEyeOneDisplay3LKitStatuses, CXRiteEyeOneDisplay3L::kSuccess),
    e_CALIBRATOR_I1D3L,
};

constexpr const char* kSeparator = "=============================================";

const char* sourceName(std::int32_t source) {
    switch (source) {
    case 0: return "Factory-Calibration";
    case 1: return "Generic_CMF";
    case 2: return "Custom_CMF";
    case 3: return "Generic_Display_Type";
    case 4: return "User_Supplied_EDR";
    default: return "Unknown Calibration Source";
    }
}

// printf's %.*s with a text bounded by its field.
int width(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

CXRiteEyeOneDisplay3L::CXRiteEyeOneDisplay3L(std::filesystem::path supportBase)
    : Display3Calibrator(kEyeOneDisplay3LProfile, std::move(supportBase)) {}

int CXRiteEyeOneDisplay3L::mapKitStatus(int kitStatus) { return kEyeOneDisplay3LProfile.kitErrors.map(kitStatus); }

// The L kit is not told the path.
void CXRiteEyeOneDisplay3L::useSupportPath(const std::string&) {}

void CXRiteEyeOneDisplay3L::reportKitError(const char* call, int status) const {
    if (status == i1d3Success) return;
    platform::log::plain("Error during SDK-call %s!\n%sError %d", call,
                         status == i1d3ErrNoDeviceFound ? "No Device Found!\n" : "", status);
    // The handle stays 0 until the base has obtained a device, and the kit's error text is asked
    // for by device.
    if (device() == 0) return;
    char text[i1d3TextSize] = {};
    std::int32_t length = sizeof text;
    if (i1d3LGetLastError(device(), text, &length) == i1d3Success) {
        // The text is printed by its length, so it needs no terminating zero within the field.
        const std::string_view error = boundedText(text);
        platform::log::plain("%.*s", width(error), error.data());
    }
}

// Prints the kit's calibration list after a successful open.
void CXRiteEyeOneDisplay3L::afterOpen() {
    // These start values matter when the list call fails: the error is logged, and the code goes
    // on to print a count that is still defined. Nothing here changes the result of
    // InitCalibrator, which has already marked the device open.
    std::int32_t count = 0;
    i1d3CALIBRATION_ENTRY* list = nullptr;
    reportKitError("i1d3LGetCalibrationList", i1d3LGetCalibrationList(device(), &count, &list));
    i1d3CALIBRATION_ENTRY current;
    reportKitError("i1d3LGetCalibration", i1d3LGetCalibration(device(), &current));
    platform::log::plain("%s", kSeparator);
    platform::log::plain("\tAvailable Calibrations: %d", count);
    // The null check skips the entries when the kit gave no list, whatever the count says.
    for (std::int32_t index = 0; list != nullptr && index < count; ++index) {
        const i1d3CALIBRATION_ENTRY& entry = list[index];
        const std::string_view name = boundedText(entry.key);
        platform::log::plain("%s", kSeparator);
        platform::log::plain("\tCalibration-Index %d", index);
        platform::log::plain("%s", kSeparator);
        platform::log::plain("\tSource of calibration:\t\t%s", sourceName(entry.calSource));
        platform::log::plain("\tName of calibration:\t\t%.*s", width(name), name.data());
        // For a factory calibration the source and name are printed and the display fields are
        // left out.
        if (entry.calSource == 0) continue;
        const std::string_view manufacturer = boundedText(entry.displayMfg);
        const std::string_view model = boundedText(entry.displayModel);
        const std::string_view displayName = boundedText(entry.displayName);
        const std::string_view fileName = boundedText(entry.fileName);
        platform::log::plain("\tdisplayMfg:\t%.*s", width(manufacturer), manufacturer.data());
        platform::log::plain("\tdisplayModel:\t%.*s", width(model), model.data());
        platform::log::plain("\tdisplayName:\t%.*s", width(displayName), displayName.data());
        platform::log::plain("\tedrDisplayType:\t%d", entry.edrDisplayType);
        platform::log::plain("\tfileName:\t%.*s", width(fileName), fileName.data());
    }
}

int CXRiteEyeOneDisplay3L::GetValue(CalibratorOutputInformation& output) {
    if (!isOpen()) return kNotOpen;
    if (mode() != e_MODE_DISPLAY3_DISPLAY) return kSuccess;  // no ambient reading with this kit
    double xyz[3] = {};
    int status = i1d3LMeasureXYZ(device(), 0, xyz);
    // Follows the step in progress so that the log names the right call: if measuring works but
    // fetching fails, the message says i1d3LGetLastMeasurement.
    const char* call = "i1d3LMeasureXYZ";
    if (status == i1d3Success) {
        status = i1d3LGetLastMeasurement(device(), 1, xyz);
        call = "i1d3LGetLastMeasurement";
    }
    recordStatus(status);
    if (status != i1d3Success) {
        reportKitError(call, status);
        // Resets the caller's structure so that values from an earlier reading do not pass for
        // this one.
        output = CalibratorOutputInformation{};
        return mapped(status);
    }
    output.X = xyz[0];
    output.Y = xyz[1];
    output.Z = xyz[2];
    return kSuccess;
}

// The L kit has no LED, ambient, timing or diffuser control: these answer success without action.
int CXRiteEyeOneDisplay3L::SetLEDControl(int) { return kSuccess; }
int CXRiteEyeOneDisplay3L::SetMeasurementTime(float) { return kSuccess; }
// The position is not written, so the caller's variable keeps its earlier value despite the
// success code.
int CXRiteEyeOneDisplay3L::ReadDiffuserPosition(int, std::uint16_t*) { return kSuccess; }

// The mode stays as chosen at open; unlike in the i1d3 class, 0 and 1 do not switch it.
int CXRiteEyeOneDisplay3L::SetAmbientLightControlReg(int) { return kSuccess; }
