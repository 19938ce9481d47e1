/*
 * Carries an automated request from its check to its reply. parseAndStoreFromDictionary checks it,
 * selects the instrument and hands record, mode and target to the hub; the save methods add the
 * measured results to that record, and postAutoRunCompleteNotification sends it back. The steps
 * share the hub's record and request flag: without a record, saving does nothing and no complete
 * reply goes out. Only endRequestWithError clears the flag, also when endRequestIfRunScreenRefused
 * calls it.
 */
#include "autotest/AutoTestProtocol.h"

#include <chrono>

#include "shell/Ports.h"
#include "autotest/AutoRunMessages.h"
#include "autotest/AutoTestProperties.h"
#include "autotest/AutoTestTargets.h"
#include "engine/values/LocalizedText.h"
#include "platform/Logger.h"
#include "shell/hub/UIManager.h"
#include "usb/InstrumentIdentity.h"

namespace app::autotest {
namespace {

// The one initializationStatus() with which a request is accepted.
constexpr std::int32_t kEngineStarted = 1;

const char* flagText(bool flag) { return flag ? "YES" : "NO"; }

}  // namespace

AutoTestProtocol::AutoTestProtocol(UIManager& hub, AutoTestEnginePorts engine, Poster postDistributed, Now now)
    : m_hub(hub), m_engine(std::move(engine)), m_post(std::move(postDistributed)), m_now(std::move(now)) {
    // Looks at m_engine because the parameter has already been moved from.
    ports::audit("AutoTestEnginePorts", m_engine);
}

platform::Date AutoTestProtocol::now() const {
    if (m_now) return m_now();
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

// The test program gets the short text; the detail in why goes to the log only.
bool AutoTestProtocol::refuse(const char* text, const std::string& why) {
    LV_LOG("Automated request refused: %s", why.c_str());
    postAutoRunErrorNotification(text);
    return false;
}

// Every check that can refuse comes before the first hub update, which keeps the hub unchanged on
// false. Selecting the instrument is the last of them, so a request refused earlier does not
// switch it.
bool AutoTestProtocol::parseAndStoreFromDictionary(const std::shared_ptr<AutoTestCompleteCalibrationData>& record) {
    if (!record) return refuse(errors::kInvalidData, "no request record");
    std::string why;
    std::optional<AutoTestTarget> made = makeAutoTestTarget(*record, m_hub, m_engine, &why);
    if (!made) return refuse(errors::kInvalidData, why);

    const std::string calibrator = record->calibrator.value_or("");
    if (calibrator.empty()) return refuse(errors::kNoSensorInformation, "no calibrator named");
    const int type = static_cast<int>(usb::readCalibratorTypeForName(calibrator));
    made->target.calibratorInfo = type;
    // Calling an empty std::function would throw, so a port that is not wired counts as no
    // instrument attached.
    if (!m_engine.isRequestedCalibratorConnected || !m_engine.isRequestedCalibratorConnected(type)) {
        return refuse(errors::kCalibratorNotConnected, "no \"" + calibrator + "\" is attached");
    }
    // The selection answers success while the engine is not started; the run would fail later.
    const IEngineFacadeQueries* facade = m_hub.engineFacade();
    if (facade == nullptr || facade->initializationStatus() != kEngineStarted) {
        return refuse(errors::kCalibratorNotActive, "the engine is not started");
    }
    // A port that is not wired gives -1, refused like any other nonzero result.
    const int selected = m_engine.setSelectedCalibrator ? m_engine.setSelectedCalibrator(calibrator) : -1;
    if (selected != 0) {
        return refuse(errors::kCalibratorNotActive, "selecting \"" + calibrator + "\" answered " + std::to_string(selected));
    }

    // The white point worked out with the target goes into the record so that the complete reply
    // carries it.
    record->fWhitePointX = made->whitePointX;
    record->fWhitePointY = made->whitePointY;
    m_hub.updateAutoRunResultDictionary(record);
    m_hub.updateCurrentCalibrationMode(made->calibrationMode);
    // made ends with this method, so the hub gets a copy of the target that outlives it.
    m_hub.updateCurrentCalibrationData(std::make_shared<MainViewData>(made->target));
    return true;
}

// Gamma comes before colour temperature in the parameters. Numbers convert silently, so swapped
// arguments may still compile.
void AutoTestProtocol::saveCalibrationResultDataForAutoRun(std::int32_t brightness, float brightnessDeviation,
                                                           float gamma, float gammaDeviation, std::int32_t colorTemp,
                                                           float colorTempDeviation) {
    const std::shared_ptr<AutoTestCompleteCalibrationData> record = m_hub.readAutoRunResultDictionary();
    if (!record) return;
    // Whole seconds with the fraction dropped: 90.9 seconds are saved as 90.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now() - record->calibrationStartTime);
    record->calibrationResultBrightness = brightness;
    record->calibrationResultBrightnessDeviation = brightnessDeviation;
    record->calibrationResultColorTemperature = colorTemp;
    record->calibrationResultColorTemperatureDeviation = colorTempDeviation;
    record->calibrationResultGamma = gamma;
    record->calibrationResultGammaDeviation = gammaDeviation;
    record->calibrationTime = static_cast<std::int32_t>(elapsed.count());
    m_hub.updateAutoRunResultDictionary(record);
}

// Takes no time of its own: calibrationTime keeps what the calibration saved.
void AutoTestProtocol::saveValidationResultDataForAutoRun(std::int32_t brightness, float brightnessDeviation,
                                                          float gamma, float gammaDeviation, std::int32_t colorTemp,
                                                          float colorTempDeviation, float deltaE,
                                                          float deltaEWhitePoint) {
    const std::shared_ptr<AutoTestCompleteCalibrationData> record = m_hub.readAutoRunResultDictionary();
    if (!record) return;
    record->validationBrightness = brightness;
    record->validationColorTemperature = colorTemp;
    record->validationGamma = gamma;
    record->validationBrightnessDeviation = brightnessDeviation;
    record->validationColorTemperatureDeviation = colorTempDeviation;
    record->validationGammaDeviation = gammaDeviation;
    record->validationDeltaE = deltaE;
    record->validationDeltaEOfWhitePoint = deltaEWhitePoint;
    m_hub.updateAutoRunResultDictionary(record);
}

void AutoTestProtocol::postAutoRunCompleteNotification() {
    const std::shared_ptr<AutoTestCompleteCalibrationData> record = m_hub.readAutoRunResultDictionary();
    if (!record) {
        LV_LOG("No automated request record to reply with");
        return;
    }
    platform::UserInfo reply;
    for (const PropertyInfo& property : autoTestProperties()) {
        // A property without a value gets no key. For a text that is normal; for a number it means
        // NaN or infinity, hence the log line.
        if (auto value = propertyValue(*record, property)) {
            reply.insert_or_assign(std::string(property.name), std::move(*value));
        } else if (property.kind() != PropertyKind::Text) {
            LV_LOG("%s has no finite value and is left out", std::string(property.name).c_str());
        }
    }
    if (m_post) m_post(platform::Notification{kCompleteReply, std::move(reply), {}});
    LV_LOG("Automated request flag: %s", flagText(m_hub.readIsAutoAppRequest()));
}

void AutoTestProtocol::postAutoRunErrorNotification(const std::string& text) {
    if (m_post) m_post(platform::Notification{kErrorReply, {{kErrorMessageKey, platform::Value(text)}}, {}});
    LV_LOG("Automated request flag: %s", flagText(m_hub.readIsAutoAppRequest()));
}

void AutoTestProtocol::endRequestWithError(const std::string& text) {
    // Cleared before the reply, so the flag logged along with it is read after the change.
    m_hub.updateIsAutoAppRequest(false);
    postAutoRunErrorNotification(text);
}

// Does nothing unless a request is being served, the hub has an engine facade and that facade
// reports instruments of the same kind.
void AutoTestProtocol::endRequestIfRunScreenRefused() {
    const IEngineFacadeQueries* facade = m_hub.engineFacade();
    if (!m_hub.readIsAutoAppRequest() || facade == nullptr || !facade->isSameKindOfCalibratorAttached()) return;
    endRequestWithError(values::localizedText("T_SYSTEM_LIMITATION_FOR_PELL").toStdString());
}

}  // namespace app::autotest
