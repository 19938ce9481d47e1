/*
 * Keeps the process's one installed instrument in a slot guarded by a mutex and hands out shared
 * pointers to it, so a caller in the middle of a reading keeps its instrument alive while another
 * is installed.
 */
#include "platform/kits/KitInstrument.h"

#include <mutex>
#include <string>
#include <utility>

#include "platform/kits/KitScript.h"

namespace platform::kits {
namespace {

std::mutex& installMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<IKitInstrument>& installedSlot() {
    static std::shared_ptr<IKitInstrument> instrument;
    return instrument;
}

}  // namespace

void installInstrument(std::shared_ptr<IKitInstrument> instrument) {
    std::lock_guard lock(installMutex());
    installedSlot() = std::move(instrument);
}

std::shared_ptr<IKitInstrument> installedInstrument() {
    std::lock_guard lock(installMutex());
    return installedSlot();
}

int attachedInstruments(std::string_view kit) {
    // A scripted count wins over the slot: 0 hides an installed instrument, and 2.9 is cut to 2.
    if (const auto count = script().number(std::string(kit) + ".attached")) return static_cast<int>(*count);
    return installedInstrument() ? 1 : 0;
}

// Nested scopes must end in reverse order, since each puts back what it found.
ScopedKitInstrument::ScopedKitInstrument(std::shared_ptr<IKitInstrument> instrument)
    : m_previous(installedInstrument()) {
    installInstrument(std::move(instrument));
}

ScopedKitInstrument::~ScopedKitInstrument() { installInstrument(std::move(m_previous)); }

}  // namespace platform::kits
