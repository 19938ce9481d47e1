#pragma once

#include <functional>

#include <QObject>

class QKeyEvent;

namespace app::events {

inline constexpr const char* kCancelCalibrationHotKeyPressed = "CANCEL_CALIBRATION_HOT_KEY_PRESSED";

// The program's keys, seen as application shortcuts through an event filter on
// the application object, so only keys typed into this program's windows are
// seen: Ctrl+Alt+X with no other modifier cancels a running calibration or
// validation (nothing while an error pop-up is open), and the left and right
// arrow keys are announced to the screens (down 1 and 2, up 3 and 4). Every
// event is handed on unchanged.
class HotKeys final : public QObject {
    Q_OBJECT

public:
    // Posts on the in-process notification centre.
    explicit HotKeys(std::function<bool()> isErrorDialogOpen);
    ~HotKeys() override;

    // Installs the filter; false, with a log line, when there is no application
    // object. The program goes on without hot keys then.
    bool registerForCancelCalibrationHotKeyWatcher();
    void unregister();

    // Whether a key event is the cancel hot key.
    static bool isCancelHotKey(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> m_isErrorDialogOpen;
    bool m_installed = false;
};

}  // namespace app::events
