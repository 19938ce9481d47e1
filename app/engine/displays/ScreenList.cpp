/*
 * Takes snapshots of Qt's screens and finds the screen that belongs to a display id. Both first
 * check that a GUI application exists, because the screen list belongs to it.
 */
#include "displays/ScreenList.h"

#include <QGuiApplication>
#include <QScreen>

#include "displays/DisplayId.h"

namespace app::displays {

namespace {

// The cast gives null both without an application object and with a plain QCoreApplication.
bool guiApplicationRuns() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

std::optional<std::vector<ScreenSnapshot>> QtScreenList::screens() const {
    if (!guiApplicationRuns()) return std::nullopt;
    std::vector<ScreenSnapshot> snapshots;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // The geometry is in device-independent pixels: 1280x720 at a ratio of 1.5 becomes a pixel
        // size of 1920x1080.
        snapshots.push_back({screen->name().toStdString(), screen->geometry(),
                             screen->geometry().size() * screen->devicePixelRatio(), screen->depth()});
    }
    return snapshots;
}

QScreen* screenWithDisplayId(std::uint32_t displayId) {
    if (!guiApplicationRuns()) return nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        // The id is computed from the connector name on each call, and the first screen that
        // matches wins.
        if (displayIdForConnector(screen->name().toStdString()) == displayId) return screen;
    }
    return nullptr;
}

}  // namespace app::displays
