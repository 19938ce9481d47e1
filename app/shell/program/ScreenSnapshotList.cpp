/*
 * Keeps a mutex-guarded copy of the screen list, so that screens() answers from any thread without
 * querying Qt. Changes of the screens, their geometry or the primary screen replace the whole copy
 * through refresh().
 */
#include "shell/program/ScreenSnapshotList.h"

#include <QGuiApplication>
#include <QScreen>

namespace app::program {

ScreenSnapshotList::ScreenSnapshotList() {
    refresh();
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr) return;
    connect(application, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        // The loop below reaches only the screens present at construction; a later one is
        // connected here.
        connect(screen, &QScreen::geometryChanged, this, &ScreenSnapshotList::refresh);
        refresh();
    });
    connect(application, &QGuiApplication::screenRemoved, this, &ScreenSnapshotList::refresh);
    connect(application, &QGuiApplication::primaryScreenChanged, this, &ScreenSnapshotList::refresh);
    for (QScreen* screen : QGuiApplication::screens()) {
        connect(screen, &QScreen::geometryChanged, this, &ScreenSnapshotList::refresh);
    }
}

std::optional<std::vector<displays::ScreenSnapshot>> ScreenSnapshotList::screens() const {
    std::lock_guard lock(m_mutex);
    return m_screens;
}

void ScreenSnapshotList::refresh() {
    // Queried before locking, so readers wait only for the assignment.
    const auto current = displays::QtScreenList().screens();
    std::lock_guard lock(m_mutex);
    m_screens = current;
}

}  // namespace app::program
