#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "autotest/AutoTestCompleteCalibrationData.h"
#include "autotest/AutoTestEnginePorts.h"
#include "platform/NotificationCenter.h"

class UIManager;

namespace app::autotest {

// The program's side of an automated test after receipt: the request turned
// into the current calibration target, the results saved into the request
// record the hub holds, and the two replies. Main thread only.
class AutoTestProtocol {
public:
    // Posts a notification to the other programs; false when it did not go out.
    using Poster = std::function<bool(const platform::Notification&)>;
    using Now = std::function<platform::Date()>;

    AutoTestProtocol(UIManager& hub, AutoTestEnginePorts engine, Poster postDistributed, Now now = {});

    UIManager& hub() const { return m_hub; }
    const AutoTestEnginePorts& engine() const { return m_engine; }
    platform::Date now() const;

    // Turns the request into the current calibration target and selects its
    // instrument; the hub then holds the record. On false the error reply has
    // gone out and the hub's target, mode and record are unchanged.
    bool parseAndStoreFromDictionary(const std::shared_ptr<AutoTestCompleteCalibrationData>& record);

    // Into the hub's record; nothing changes while it holds none.
    void saveCalibrationResultDataForAutoRun(std::int32_t brightness, float brightnessDeviation, float gamma,
                                             float gammaDeviation, std::int32_t colorTemp, float colorTempDeviation);
    void saveValidationResultDataForAutoRun(std::int32_t brightness, float brightnessDeviation, float gamma,
                                            float gammaDeviation, std::int32_t colorTemp, float colorTempDeviation,
                                            float deltaE, float deltaEWhitePoint);

    // "AUTO_RUN_COMPLETE_NOTIFICATION" with every property of the hub's record
    // that has a value, in declaration order; nothing without a record.
    void postAutoRunCompleteNotification();
    // "AUTO_RUN_ERROR_NOTIFICATION" with the text; the hub's flag is left as it is.
    void postAutoRunErrorNotification(const std::string& text);

    // Ends the request being served with an error reply: clears the hub's flag first.
    void endRequestWithError(const std::string& text);
    // The hub and the main window refuse the run screens with a pop-up while
    // two instruments of one kind are attached: a request being served then
    // ends with the pop-up's text, so its flag does not stay set. Call just
    // before opening a run screen.
    void endRequestIfRunScreenRefused();

private:
    bool refuse(const char* text, const std::string& why);

    UIManager& m_hub;
    AutoTestEnginePorts m_engine;
    Poster m_post;
    Now m_now;
};

}  // namespace app::autotest
