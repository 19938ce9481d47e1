/*
 * Text lookups go to an installed function when there is one, else to Qt's translation tables,
 * with one mutex guarding the installed function.
 */
#include "engine/values/LocalizedText.h"

#include <mutex>
#include <utility>

#include <QCoreApplication>

namespace app::values {
namespace {

std::mutex lookupMutex;
std::function<QString(const char*)>& installedLookup() {
    static std::function<QString(const char*)> lookup;
    return lookup;
}

}  // namespace

QString localizedText(const char* key) {
    {
        std::lock_guard lock(lookupMutex);
        // The call runs with the mutex held, so the installed function must not call localizedText
        // or setLocalizedTextLookup itself: std::mutex is not recursive.
        if (installedLookup()) return installedLookup()(key);
    }
    // QCoreApplication::translate answers the key itself when no table has it.
    return QCoreApplication::translate("Lumivane", key);
}

QString tableLabel(const char* label, bool isLocalized) {
    return isLocalized ? localizedText(label) : QString::fromUtf8(label);
}

void setLocalizedTextLookup(std::function<QString(const char* key)> lookup) {
    std::lock_guard lock(lookupMutex);
    installedLookup() = std::move(lookup);
}

}  // namespace app::values
