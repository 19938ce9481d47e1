#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Number and text forms of the ".mcc" JSON writer, independent of the locale.
namespace app::records::mcc {

// "%d".
void appendInteger(std::string& out, std::int32_t value);
// The float in fixed point with six decimals ("%f"); NaN and infinities as 0.000000.
void appendDecimal(std::string& out, float value);
// A JSON string of well-formed UTF-8: invalid sequences become U+FFFD.
void appendJsonString(std::string& out, std::string_view utf8Text);

// The first non-blank character of `text` is "[": the text is meant as JSON.
bool startsWithJsonArray(std::string_view text);

// The decimal number at the start of `text`, after blanks and an optional
// sign; 0 when there is none. Too large a magnitude gives an infinity.
double leadingNumber(std::string_view text);
// The decimal integer at the start of `text`, after blanks and an optional
// sign, clamped to int32; 0 when there is none.
std::int32_t leadingInteger(std::string_view text);
// A double narrowed to float: NaN and infinities as 0, finite values beyond
// the float range clamped to the largest float.
float narrowedToFloat(double value);

}  // namespace app::records::mcc
