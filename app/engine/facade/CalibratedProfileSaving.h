#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shell/Ports.h"
#include "records/ProfileData.h"
#include "screens/data/MainViewData.h"
#include "tintor/ResultRecords.h"

namespace app::facade {

// Everything a calibration record is made of, as the facade gathers it.
struct CalibratedProfileInputs {
    std::string modelName;     // as the display list has it (trimmed here)
    std::string serialNumber;  // as the display list has it (trimmed here)
    std::int32_t resX = 0;     // pixels
    std::int32_t resY = 0;
    CalibrationResultInfo result{};
    MainViewData targets{};
    std::int32_t currentCalibrationMode = 0;  // the hub's T_E_CALIBRATION_MODE
    bool isPictureModeMonitor = false;
    bool isHDRSupportedMonitor = false;
    std::int32_t caChannel = 0;
};

// The calibration record of a successful run. Its knee-point count is always
// the number of points it holds (at most 10).
records::profileData makeCalibratedProfileRecord(const CalibratedProfileInputs& inputs);

// Saving the profile and calibration record of a successful calibration under a
// name the user chose. Caller's thread (the run screen's, the main thread).
class CalibratedProfileSaving {
public:
    struct Ports {
        // The current monitor (the conventions' "None" names without one) and its display id.
        std::function<std::string()> modelName;
        std::function<std::string()> serialNumber;
        std::function<std::uint32_t()> displayId;
        // Width and height of a display in pixels.
        std::function<std::pair<std::int32_t, std::int32_t>(std::uint32_t displayId)> displaySize;
        // A picture-mode change after a successful calibration of a multi-EDID monitor is pending.
        std::function<bool()> isPictureModeChangePending;
        // The run's result (all zero without a holder) and the copy kept for the multi-EDID restart.
        std::function<CalibrationResultInfo()> currentResult;
        std::function<CalibrationResultInfo()> keptResult;
        // The hub's current target and the one it kept for the restart; null for none.
        std::function<std::shared_ptr<const MainViewData>()> currentTargets;
        std::function<std::shared_ptr<const MainViewData>()> keptTargets;
        std::function<std::int32_t()> currentCalibrationMode;
        std::function<bool()> isPictureModeMonitor;
        std::function<bool()> isHDRSupportedMonitor;
        std::function<std::int32_t()> selectedCaChannel;
        std::function<std::int32_t()> profileType;
        // The profile handler's saveICMProfileWithName:data:profileTypes:mode:; 0 when saved.
        std::function<std::int32_t(const std::string& name, const records::profileData& record,
                                   std::int32_t profileKinds, std::int32_t profileType)>
            saveProfile;
        // Tells the hub the saved name.
        std::function<void(const std::string& name)> updateCalibratedProfileName;

        // Every member by name, for the completeness check (shell/Ports.h).
        template <class Visit>
        void visitPorts(Visit&& visit) const {
            visit("modelName", modelName);
            visit("serialNumber", serialNumber);
            visit("displayId", displayId);
            visit("displaySize", displaySize);
            visit("isPictureModeChangePending", isPictureModeChangePending);
            visit("currentResult", currentResult);
            visit("keptResult", keptResult);
            visit("currentTargets", currentTargets);
            visit("keptTargets", keptTargets);
            visit("currentCalibrationMode", currentCalibrationMode);
            visit("isPictureModeMonitor", isPictureModeMonitor);
            visit("isHDRSupportedMonitor", isHDRSupportedMonitor);
            visit("selectedCaChannel", selectedCaChannel);
            visit("profileType", profileType);
            visit("saveProfile", saveProfile);
            visit("updateCalibratedProfileName", updateCalibratedProfileName);
        }
    };

    // Results of saveCalibrationProfile.
    static constexpr std::int32_t kSaved = 0;
    static constexpr std::int32_t kHandlerRefused = 1;
    static constexpr std::int32_t kNotSaved = 4;

    explicit CalibratedProfileSaving(Ports ports) : m_ports(std::move(ports)) {
        app::ports::audit("CalibratedProfileSaving::Ports", m_ports);
    }

    std::int32_t saveCalibrationProfile(const std::string& profileName) const;

private:
    CalibratedProfileInputs gatherInputs() const;

    Ports m_ports;
};

}  // namespace app::facade
