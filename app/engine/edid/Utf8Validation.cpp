/*
 * Checks text for well-formed UTF-8 one sequence at a time. The lead byte selects a rule, the loop
 * tests the following bytes against it and then steps to the next lead. Empty text is valid.
 */
#include "edid/Utf8Validation.h"

#include <cstddef>
#include <cstdint>

namespace app::edid {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// Length of the sequence that starts with lead, with the allowed range of its
// second byte (which rules out overlong forms, surrogates and values past U+10FFFF).
struct LeadRule {
    // 0 marks a byte that cannot start a sequence: 0x80 to 0xC1 and 0xF5 to 0xFF.
    std::size_t length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

LeadRule ruleFor(unsigned char lead) {
    if (lead < 0x80) return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    // Has to precede the 0xE1 to 0xEF test, which would also accept 0xED.
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    std::size_t index = 0;
    while (index < text.size()) {
        const LeadRule rule = ruleFor(static_cast<unsigned char>(text[index]));
        // Tested before any following byte is read, so a text ending in E2 82 fails here.
        if (rule.length == 0 || index + rule.length > text.size()) return false;
        if (rule.length > 1) {
            const auto second = static_cast<unsigned char>(text[index + 1]);
            if (second < rule.secondLow || second > rule.secondHigh) return false;
            for (std::size_t next = 2; next < rule.length; ++next) {
                if (!isContinuation(static_cast<unsigned char>(text[index + next]))) return false;
            }
        }
        index += rule.length;
    }
    return true;
}

}  // namespace app::edid
