/*
 * Builds default names for profile files and PDF reports from the local time and the monitor's
 * names. getDefaultProfileSaveName composes a base name and lets profileSaveName find one not yet
 * taken in the save folder; the report name is not compared with existing files. Both default
 * names take the time from m_clock and come back empty when a part leaves nothing usable.
 */
#include "ProfileManagementHandler.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/Logger.h"
#include "platform/Paths.h"

namespace app::records {
namespace {

constexpr std::string_view kProfileExtension = ".icc";

// Fixed digits in the C form, whatever the user's locale.
std::string digits(const char* format, int first, int second, int third) {
    std::array<char, 32> text{};
    // printf ignores surplus arguments, so formats with two numbers can pass any third one. Text
    // beyond 31 characters is cut off.
    std::snprintf(text.data(), text.size(), format, first, second, third);
    return text.data();
}

// The name without its path extension: everything from the last "." on.
std::string withoutPathExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    // A dot in first place starts no extension: ".icc" stays whole, while "a.b.c" becomes "a.b".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

LocalDateTime currentLocalDateTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
    std::tm local{};
    // The reentrant form fills the caller's `local` instead of a buffer shared between threads.
    localtime_r(&seconds, &local);
    LocalDateTime moment;
    // std::tm counts years from 1900 and months from 0.
    moment.year = local.tm_year + 1900;
    moment.month = local.tm_mon + 1;
    moment.day = local.tm_mday;
    moment.hour = local.tm_hour;
    moment.minute = local.tm_min;
    moment.second = local.tm_sec;
    // Whole hundredths, rounded down: 987 ms gives 98.
    moment.hundredths = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10);
    return moment;
}

std::string ProfileManagementHandler::getDefaultProfileSaveName() {
    const auto model = platform::paths::safeFileName(m_modelName.value_or(std::string()));
    const std::string serialText = m_serialNumber.value_or(std::string());
    // An empty serial number becomes "0", so the name keeps its last part.
    const auto serial = serialText.empty() ? std::optional<std::string>("0") : platform::paths::safeFileName(serialText);
    if (!model || !serial) {
        LV_LOG("No usable profile name for model [%s] serial [%s]", m_modelName.value_or("").c_str(),
               serialText.c_str());
        return {};
    }
    const LocalDateTime moment = m_clock();
    // For 5 March 2024, 14:07, model "M1" and no serial number this gives "20240305_1407_M1_0".
    const std::string baseName = digits("%04d%02d%02d", moment.year, moment.month, moment.day) + "_" +
                                 digits("%02d%02d", moment.hour, moment.minute, 0) + "_" + *model + "_" + *serial;
    return profileSaveName(baseName);
}

// Returns a file name without its folder and creates nothing.
std::string ProfileManagementHandler::profileSaveName(const std::string& baseName) const {
    const auto safeBase = platform::paths::safeFileName(baseName);
    if (!safeBase) return {};
    const std::filesystem::path folder = readProfileSavePath();
    std::error_code error;
    std::string candidate = *safeBase + std::string(kProfileExtension);
    // exists returns false when the query fails, so a folder that cannot be examined yields the
    // plain name.
    if (!std::filesystem::exists(folder / candidate, error)) return candidate;
    // The numbered names drop everything from the last "." of the base name on.
    const std::string stem = withoutPathExtension(*safeBase);
    // If "M1.5.icc" is taken, the next names tried are "M1_1.icc" and "M1_2.icc".
    for (int i = 1;; ++i) {
        candidate = stem + "_" + std::to_string(i) + std::string(kProfileExtension);
        if (!std::filesystem::exists(folder / candidate, error)) return candidate;
    }
}

// Uses the model name from the EDID, not m_modelName. For "M1" on 5 March 2024 at 14:07 and 980 ms
// into the second, the name is "M1_2024_03_05_14_07_98".
std::string ProfileManagementHandler::getDefaultPDFReportName() {
    const LocalDateTime moment = m_clock();
    LV_LOG("Current Date:: %s at %s", digits("%04d-%02d-%02d", moment.year, moment.month, moment.day).c_str(),
           digits("%02d:%02d:%02d", moment.hour, moment.minute, moment.hundredths).c_str());
    const std::string edidModelName = m_monitors ? m_monitors->currentEdidMonitorModelName() : std::string();
    const auto model = platform::paths::safeFileName(edidModelName);
    if (!model) {
        LV_LOG("No usable report name for model [%s]", edidModelName.c_str());
        return {};
    }
    // The last part is the fraction of the second, not the seconds.
    return *model + "_" + digits("%04d_%02d_%02d", moment.year, moment.month, moment.day) + "_" +
           digits("%02d_%02d_%02d", moment.hour, moment.minute, moment.hundredths);
}

}  // namespace app::records
