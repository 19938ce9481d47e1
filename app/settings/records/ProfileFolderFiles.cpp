/*
 * Renames and deletes single files in the profile directory set up by initWithType. Both
 * operations refuse to run before initialization, check the names, look at what exists on disk and
 * only then change anything. File system errors are collected in an error_code and turned into
 * handler status codes instead of being thrown.
 */
#include "ProfileManagementHandler.h"

#include <system_error>

#include "platform/Logger.h"
#include "profiles/ProfileFileName.h"

namespace app::records {

std::int32_t ProfileManagementHandler::renameFileWithName(const std::optional<std::string>& newName,
                                                          const std::optional<std::string>& oldName,
                                                          std::int32_t /*mode*/) {
    if (!m_bInitialized) return kHandlerNotInitialized;
    if (!newName || !oldName) {
        LV_LOG("Empty File Name");
        return kHandlerDone;
    }
    // Checked before the paths are joined, since an absolute name would replace m_profileDirectory
    // in the join and one with ".." could lead out of it.
    if (!profiles::isBareFileName(*newName) || !profiles::isBareFileName(*oldName)) {
        LV_LOG("renameFile Failed:: [%s] or [%s] is not a single file name", oldName->c_str(), newName->c_str());
        return kHandlerFailed;
    }
    const std::filesystem::path from = m_profileDirectory / *oldName;
    const std::filesystem::path to = m_profileDirectory / *newName;
    std::error_code error;
    // On POSIX systems a rename silently replaces an existing target, so it is looked for first.
    // symlink_status examines the link itself, so a link whose target is gone still counts as
    // existing.
    if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) return kHandlerFileExists;
    if (!std::filesystem::exists(std::filesystem::symlink_status(from, error))) {
        LV_LOG("renameFile Failed:: Orignal File does not exist");
        return kHandlerFailed;
    }
    std::filesystem::rename(from, to, error);
    if (error) {
        LV_LOG("FileRename Failed:: %s", error.message().c_str());
        return kHandlerFailed;
    }
    return kHandlerDone;
}

std::int32_t ProfileManagementHandler::deleteFileWithName(const std::string& name, std::int32_t /*mode*/) {
    if (!m_bInitialized) return kHandlerNotInitialized;
    if (!profiles::isBareFileName(name)) {
        LV_LOG("FileDeletion Failed:: [%s] is not a single file name", name.c_str());
        return kHandlerFailed;
    }
    const std::filesystem::path file = m_profileDirectory / name;
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return kHandlerFileMissing;
    // std::filesystem::remove would also delete an empty folder, so folders are turned away first.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(file, error))) {
        LV_LOG("FileDeletion Failed:: %s is a folder", file.c_str());
        return kHandlerFailed;
    }
    std::filesystem::remove(file, error);
    if (error) {
        LV_LOG("FileDeletion Failed:: %s", error.message().c_str());
        return kHandlerFailed;
    }
    return kHandlerDone;
}

}  // namespace app::records
