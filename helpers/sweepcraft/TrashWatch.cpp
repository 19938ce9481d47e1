/*
 * Turns raw folder notices into one callback that says whether something new arrived in the Trash.
 * The watcher names only the folder that changed, so arrivals are found by comparing the folder's
 * names with the set remembered from the previous look. The watch moves between the Trash and its
 * nearest existing parent as the folder comes and goes.
 */
#include "TrashWatch.h"

#include <system_error>
#include <utility>

#include "platform/Logger.h"

namespace helpers::sweepcraft {
namespace {

QString text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace

TrashWatch::TrashWatch(std::filesystem::path programFolder, std::filesystem::path trashFiles, Changed changed)
    : m_programFolder(std::move(programFolder)), m_trashFiles(std::move(trashFiles)), m_changed(std::move(changed)) {
    if (!m_watcher.addPath(text(m_programFolder))) {
        LV_LOG("the programs' folder %s is not watched", m_programFolder.string().c_str());
    }
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_watcher,
                     [this](const QString& path) { onDirectoryChanged(path); });
    watchTrashOrItsParent();
    // What already lies in the Trash at the start is the baseline, not an arrival.
    if (isWatchingTrash()) m_knownTrashNames = trashNames();
}

bool TrashWatch::isWatchingTrash() const {
    return m_watcher.directories().contains(text(m_trashFiles));
}

std::set<std::string> TrashWatch::trashNames() const {
    std::set<std::string> names;
    std::error_code error;
    // A missing or unreadable folder sets the error and ends the loop, giving the names read so
    // far, or none.
    for (std::filesystem::directory_iterator entry(m_trashFiles, error), end; !error && entry != end;
         entry.increment(error)) {
        names.insert(entry->path().filename().string());
    }
    return names;
}

void TrashWatch::watchTrashOrItsParent() {
    if (isWatchingTrash()) return;
    // Adding fails while the folder does not exist; once it succeeds, the parent's watch has done
    // its work and is dropped.
    if (m_watcher.addPath(text(m_trashFiles))) {
        if (!m_trashParentWatched.isEmpty()) m_watcher.removePath(m_trashParentWatched);
        m_trashParentWatched.clear();
        return;
    }
    // Climbs one level at a time: for /data/Trash/files it tries /data/Trash, then /data. It stops
    // before the root, which has no relative part.
    for (auto parent = m_trashFiles.parent_path(); parent.has_relative_path(); parent = parent.parent_path()) {
        std::error_code error;
        if (!std::filesystem::is_directory(parent, error)) continue;
        if (text(parent) == m_trashParentWatched) return;
        if (!m_trashParentWatched.isEmpty()) m_watcher.removePath(m_trashParentWatched);
        m_trashParentWatched = m_watcher.addPath(text(parent)) ? text(parent) : QString();
        return;
    }
}

void TrashWatch::onDirectoryChanged(const QString& path) {
    bool trashAppeared = false;
    if (path == m_trashParentWatched) {
        // The change may have created the Trash or only a nearer parent; in the second case the
        // watch just moves closer and no change is reported.
        watchTrashOrItsParent();
        trashAppeared = isWatchingTrash();
    }
    const bool trashChanged = path == text(m_trashFiles) || trashAppeared;
    if (!trashChanged && path != text(m_programFolder)) return;
    bool hasArrival = false;
    if (trashChanged) {
        // Files that came with a new Trash folder count as arrivals.
        std::set<std::string> names = trashNames();
        // From {a, b} to {b, c}, c is an arrival; from {a, b} to {b}, there is none. A file
        // rewritten under a known name does not count either.
        for (const std::string& name : names) hasArrival = hasArrival || !m_knownTrashNames.contains(name);
        m_knownTrashNames = std::move(names);
        // The folder itself went away: wait for it to come back.
        if (!isWatchingTrash()) watchTrashOrItsParent();
    }
    m_changed(hasArrival);
}

}  // namespace helpers::sweepcraft
