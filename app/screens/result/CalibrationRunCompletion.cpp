/*
 * Carries a calibration run from its result or failure to the stored outcome and the next screen.
 * Results go to the facade, and in an automatic run also to the preferences; saveProfile() then
 * saves, reschedules and, after a delay, hands over to finishSave(). The automatic-calibration
 * flag in the preferences steers these steps and is cleared by finishSave() or by a recorded
 * failure, so a result must be received before that.
 */
#include "screens/result/CalibrationRunCompletion.h"

#include <chrono>

#include "shell/Ports.h"
#include "platform/Logger.h"
#include "schedule/RescheduleMessage.h"
#include "schedule/ScheduleDates.h"
#include "screens/result/CalibrationResultArray.h"
#include "screens/result/CalibrationResultRecords.h"
#include "screens/result/PortCalls.h"
#include "shell/PreferenceManager.h"
#include "widgets/Localiser.h"

namespace app::result {

namespace {

constexpr std::int64_t kNoCalibrationMenu = 0;

}  // namespace

CalibrationRunCompletion::CalibrationRunCompletion(shell::PreferenceManager& preferences, CompletionPorts ports)
    : m_preferences(preferences), m_ports(std::move(ports)) {
    // Audits the member, because the parameter has already been moved from. The preferences are
    // held by reference and must outlive this object.
    ports::audit("CompletionPorts", m_ports);
}

CalibrationRunCompletion::~CalibrationRunCompletion() { *m_alive = false; }

platform::Date CalibrationRunCompletion::now() const {
    if (m_ports.now) return m_ports.now();
    // The cast cuts the system clock's finer ticks down to whole milliseconds: 1234.9 ms becomes
    // 1234 ms.
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

bool CalibrationRunCompletion::isAutoCalibrationStarted() const {
    return m_preferences.getUserPreference().isAutoCalibrationStarted;
}

bool CalibrationRunCompletion::receivedCalibrationResult(const platform::UserInfo& userInfo,
                                                         std::int32_t calibrationMode) {
    const DecodedCalibrationResult decoded = decodeCalibrationResult(userInfo);
    // Leaves before any port or preference is touched. A true answer later means only that the
    // array was decoded, not that the preferences were written.
    if (!decoded.result) {
        LV_LOG("Calibration result not stored: %s", decoded.error.c_str());
        return false;
    }
    const CalibrationResultInfo& result = *decoded.result;
    LV_LOG("Calibration result: target %d cd/m2, %d K, gamma %.2f; result %.2f cd/m2, %d K, gamma %.2f",
           result.iTargetBrightness, result.iTargetColorTemp, static_cast<double>(result.fTargetGamma),
           static_cast<double>(result.fResultBrightness), result.iResultColorTemp,
           static_cast<double>(result.fResultGamma));
    LV_LOG("Calibration result primaries: R (%.4f, %.4f) G (%.4f, %.4f) B (%.4f, %.4f)", result.stPrimaries.RedX1,
           result.stPrimaries.RedY1, result.stPrimaries.GreenX2, result.stPrimaries.GreenY2, result.stPrimaries.BlueX3,
           result.stPrimaries.BlueY3);
    callIfSet(m_ports.storeResult, result);
    if (isAutoCalibrationStarted()) saveCalibrationResultDataToPreference(result, calibrationMode);
    return true;
}

void CalibrationRunCompletion::saveCalibrationResultDataToPreference(const CalibrationResultInfo& result,
                                                                     std::int32_t calibrationMode) {
    // Without a target the record is still written, with 0 as its HDR option.
    const auto target = m_ports.currentTarget ? m_ports.currentTarget() : nullptr;
    auto record = std::make_shared<platform::UserInfo>(
        successRecord(result, calibrationMode, target ? target->iInputHDROption : 0, now()));
    // Re-read first, so that what another program changed since stays.
    m_preferences.loadUserPreferences();
    m_preferences.updateCalibrationResultData(std::move(record));
    // Clears the code an earlier failure may have left, which would otherwise stand beside a
    // successful result. The automatic flag stays set here, because finishSave() still has to read
    // it.
    m_preferences.updateCalibrationErrorCode(0);
    m_preferences.saveUserPreference();
}

void CalibrationRunCompletion::saveCalibrationFailedErrorInUserPreference(std::int32_t code,
                                                                         std::int32_t calibrationMode) {
    if (!isAutoCalibrationStarted()) return;
    const auto target = m_ports.currentTarget ? m_ports.currentTarget() : nullptr;
    auto record = std::make_shared<platform::UserInfo>(failureRecord(target.get(), calibrationMode, now()));
    // Reload before the updates below: a reload after them would replace the changes with what the
    // file holds.
    m_preferences.loadUserPreferences();
    LV_LOG("Automatic calibration failed with code %d", code);
    m_preferences.updateCalibrationErrorCode(code);
    callIfSet(m_ports.setCurrentCalibrationMenuType, kNoCalibrationMenu);
    m_preferences.updateCalibrationResultData(std::move(record));
    // With the flag cleared, a second failure report for the same run stops at the check at the
    // top and does not overwrite this record.
    m_preferences.updateIsAutoCalibrationStartedState(false);
    m_preferences.saveUserPreference();
}

void CalibrationRunCompletion::saveProfile(std::function<void()> done) {
    const std::string name = m_ports.defaultProfileSaveName ? m_ports.defaultProfileSaveName() : std::string();
    // A missing save port gives -1, which differs from kSaved and so takes the failure path.
    const std::int32_t code = m_ports.saveCalibrationProfile ? m_ports.saveCalibrationProfile(name) : -1;
    const bool saved = code == kSaved;
    if (!saved) {
        LV_LOG("Profile \"%s\" not saved: %d", name.c_str(), code);
        // Both values go in with one arg() call, so a profile name that itself contains "%2" is
        // kept as it is; chained calls would put the message text inside the name.
        const QString message = QStringLiteral("%1 %2").arg(
            QString::fromStdString(name), widgets::localizedString(QStringLiteral("Failed to save profile.")));
        callIfSet(m_ports.showErrorDialog, message.toStdString());
    }
    // Runs after a failed save too, and before the delay, so the period counts from now and not
    // from the installation.
    updateSchedulerHelperForNextCalibration();
    // Only this run's own profile is installed: after a failed save the display
    // keeps the profile it has.
    callIfSet(m_ports.updateCalibratedProfileSavedState, saved);
    // The task holds a plain this and a weak pointer to m_alive. If this object is destroyed
    // during the delay, the pointer has expired and neither finishSave() nor done runs.
    auto finish = [this, alive = std::weak_ptr<bool>(m_alive), saved, done = std::move(done)] {
        if (alive.expired()) return;
        finishSave(saved);
        // done belongs to the task, not to this object, so it can still be called when
        // finishSave() has led to the object's destruction.
        if (done) done();
    };
    if (m_ports.postAfter) {
        m_ports.postAfter(kInstallDelay, std::move(finish));
    } else {
        // Without a timer port everything finishes before saveProfile() returns, done included.
        finish();
    }
}

void CalibrationRunCompletion::finishSave(bool saved) {
    // The install result is not used: a failed installation is logged and the run is still closed.
    if (saved) installCalibratedProfile();
    callIfSet(m_ports.resetKestCalibrator);
    // Opening the result screen closes the run screen, which owns this object:
    // from there on only copies are used.
    shell::PreferenceManager& preferences = m_preferences;
    const auto postLocal = m_ports.postLocal;
    // Read the flag before it is cleared below; it decides between opening the result screen and
    // the automatic run's quiet ending.
    if (!isAutoCalibrationStarted()) {
        // A local copy, so that the function object is not destroyed while it is still running.
        const auto launch = m_ports.launchCalibrationResultUI;
        callIfSet(launch);
    } else {
        callIfSet(m_ports.invalidateAllCalibrationTimers);
        callIfSet(m_ports.handlePellWindowStateForAutoCalibration);
    }
    preferences.loadUserPreferences();
    preferences.updateIsAutoCalibrationStartedState(false);
    preferences.saveUserPreference();
    // Posted last, so that a listener reading the preferences finds the automatic flag already
    // cleared.
    callIfSet(postLocal, std::string(kCalibratorListUpdated));
}

std::optional<platform::Date> CalibrationRunCompletion::updateSchedulerHelperForNextCalibration() {
    const platform::Date current = now();
    LV_LOG("Next reminder: computed at %lld ms", static_cast<long long>(current.time_since_epoch().count()));
    // Read, set and written under the file's lock, so that a helper program's change is kept.
    shell::scheduleTimeInformation times;
    std::optional<platform::Date> next;
    // Works on the freshly read record and copies the schedule out for the logs and the message.
    // For an impossible time such as 25:00 next stays empty and the stored date is left alone.
    const bool written = m_preferences.reloadChangeAndSave([&](shell::preferenceSettingInformation& record) {
        times = record.scheduleTimeInfo;
        next = settings::schedule::intervalAheadAt(current, times.eScheduleDurationType, times.iScheduleHour,
                                                   times.iScheduleMin);
        if (next) record.eScheduleDate = *next;
    });
    // Checked first, so the scheduler is not told of a date the file does not hold.
    if (!written) {
        LV_LOG("Next reminder not stored: the preferences were not written");
        return std::nullopt;
    }
    if (!next) {
        LV_LOG("Next reminder not set: %d:%d is no time of day", times.iScheduleHour, times.iScheduleMin);
        return std::nullopt;
    }
    const auto stored = m_preferences.getUserPreference();
    LV_LOG("Next reminder at %lld ms", static_cast<long long>(next->time_since_epoch().count()));
    // Sends the date as stored, or the computed one if the record has none.
    callIfSet(m_ports.postDistributed, std::string(settings::schedule::kRescheduleReminderMessage),
              settings::schedule::rescheduleUserInfo({stored.eScheduleDate.value_or(*next), times.eScheduleDurationType,
                                                      times.iScheduleHour, times.iScheduleMin}));
    return next;
}

bool CalibrationRunCompletion::installCalibratedProfile() {
    // Reads the flag again at install time, so clearing it during the delay prevents the
    // installation. A missing port counts as not set.
    if (!m_ports.readCalibratedProfileSavedState || !m_ports.readCalibratedProfileSavedState()) return false;
    const std::string name = m_ports.readCalibratedProfileName ? m_ports.readCalibratedProfileName() : std::string();
    // A missing install port gives false and is logged like a failed installation.
    const bool installed = m_ports.installICCProfile && m_ports.installICCProfile(name);
    if (!installed) LV_LOG("Calibrated profile \"%s\" not installed", name.c_str());
    return installed;
}

}  // namespace app::result
