#pragma once

#include <cstdint>
#include <optional>
#include <functional>
#include <memory>

#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace app::program {

// What the tray's states switch besides its own items.
struct TrayServices {
    // Keeps the display awake, or lets it sleep again.
    std::function<void()> disableScreenSleep;
    std::function<void()> enableScreenSleep;
    // Clears the run-in-progress flag and the key shared with the helper programs.
    std::function<void()> clearCalibrationProgress;
    // A calibration or validation run is going on (asked by state 1 only).
    std::function<bool()> isRunInProgress;
    // The two items' work.
    std::function<void()> openOrbelApp;
    std::function<void()> exitOrbelApp;
};

// The tray icon with its menu: "open" (T_OPEN_PELL), a separator, "exit"
// (T_EXIT). Its items follow the tray states of enableTrayMenu. Without a
// system tray the items keep their states and nothing is shown. Main thread only.
class TrayMenu final : public QObject {
    Q_OBJECT
public:
    enum State : std::int32_t {
        kTutorial = 0,
        kErrorOverMainWindow = 1,
        kRunScreen = 2,
        kIdle = 3,
        kErrorOverRunScreen = 4,
    };

    explicit TrayMenu(TrayServices services);
    ~TrayMenu() override;

    // The icon is made once; the menu is built anew at every call; then state 3.
    void createTrayMenuBar();
    // Any state outside 0 to 4 changes nothing.
    void enableTrayMenu(std::int32_t state);
    // Hides (true) or shows (false) both items.
    void hidTrayMenuDuringAppInit(bool hide);

    QMenu* menu() const { return m_objStatusMenu.get(); }
    QAction* openItem() const { return m_openItem; }
    QAction* exitItem() const { return m_exitItem; }
    bool isIconShown() const;

private:
    TrayServices m_services;
    std::unique_ptr<QSystemTrayIcon> m_objStatusBarItem;
    std::unique_ptr<QMenu> m_objStatusMenu;
    QAction* m_openItem = nullptr;
    QAction* m_exitItem = nullptr;
};

}  // namespace app::program
