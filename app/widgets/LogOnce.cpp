/*
 * Keeps the keys seen so far in a static set; inserting under the mutex also tells whether a key
 * is new, so among threads racing with one key a single one writes.
 */
#include "widgets/LogOnce.h"

#include <mutex>
#include <set>

#include "platform/Logger.h"

namespace app::widgets {

bool logOnce(const std::string& key, std::string_view message) {
    static std::mutex mutex;
    static std::set<std::string> loggedKeys;
    {
        std::lock_guard lock(mutex);
        if (!loggedKeys.insert(key).second) return false;
    }
    platform::log::write(platform::log::Level::Warning, message);
    return true;
}

}  // namespace app::widgets
