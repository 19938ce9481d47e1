#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "metrova/CalibratorRecords.h"

namespace app::usb {

// The built-in sensor's unique serial number as text: e0..e5 as two hex
// digits each, then the digits at odd places of e6 as eight hex digits; ""
// unless e1 and e2 are both above 0.
std::string uniqueSerialText(const S_UniqueSerailNumberElement& serialNumber);

struct CalendarTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;    // 0..23
    int minute = 0;
};

// "2024.05.06 PM 00:30": the hour below 12 with AM, else less 12 with PM, so
// 00:00 to 00:59 and 12:00 to 12:59 both show the hour 00.
std::string lastCalibratedText(const CalendarTime& time);

// "<data>/Calibration History/<model>_<EDID serial>/COLOR_CALIBRATION_SENSOR_CorrectionMatrix_<unique>.txt".
// The model name and the serial are reduced to safe file-name parts. Creates
// the folder (a failure is logged; the path is still given). Nothing when the
// unique serial is empty (no sensor's file is shared with another) or when the
// model name leaves no usable name.
std::optional<std::filesystem::path> correctionMatrixPath(const std::filesystem::path& dataFolder,
                                                          const std::string& modelName,
                                                          const std::string& edidSerial,
                                                          const std::string& uniqueSerial);

}  // namespace app::usb
