#pragma once

#include <string_view>

namespace app::edid {

// Well-formed UTF-8 (RFC 3629): no overlong forms, surrogates or code points above U+10FFFF.
bool isValidUtf8(std::string_view text);

}  // namespace app::edid
