#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "facade/ProfileListing.h"
#include "screens/lut3d_hdr/SetupTabPorts.h"
#include "screens/setup/SetupTabPorts.h"

class UIManager;

namespace platform {
class NotificationCenter;
}
namespace app::facade {
class OrbelEngine;
}
namespace app::window {
class MainWindowController;
class ISetupScreenController;
}
namespace app::shell {
class PreferenceManager;
}
namespace app::events {
class DisplayEventCoordinator;
}

namespace app::program {

class ProgramInstruments;

// The set-up tabs' ports on the engine facade and the main window; without an
// engine every port answers "nothing". `window` is asked at each call (the
// hub makes the window later than the tabs' factory exists).
// `instruments`: the attached instruments the tabs list; none: the engine's active instrument alone.
setup::SetupTabPorts setupTabPorts(facade::OrbelEngine* engine, platform::NotificationCenter& center,
                                   std::function<window::MainWindowController*()> window,
                                   ProgramInstruments* instruments = nullptr);

// What the 3D LUT and HDR tabs are made from. `window` and `events` are asked
// at each call (both are made after the tabs' factory exists).
struct TargetTabParts {
    facade::OrbelEngine* engine = nullptr;
    UIManager& hub;
    shell::PreferenceManager& preferences;
    platform::NotificationCenter& center;
    std::function<window::MainWindowController*()> window;
    std::function<events::DisplayEventCoordinator*()> events;
    ProgramInstruments* instruments = nullptr;
};

// The profiles (description, file relative to `folder`) newest file first; a file
// that cannot be read goes last, in the order given.
std::vector<std::pair<std::string, std::string>> newestProfilesFirst(
    std::vector<std::pair<std::string, std::string>> profiles, const std::filesystem::path& folder,
    const facade::ProfileDating& dating = facade::profileCreationDate);

// The 3D LUT and HDR tabs' ports: the set-up tabs' ports where they are the
// same, plus the hub's and the preferences'.
lut3d_hdr::SetupTabPorts targetTabPorts(const TargetTabParts& parts);

std::unique_ptr<window::ISetupScreenController> make3DLUTTab(const TargetTabParts& parts);
std::unique_ptr<window::ISetupScreenController> makeHDRTab(const TargetTabParts& parts);

}  // namespace app::program
