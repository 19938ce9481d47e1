#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QObject>

#include "displays/ScreenList.h"

class QScreen;

namespace app::events {

inline constexpr const char* kScreenParamChangeNotification = "SCREEN_PARAM_CHANGE_NOTIFICATION";

// Display reconfigurations from Qt's screens (under X11 Qt follows XRandR's
// output changes): each screen added, removed, moved, given a new mode, or
// coming to or ceasing to mirror another is reported with its change flags,
// and every change of the screens' parameters posts
// "SCREEN_PARAM_CHANGE_NOTIFICATION" on the in-process notification centre.
class DisplayChangeSource final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(std::uint32_t flags)>;

    // `screens` is read at every change and must outlive the source.
    DisplayChangeSource(const displays::IScreenList& screens, Handler handler);

    // Follows the GUI application's screens; false without a GUI application.
    bool watchApplicationScreens();
    // Compares the screens with the last look and reports what changed.
    void refresh();

private:
    void watchScreen(QScreen* screen);

    const displays::IScreenList& m_screens;
    Handler m_handler;
    std::vector<displays::ScreenSnapshot> m_last;
};

}  // namespace app::events
