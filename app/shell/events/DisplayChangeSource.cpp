/*
 * Compares the current screen list with the last one seen and reports the differences. Qt's
 * signals only say when to look: most lead to refresh(), which takes a new snapshot, posts the
 * notification and hands the flags of each change to the handler.
 */
#include "shell/events/DisplayChangeSource.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/NotificationCenter.h"
#include "shell/events/ReconfigurationFlags.h"

namespace app::events {

DisplayChangeSource::DisplayChangeSource(const displays::IScreenList& screens, Handler handler)
    : m_screens(screens), m_handler(std::move(handler)) {
    // The screens present now are the baseline, so they are not reported as added. A list without
    // a value counts as empty.
    m_last = m_screens.screens().value_or(std::vector<displays::ScreenSnapshot>{});
}

bool DisplayChangeSource::watchApplicationScreens() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr) return false;
    connect(application, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        refresh();
    });
    // The screen list still holds the screen while this signal is delivered.
    connect(application, &QGuiApplication::screenRemoved, this, [this](QScreen*) {
        // Queued, so that the comparison runs from the event loop, after Qt has dropped the screen
        // from its list.
        QMetaObject::invokeMethod(this, &DisplayChangeSource::refresh, Qt::QueuedConnection);
    });
    for (QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
    return true;
}

void DisplayChangeSource::watchScreen(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &DisplayChangeSource::refresh);
    // A change of the usable area alone, such as a panel appearing, posts the notification without
    // a comparison and does not reach the handler.
    connect(screen, &QScreen::availableGeometryChanged, this,
            [] { platform::NotificationCenter::defaultCenter().post(kScreenParamChangeNotification); });
}

void DisplayChangeSource::refresh() {
    auto now = m_screens.screens().value_or(std::vector<displays::ScreenSnapshot>{});
    const auto changes = reconfigurationsBetween(m_last, now);
    // Stored before anyone is told, so a refresh() made from an observer or the handler compares
    // with the new state and does not report the same changes twice.
    m_last = std::move(now);
    if (changes.empty()) return;
    platform::NotificationCenter::defaultCenter().post(kScreenParamChangeNotification);
    for (const std::uint32_t flags : changes) {
        if (m_handler) m_handler(flags);
    }
}

}  // namespace app::events
