/*
 * Extracts the set of register codes a monitor lists in the "vcp(...)" group of its capability
 * string. vcpGroupStart() locates the group and capabilityCodes() then reads it character by
 * character as two-digit hex codes. A missing, malformed or unclosed group gives nullopt rather
 * than a partial set.
 */
#include "platform/panelink/CapabilityCodes.h"

#include <cctype>
#include <cstddef>

namespace platform::panelink {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Where the group "vcp(" opens at the outermost level of the string, or npos.
std::size_t vcpGroupStart(std::string_view text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')') {
            --depth;
        } else if (depth <= 1 && text.substr(i, 4) == "vcp(" && (i == 0 || !isNameCharacter(text[i - 1]))) {
            return i + 4;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<std::bitset<256>> capabilityCodes(std::string_view capabilities) {
    const std::size_t start = vcpGroupStart(capabilities);
    if (start == std::string_view::npos) return std::nullopt;
    std::bitset<256> codes;
    int depth = 0;  // inside a code's value list
    int digits = 0;
    int code = 0;
    for (std::size_t i = start; i < capabilities.size(); ++i) {
        const char c = capabilities[i];
        const int value = hexValue(c);
        // Values in nested parentheses are not codes: "14(05 08) 10" yields 0x14 and 0x10.
        if (depth > 0) {
            if (c == '(') ++depth;
            if (c == ')') --depth;
            continue;
        }
        if (value >= 0) {
            code = code * 16 + value;
            if (++digits == 2) {
                codes.set(static_cast<std::size_t>(code));
                digits = 0;
                code = 0;
            }
            continue;
        }
        // A lone digit before a separator or parenthesis voids the whole group.
        if (digits != 0) return std::nullopt;
        if (c == '(') {
            depth = 1;
        } else if (c == ')') {
            return codes;
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            return std::nullopt;
        }
    }
    return std::nullopt;  // the group never closed
}

}  // namespace platform::panelink
