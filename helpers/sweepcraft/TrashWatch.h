#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <QFileSystemWatcher>

namespace helpers::sweepcraft {

// Watches (through inotify) the programs' folder and the Trash's files folder,
// and reports each change, saying whether a file arrived in the Trash. Files
// leaving the Trash (emptying it) are changes without an arrival. While the
// Trash's folder does not exist yet, its nearest existing parent is watched
// until it appears.
class TrashWatch {
public:
    using Changed = std::function<void(bool hasTrashArrival)>;

    TrashWatch(std::filesystem::path programFolder, std::filesystem::path trashFiles, Changed changed);
    TrashWatch(const TrashWatch&) = delete;
    TrashWatch& operator=(const TrashWatch&) = delete;

    bool isWatchingTrash() const;

private:
    void onDirectoryChanged(const QString& path);
    void watchTrashOrItsParent();
    std::set<std::string> trashNames() const;

    std::filesystem::path m_programFolder;
    std::filesystem::path m_trashFiles;
    Changed m_changed;
    QFileSystemWatcher m_watcher;
    QString m_trashParentWatched;
    std::set<std::string> m_knownTrashNames;
};

}  // namespace helpers::sweepcraft
