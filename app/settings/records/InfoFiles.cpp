/*
 * Stores the last calibration mode and the last calibrator as decimal text, one small file for
 * each. The getters read the file anew on each call and return 0 until m_bInitialized is set,
 * whereas the update methods write without looking at that flag.
 */
#include "ProfileManagementHandler.h"

#include <string>

#include "MccNumberText.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedFile.h"
#include "platform/Logger.h"

namespace app::records {
namespace {

constexpr const char* kLastCalibrationModeFile = "MCCLastCalibrationMode.info";
constexpr const char* kLastCalibratorFile = "MCCLastCalibrator.info";
constexpr std::uintmax_t kLargestInfoFileBytes = 4096;

// A file that cannot be read gives 0, which callers cannot tell from a stored 0.
std::int32_t readInfoInteger(const std::filesystem::path& file) {
    std::string why;
    const auto text = platform::readBoundedFile(file, kLargestInfoFileBytes, &why);
    return text ? mcc::leadingInteger(*text) : 0;
}

bool writeInfoInteger(const std::filesystem::path& file, std::int32_t value) {
    std::string error;
    if (!platform::writeFileAtomically(file, std::to_string(value), &error)) {
        LV_LOG("Failed to write %s: %s", file.c_str(), error.c_str());
        return false;
    }
    LV_LOG("Latest Mode info is updated");
    return true;
}

}  // namespace

// Files that exist are left alone, so earlier choices are kept. A failure is only logged, and the
// second file is attempted even if the first could not be made.
void ProfileManagementHandler::createInfoFilesIfMissing() {
    std::error_code error;
    const std::filesystem::path modeFile = readInfoSavePath() / kLastCalibrationModeFile;
    if (!std::filesystem::exists(modeFile, error)) {
        std::string why;
        if (platform::writeFileAtomically(modeFile, std::string_view("0"), &why)) {
            LV_LOG("Latest Mode info is updated");
        } else {
            LV_LOG("Failed to create file %s", why.c_str());
        }
    }
    const std::filesystem::path calibratorFile = readInfoSavePath() / kLastCalibratorFile;
    if (!std::filesystem::exists(calibratorFile, error)) {
        // This file starts out empty, unlike the mode file, which starts with "0".
        if (!platform::writeFileAtomically(calibratorFile, std::string_view())) {
            LV_LOG("Failed to create file [MCCLastCalibrator]");
        }
    }
}

// The serial number plays no part: one stored mode serves whichever monitor is asked about.
std::int32_t ProfileManagementHandler::getLatestCalibrationMode(const std::string& /*serialNumber*/) {
    return m_bInitialized ? readInfoInteger(readInfoSavePath() / kLastCalibrationModeFile) : 0;
}

std::int32_t ProfileManagementHandler::getLastSelectedCalibrator() {
    return m_bInitialized ? readInfoInteger(readInfoSavePath() / kLastCalibratorFile) : 0;
}

// The profile type saved here is the value getLatestCalibrationMode reads back.
bool ProfileManagementHandler::updateLastSelectedProfile(std::int32_t profileType) {
    return writeInfoInteger(readInfoSavePath() / kLastCalibrationModeFile, profileType);
}

bool ProfileManagementHandler::updateLastSelectedCalibratorType(std::int32_t calibratorType) {
    return writeInfoInteger(readInfoSavePath() / kLastCalibratorFile, calibratorType);
}

}  // namespace app::records
