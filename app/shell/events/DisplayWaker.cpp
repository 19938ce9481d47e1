/*
 * Wakes the displays by two independent routes, the desktop's screen saver over D-Bus and DPMS on
 * the X server. Both are tried on each call, and neither result reaches the caller.
 */
#include "shell/events/DisplayWaker.h"

#include <QDBusMessage>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

#include "platform/Logger.h"

namespace app::events {

void DesktopDisplayWaker::wakeScreen() {
    if (m_bus.isConnected()) {
        const QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("SimulateUserActivity"));
        // send() only tells whether the message could be queued, so a screen saver that is absent
        // or refuses is not noticed here.
        if (!m_bus.send(call)) platform::log::plain("Wake screen: the screen saver could not be asked");
    }
    forceDisplaysOnX11();
}

bool forceDisplaysOnX11() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Qt has an X11 connection to offer only on its xcb platform; on others, such as Wayland,
    // there is nothing to force.
    if (application == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) return false;
    int eventBase = 0;
    int errorBase = 0;
    if (!DPMSQueryExtension(display, &eventBase, &errorBase) || !DPMSCapable(display)) return false;
    const bool forced = DPMSForceLevel(display, DPMSModeOn) != 0;
    // Xlib buffers requests; without the flush this one could wait until the connection is next
    // used.
    XFlush(display);
    return forced;
}

}  // namespace app::events
