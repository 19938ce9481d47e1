#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// How the run screens read CA-410 probe-channel numbers out of texts.
namespace app::prep {

inline constexpr int kProbeChannelCount = 100;

// The channel of a pop-up title: every "CH" removed, the rest read as a
// signed decimal integer after leading blanks ("CH05" → 5); 0 without digits.
std::int32_t channelFromTitle(std::string_view title);

// The channel the instrument reports in use: the leading decimal digits after
// leading blanks, 0 when no digit leads. Nothing when the number lies outside
// the instrument's channels 0 to 99.
std::optional<int> channelInUse(std::string_view reply);

}  // namespace app::prep
