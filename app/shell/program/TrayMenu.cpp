/*
 * Builds the tray icon with its two-item menu and switches them by numbered state. enableTrayMenu
 * looks the state up in rowOf and applies the row in order: display sleep, item enablement, then
 * the run-in-progress flag. Work outside the menu goes through the TrayServices callbacks, and an
 * unset callback is skipped.
 */
#include "shell/program/TrayMenu.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

#include "platform/Logger.h"
#include "shell/program/TrayIconImage.h"
#include "widgets/Localiser.h"

namespace app::program {
namespace {

// One row of the state table: whether the state touches display sleep (and
// how), each item's enablement (nothing: unchanged), and whether it clears the
// run-in-progress flag.
enum class Sleep { Unchanged, Prevent, Allow };

struct TrayStateRow {
    Sleep sleep;
    std::optional<bool> openEnabled;
    bool exitEnabled;
    bool clearsRunProgress;
};

std::optional<TrayStateRow> rowOf(std::int32_t state) {
    switch (state) {
        case TrayMenu::kTutorial: return TrayStateRow{Sleep::Prevent, false, false, false};
        case TrayMenu::kErrorOverMainWindow: return TrayStateRow{Sleep::Allow, false, true, true};
        case TrayMenu::kRunScreen: return TrayStateRow{Sleep::Prevent, true, false, false};
        case TrayMenu::kIdle: return TrayStateRow{Sleep::Allow, true, true, true};
        // Keeps the open item and display sleep as the preceding state left them: after the run
        // screen, "open" stays enabled, the display stays awake, and only "exit" changes to
        // enabled.
        case TrayMenu::kErrorOverRunScreen: return TrayStateRow{Sleep::Unchanged, std::nullopt, true, false};
        default: return std::nullopt;
    }
}

void call(const std::function<void()>& function) {
    if (function) function();
}

}  // namespace

TrayMenu::TrayMenu(TrayServices services) : m_services(std::move(services)) {}

// Defined here because the header only forward-declares QMenu and QSystemTrayIcon, and unique_ptr
// needs the complete types to delete them.
TrayMenu::~TrayMenu() = default;

void TrayMenu::createTrayMenuBar() {
    if (!m_objStatusBarItem) {
        m_objStatusBarItem = std::make_unique<QSystemTrayIcon>(trayIconImage());
        m_objStatusBarItem->setToolTip(QStringLiteral("Lumivane"));
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            m_objStatusBarItem->show();
        } else {
            LV_LOG("No system tray: the tray menu is kept but not shown");
        }
    }
    auto menu = std::make_unique<QMenu>();
    m_openItem = menu->addAction(widgets::localizedString(QStringLiteral("T_OPEN_PELL")));
    menu->addSeparator();
    m_exitItem = menu->addAction(widgets::localizedString(QStringLiteral("T_EXIT")));
    connect(m_openItem, &QAction::triggered, this, [this] { call(m_services.openOrbelApp); });
    connect(m_exitItem, &QAction::triggered, this, [this] { call(m_services.exitOrbelApp); });
    // The icon does not take ownership of the menu. It is pointed at the new one before the
    // assignment below destroys the old menu together with its actions.
    m_objStatusBarItem->setContextMenu(menu.get());
    m_objStatusMenu = std::move(menu);
    // Besides enabling both items this allows display sleep and clears the run flag, without
    // asking isRunInProgress.
    enableTrayMenu(kIdle);
}

void TrayMenu::enableTrayMenu(std::int32_t state) {
    const std::optional<TrayStateRow> row = rowOf(state);
    if (!row) return;
    if (row->sleep == Sleep::Prevent) call(m_services.disableScreenSleep);
    if (row->sleep == Sleep::Allow) call(m_services.enableScreenSleep);
    // Both items are null until createTrayMenuBar has run; the service calls of a state are made
    // even then.
    if (m_openItem && row->openEnabled) m_openItem->setEnabled(*row->openEnabled);
    if (m_exitItem) m_exitItem->setEnabled(row->exitEnabled);
    if (!row->clearsRunProgress) return;
    // An error pop-up may open over the main window while a run still goes on: its flag stays then.
    if (state == kErrorOverMainWindow && m_services.isRunInProgress && m_services.isRunInProgress()) {
        LV_LOG("Tray state %d: a run is in progress, its flag stays set", state);
        return;
    }
    call(m_services.clearCalibrationProgress);
}

void TrayMenu::hidTrayMenuDuringAppInit(bool hide) {
    if (m_openItem) m_openItem->setVisible(!hide);
    if (m_exitItem) m_exitItem->setVisible(!hide);
}

bool TrayMenu::isIconShown() const { return m_objStatusBarItem && m_objStatusBarItem->isVisible(); }

}  // namespace app::program
