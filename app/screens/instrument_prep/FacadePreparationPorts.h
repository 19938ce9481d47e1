#pragma once

#include <functional>
#include <optional>
#include <string>

#include "screens/instrument_prep/CAChannelPanel.h"
#include "screens/instrument_prep/PreparationPorts.h"
#include "screens/instrument_prep/ReferenceSensorCorrection.h"
#include "screens/instrument_prep/UserCalibrationPanel.h"

class UIManager;

namespace app::facade {
class OrbelEngine;
}
namespace lumivane::manager {
class DIRIAppManager;
}

namespace app::prep {

// The application manager, or nullptr while there is none.
using ManagerSource = std::function<lumivane::manager::DIRIAppManager*()>;

// The preparation's ports on the engine facade and its application manager.
// Without a manager every instrument call answers 9 (not initialised).
// `selectedType` and `isCalibratorConnected` are the run screen's own ports.
PreparationPorts facadePreparationPorts(facade::OrbelEngine& engine, std::function<std::int32_t()> selectedType,
                                        std::function<bool()> isCalibratorConnected);

// The same over any application manager (no facade channel store).
PreparationPorts managerPreparationPorts(ManagerSource manager, std::function<std::int32_t()> selectedType,
                                         std::function<bool()> isCalibratorConnected);

// The port path of the instrument the user selected, as the facade stores it;
// nothing when no selection is kept.
using SelectedPortPath = std::function<std::optional<std::string>()>;
using ReselectionPort = std::function<int(std::int32_t type, std::optional<std::int32_t> channel)>;

// Next's re-selection of the instrument on the selected port path; without
// one, on the path of the manager's last selection.
ReselectionPort managerReselectionPort(ManagerSource manager, SelectedPortPath selectedPortPath);
ReselectionPort facadeReselectionPort(facade::OrbelEngine& engine, SelectedPortPath selectedPortPath);

// The reference-sensor correction's ports. The model's reference table is
// catalogue data not held yet: no model counts as a table model.
CorrectionPorts facadeCorrectionPorts(facade::OrbelEngine& engine, UIManager& hub,
                                      std::function<std::int32_t()> selectedType);

// The same over any application manager (`manager` answers nullptr while
// there is none), with the model's name and record flag from the caller.
CorrectionPorts managerCorrectionPorts(ManagerSource manager,
                                       std::function<std::string()> modelName,
                                       std::function<bool()> modelSupportsReferenceSensor,
                                       std::function<std::int32_t()> selectedType);

// The CA-410 panel's channel calls; the step buttons are the screen's to add.
ChannelPanelPorts facadeChannelPanelPorts(facade::OrbelEngine& engine,
                                          std::function<void(std::function<void()>)> post);

ChannelPanelPorts managerChannelPanelPorts(ManagerSource manager, std::function<void(std::function<void()>)> post);

// The CR-100 panel's calls; Next is the screen's to add.
UserCalibrationPorts facadeUserCalibrationPorts(facade::OrbelEngine& engine);

}  // namespace app::prep
