#include "screens/lut3d_hdr/ProfileChooser.h"

#include <QPointer>
#include <QWidget>

#include "screens/lut3d_hdr/SetupTabState.h"
#include "screens/setup/ProfileChooser.h"

namespace app::lut3d_hdr {

namespace {

// The set-up tabs' window-modal file dialog.
class FileDialogProfileChooser final : public ProfileChooser {
public:
    void choose(QWidget* window, const QString& folder, std::function<void(std::optional<QString>)> done) override {
        setup::openProfileChooser(window, folder, std::move(done));
    }
};

}  // namespace

std::shared_ptr<ProfileChooser> makeFileDialogProfileChooser() { return std::make_shared<FileDialogProfileChooser>(); }

void openLoadProfileSheet(SetupTabState& state, ProfileChooser& chooser, QWidget* window,
                          const std::function<void(bool)>& tracking) {
    // The tab's own tracking and the main window's.
    const auto track = [&state, tracking](bool on) {
        if (tracking) tracking(on);
        if (state.ports().setTrackingState) state.ports().setTrackingState(on);
    };
    track(false);
    const QString folder = QString::fromStdString(askPort<std::string>(state.ports().profileFolder, std::string()));
    // The tab outlives its window's dialogs; the answer is dropped once the window is gone.
    QPointer<QWidget> alive(window);
    chooser.choose(window, folder, [&state, alive, track](std::optional<QString> file) {
        if (!alive) return;
        track(true);
        state.profileChosen(file);
    });
}

}  // namespace app::lut3d_hdr
