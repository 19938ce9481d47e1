#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace app::usb {

// Copies at most N-1 characters of `text` into a fixed text field and always
// terminates it; the rest of the field is cleared.
template <std::size_t N>
void copyBoundedText(char (&field)[N], std::string_view text) {
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    std::memset(field + length, 0, N - length);
}

// The text of a fixed field, up to its terminator or its end.
template <std::size_t N>
std::string boundedText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

}  // namespace app::usb
