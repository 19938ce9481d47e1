#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace metrova::devices {

// The text in a kit's fixed-size buffer, up to its terminator or the end of
// the buffer when it has none.
inline std::string_view boundedText(const char* buffer, std::size_t size) {
    if (buffer == nullptr) return {};
    const void* end = std::memchr(buffer, '\0', size);
    return {buffer, end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - buffer) : size};
}

template <std::size_t N>
std::string_view boundedText(const char (&buffer)[N]) {
    return boundedText(buffer, N);
}

}  // namespace metrova::devices
