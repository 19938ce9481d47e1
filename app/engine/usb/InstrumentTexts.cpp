/*
 * Turns instrument data into the texts the program shows or stores, and builds the path of a
 * sensor's correction matrix from such texts. The number helpers come first: a double is cut to 32
 * bits, then printed as hex digits. An empty unique serial means no usable number, and the path
 * builder answers it with no path.
 */
#include "usb/InstrumentTexts.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>

#include "platform/Logger.h"
#include "platform/Paths.h"

namespace app::usb {
namespace {

// Toward zero, limited to the 32-bit range; NaN gives 0.
std::int32_t truncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    const double truncated = std::trunc(value);
    // The limits are tested before the cast, because casting a double outside the 32-bit range is
    // undefined behaviour in C++.
    if (truncated <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (truncated >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(truncated);
}

// The value is printed as unsigned, so -1 gives "FFFFFFFF"; eight digits and the terminator fit
// the buffer.
std::string hex(const char* format, std::int32_t value) {
    char text[16] = {};
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
    return text;
}

}  // namespace

std::string uniqueSerialText(const S_UniqueSerailNumberElement& serialNumber) {
    std::int32_t values[7] = {};
    for (int index = 0; index < 7; ++index) values[index] = truncateToInt32(serialNumber.values[index]);
    std::string text;
    for (int index = 0; index < 6; ++index) {
        // The width in "%02X" is a minimum: 10 gives "0A", while 419 gives "1A3", which is
        // shortened to "13" below.
        std::string piece = hex("%02X", values[index]);
        // A piece that is not two characters long loses its second character.
        if (piece.size() != 2) piece.erase(1, 1);
        text += piece;
    }
    const std::string last = hex("%08X", values[6]);
    // Takes the digits at indexes 1, 3, 5 and 7, so "12345678" adds "2468".
    for (std::size_t index = 1; index < last.size(); index += 2) text += last[index];
    // Tests the truncated values, so 0.9 counts as 0 and empties the text.
    if (values[1] <= 0 || values[2] <= 0) text.clear();
    platform::log::plain("strUniqueSerialNumber -> %s\n", text.c_str());
    return text;
}

std::string lastCalibratedText(const CalendarTime& time) {
    const bool isMorning = time.hour < 12;
    const int hour = isMorning ? time.hour : time.hour - 12;
    char text[64] = {};
    std::snprintf(text, sizeof text, "%02d.%02d.%02d %s %02d:%02d", time.year, time.month, time.day,
                  isMorning ? "AM" : "PM", hour, time.minute);
    return text;
}

std::optional<std::filesystem::path> correctionMatrixPath(const std::filesystem::path& dataFolder,
                                                          const std::string& modelName,
                                                          const std::string& edidSerial,
                                                          const std::string& uniqueSerial) {
    if (uniqueSerial.empty()) {
        LV_LOG("No unique serial number: no correction-matrix path");
        return std::nullopt;
    }
    const auto model = platform::paths::safeFileName(modelName);
    // A missing EDID serial is allowed and skips the name check; the folder for a model "A" is
    // then "A_".
    const auto serial = edidSerial.empty() ? std::optional<std::string>("") : platform::paths::safeFileName(edidSerial);
    const auto unique = platform::paths::safeFileName(uniqueSerial);
    if (!model || !serial || !unique) {
        LV_LOG("No usable folder name for model [%s] serial [%s]", modelName.c_str(), edidSerial.c_str());
        return std::nullopt;
    }
    const std::filesystem::path folder = dataFolder / "Calibration History" / (*model + "_" + *serial);
    std::error_code error;
    // The error_code overloads report a failure through the variable instead of throwing. If the
    // existence test itself fails, it gives false and creation is still tried.
    if (!std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) LV_LOG("Error creating directory path: %s", error.message().c_str());
    }
    return folder / ("COLOR_CALIBRATION_SENSOR_CorrectionMatrix_" + *unique + ".txt");
}

}  // namespace app::usb
