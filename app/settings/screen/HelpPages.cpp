/*
 * Builds a private copy of the help pages and swaps it in by renaming folders. prepareHelpPages
 * first notes whether a usable copy exists, lets stage fill a folder beside it, then moves the old
 * copy aside and the new one into its place. Until that swap the old copy is untouched, so a
 * failure while copying still leaves pages to open. Symbolic links are left out or refused when
 * sources are checked and folders are listed.
 */
#include "screen/HelpPages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Logger.h"

namespace app::settings::screen {
namespace {

const QString kOverview = QStringLiteral("Overview.html");
const QString kLanguageFile = QStringLiteral("Language.js");
const QString kImages = QStringLiteral("Images");

// Copies a folder's regular files and folders (links are left out); `except`
// names an entry of the top level that is not copied.
bool copyFolder(const QString& from, const QString& to, const QString& except = {}) {
    // mkpath also succeeds when the folder already exists, so only a real failure to create it
    // stops the copy.
    if (!QDir().mkpath(to)) return false;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (!except.isEmpty() && entry.fileName() == except) continue;
        const QString target = QDir(to).filePath(entry.fileName());
        // The recursive call passes no exception, so a deeper folder with the excepted name is
        // copied. QFile::copy does not overwrite, so a file already at the target makes the whole
        // copy fail.
        const bool copied = entry.isDir() ? copyFolder(entry.filePath(), target) : QFile::copy(entry.filePath(), target);
        if (!copied) return false;
    }
    return true;
}

// QFileInfo looks through links, so a link to a folder would pass isDir; the second test rejects
// it.
bool isFolder(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

bool isFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

// An empty result means there is no usable copy; prepareHelpPages relies on this both to detect a
// previous copy and as its answer.
QString existingPage(const QString& cacheFolder) {
    const QString page = QDir(cacheFolder).filePath(kOverview);
    return isFile(page) ? page : QString();
}

// Fills `staging` from the installed pages and the language folder; false, logged, at the first failure.
bool stage(const QString& installedFolder, const std::optional<QString>& languageFolder, const QString& staging) {
    if (!isFile(QDir(installedFolder).filePath(kOverview))) {
        LV_LOG("help pages missing: %s", qPrintable(QDir(installedFolder).filePath(kOverview)));
        return false;
    }
    if (!copyFolder(installedFolder, staging, QStringLiteral("lang"))) {
        LV_LOG("help pages not copied from %s", qPrintable(installedFolder));
        return false;
    }
    if (!languageFolder) return true;
    const QString language = QDir(installedFolder).filePath(QStringLiteral("lang/") + *languageFolder);
    const QString sourceFile = QDir(language).filePath(kLanguageFile);
    const QString sourceImages = QDir(language).filePath(kImages);
    // Both parts are required before anything is replaced, so pages are not staged with the texts
    // of one language and the images of another.
    if (!isFile(sourceFile) || !isFolder(sourceImages)) {
        LV_LOG("help language %s incomplete in %s", qPrintable(*languageFolder), qPrintable(language));
        return false;
    }
    const QString targetFile = QDir(staging).filePath(kLanguageFile);
    const QString targetImages = QDir(staging).filePath(kImages);
    // The general file has to go first, because QFile::copy refuses an existing target. The result
    // of the removal is only logged; if it fails, the copy below fails and stops the staging.
    if (QFile::exists(targetFile)) LV_LOG("removeItemAtPath Language = %d", QFile::remove(targetFile) ? 1 : 0);
    if (QFileInfo::exists(targetImages)) {
        LV_LOG("removeItemAtPath Images = %d", QDir(targetImages).removeRecursively() ? 1 : 0);
    }
    const bool fileCopied = QFile::copy(sourceFile, targetFile);
    LV_LOG("copyItemAtPath Language = %d", fileCopied ? 1 : 0);
    const bool imagesCopied = copyFolder(sourceImages, targetImages);
    LV_LOG("copyItemAtPath Images = %d", imagesCopied ? 1 : 0);
    // The images are copied even after the file has failed, so the log shows both results; one
    // failure is enough to reject the staging folder.
    return fileCopied && imagesCopied;
}

}  // namespace

QString prepareHelpPages(const QString& installedFolder, const std::optional<QString>& languageFolder,
                         const QString& cacheFolder) {
    if (installedFolder.isEmpty() || cacheFolder.isEmpty()) {
        LV_LOG("help pages: no installed pages or no folder to open them from");
        return {};
    }
    const QString previous = existingPage(cacheFolder);
    // With a language folder the copy is rebuilt on each call; without one, an existing copy is
    // returned before anything on disk is touched.
    if (!languageFolder && !previous.isEmpty()) return previous;

    // Both names lie beside the cache folder, so the swap only renames within one parent folder.
    const QString staging = cacheFolder + QStringLiteral(".staging");
    const QString retired = cacheFolder + QStringLiteral(".retired");
    // Leftovers of an interrupted run would block the work: old staged files make QFile::copy
    // fail, and an old retired folder stands in the way of the rename.
    QDir(staging).removeRecursively();
    QDir(retired).removeRecursively();
    if (!stage(installedFolder, languageFolder, staging)) {
        QDir(staging).removeRecursively();
        return previous;
    }
    QDir parent;
    if (QFileInfo::exists(cacheFolder) && !parent.rename(cacheFolder, retired)) {
        LV_LOG("help pages: the previous copy %s cannot be replaced", qPrintable(cacheFolder));
        QDir(staging).removeRecursively();
        return previous;
    }
    if (!parent.rename(staging, cacheFolder)) {
        LV_LOG("help pages: %s cannot be put in place", qPrintable(cacheFolder));
        // Puts the old copy back. Without an old copy there is nothing to rename, and the call
        // simply fails.
        parent.rename(retired, cacheFolder);
        QDir(staging).removeRecursively();
        // Looks at the disk again instead of returning the earlier path, since putting the old
        // copy back may have failed too.
        return existingPage(cacheFolder);
    }
    QDir(retired).removeRecursively();
    return existingPage(cacheFolder);
}

}  // namespace app::settings::screen
