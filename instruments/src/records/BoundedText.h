#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace metrova::records {

// Copies text into a fixed-size record field: at most N - 1 bytes, always
// terminated, the rest of the field zeroed.
template <std::size_t N>
void copyBoundedText(char (&field)[N], std::string_view text) {
    static_assert(N > 0);
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    std::memset(field + length, 0, N - length);
}

}  // namespace metrova::records
