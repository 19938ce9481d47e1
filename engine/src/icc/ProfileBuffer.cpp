/*
 * Separates the buffer a build writes into from the copy other threads read: the mutex guards the
 * copy alone, not the working globals.
 */
#include "icc/ProfileBuffer.h"

#include <mutex>

namespace tintor {

unsigned char _mIccProfile[kIccProfileCapacity] = {};
std::int32_t sizeProfile = 0;
char tDescription[100] = {};

namespace {
std::mutex publishedMutex;
std::vector<unsigned char> published;
}  // namespace

void publishBuiltProfile() {
    // Filled before locking to keep the lock short; a size of 0 or above the capacity publishes an
    // empty profile.
    std::vector<unsigned char> copy;
    if (sizeProfile > 0 && static_cast<std::size_t>(sizeProfile) <= kIccProfileCapacity) {
        copy.assign(_mIccProfile, _mIccProfile + sizeProfile);
    }
    std::lock_guard lock(publishedMutex);
    published = std::move(copy);
}

void clearPublishedProfile() {
    std::lock_guard lock(publishedMutex);
    published.clear();
}

std::vector<unsigned char> publishedProfile() {
    std::lock_guard lock(publishedMutex);
    return published;
}

}  // namespace tintor
