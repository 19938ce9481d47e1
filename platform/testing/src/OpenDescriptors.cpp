/*
 * Counts the entries of /proc/self/fd, among them the descriptor the directory walk itself holds
 * open.
 */
#include "platform/testing/OpenDescriptors.h"

#include <filesystem>

namespace platform::testing {

std::size_t openDescriptorCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

}  // namespace platform::testing
