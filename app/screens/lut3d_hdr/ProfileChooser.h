#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

class QWidget;

namespace app::lut3d_hdr {

// Asks the user for one ICC profile file; `done` gets the chosen path, or
// nothing when the user cancelled. Main thread.
class ProfileChooser {
public:
    virtual ~ProfileChooser() = default;
    virtual void choose(QWidget* window, const QString& folder, std::function<void(std::optional<QString>)> done) = 0;
};

// A window-modal file dialog over `window`, starting in `folder`, offering *.icc and *.icm.
std::shared_ptr<ProfileChooser> makeFileDialogProfileChooser();

// What the two tabs do around the chooser: the tab's tracking (`tracking`) and
// the main window's off, the choice, both on again.
class SetupTabState;
void openLoadProfileSheet(SetupTabState& state, ProfileChooser& chooser, QWidget* window,
                          const std::function<void(bool)>& tracking);

}  // namespace app::lut3d_hdr
