/*
 * Reads and rewrites a dictionary property list under a lock on the file. An update holds the
 * exclusive lock from loading until the new text is written, so two updates that both lock cannot
 * lose each other's changes. Loading gives two views: the entries that have a value here, and the
 * whole tree. The edit works on a copy of the first, and only its differences go into the second,
 * which is why entries without a value here survive a rewrite.
 */
#include "platform/plist/PropertyListFile.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

#include <sys/stat.h>

#include "PlistTree.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedFile.h"

namespace platform::plist {
namespace {

using Status = PropertyListRead::Status;

// The file as it is, with its tree when it holds a dictionary.
struct Loaded {
    PropertyListRead read;
    PlistTree tree;
};

Loaded load(const std::filesystem::path& file) {
    Loaded loaded;
    std::error_code error;
    // Asks about the path itself without following a link, so a link with no target is not
    // reported as Missing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
        loaded.read.status = Status::Missing;
        return loaded;
    }
    std::string why;
    const auto text = readBoundedFile(file, kLargestPropertyList, &why);
    if (text) loaded.tree = parseXml(*text, &why);
    if (!loaded.tree || plist_get_node_type(loaded.tree.get()) != PLIST_DICT) {
        // Reached with a tree when the list parsed but its root is, say, an array; the tree is
        // then dropped so that Invalid never comes with one.
        if (loaded.tree) why = "holds no dictionary";
        loaded.tree.reset();
        loaded.read.status = Status::Invalid;
        loaded.read.error = text ? file.string() + ": " + why : why;
        return loaded;
    }
    loaded.read.status = Status::Read;
    // Entries of other kinds stay out of the dictionary and in the tree.
    forEachEntry(loaded.tree.get(), [&loaded](const char* key, plist_t item) {
        std::string itemWhy;
        if (auto value = toValue(item, &itemWhy)) loaded.read.dictionary.emplace(key ? key : "", std::move(*value));
        // True keeps the walk going, so one entry without a value does not hide those after it.
        return true;
    });
    return loaded;
}

// Makes the last folder private to the user; the ones above it as usual.
bool makeFolder(const std::filesystem::path& folder, std::string* why) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), error);
    // EEXIST counts as success because another process may make the folder between the check above
    // and this call.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (why) *why = "cannot create " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Sets into `tree` the entries of `after` that differ from `before` and removes
// the ones `after` dropped.
bool applyChanges(plist_t tree, const UserInfo& before, const UserInfo& after, std::string* why) {
    for (const auto& [key, value] : after) {
        const auto previous = before.find(key);
        // Unchanged entries keep their original node. From {a:1, b:2} to {a:1, c:3}, only c is set
        // here and b is removed below.
        if (previous != before.end() && previous->second == value) continue;
        PlistTree node = toNode(value, why);
        if (!node) {
            if (why) *why = "\"" + key + "\": " + *why;
            // Earlier entries may already be changed in the tree, so the caller must drop it, as
            // update does by returning before it writes.
            return false;
        }
        // The dictionary takes ownership of the node, hence the release.
        plist_dict_set_item(tree, key.c_str(), node.release());
    }
    for (const auto& [key, value] : before) {
        // Goes through `before` and not the tree: an entry the edit could not see must not count
        // as dropped.
        if (!after.contains(key)) plist_dict_remove_item(tree, key.c_str());
    }
    return true;
}

}  // namespace

PropertyListFile::PropertyListFile(std::filesystem::path file, Clock::Duration longestLockWait)
    : m_file(std::move(file)), m_longestLockWait(longestLockWait) {}

PropertyListRead PropertyListFile::read() const {
    std::error_code error;
    if (!std::filesystem::is_directory(m_file.parent_path(), error)) return {Status::Missing, {}, {}};
    std::string why;
    const auto lock = FileLock::acquire(m_file, FileLock::Kind::Shared, m_longestLockWait, &why);
    if (!lock) return {Status::NotLocked, {}, why};
    return load(m_file).read;
}

PropertyListWrite PropertyListFile::update(
    const std::function<bool(const PropertyListRead& current, UserInfo& dictionary)>& edit) {
    PropertyListWrite result;
    if (!makeFolder(m_file.parent_path(), &result.error)) return result;
    const auto lock = FileLock::acquire(m_file, FileLock::Kind::Exclusive, m_longestLockWait, &result.error);
    if (!lock) {
        result.notLocked = true;
        return result;
    }
    Loaded current = load(m_file);
    UserInfo dictionary = current.read.dictionary;
    // An edit that answers false ends the update with the file untouched.
    if (!edit(current.read, dictionary)) return result;
    // After a missing or invalid file, the update starts from an empty dictionary and replaces
    // what is there. An edit that wants to keep an invalid file has to check the status it is
    // given and answer false.
    PlistTree tree = current.read.isRead() ? std::move(current.tree) : PlistTree(plist_new_dict());
    // Mixing a member with a temporary makes the conditional yield a copy, which the reference
    // keeps alive to the end of the function.
    const UserInfo& before = current.read.isRead() ? current.read.dictionary : UserInfo{};
    if (!applyChanges(tree.get(), before, dictionary, &result.error)) return result;
    const auto xml = toXml(tree.get(), &result.error);
    if (!xml) return result;
    result.written = writeFileAtomically(m_file, *xml, &result.error);
    return result;
}

}  // namespace platform::plist
