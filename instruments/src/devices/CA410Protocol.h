#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The CA-410's command lines and reply parsing, without I/O. Commands are
// ASCII lines ending in a carriage return; a valid reply contains "OK".
namespace metrova::devices::ca410 {

inline constexpr std::string_view kCommunicationOn = "COM,1\r";
inline constexpr std::string_view kCommunicationOff = "COM,0\r";
inline constexpr std::string_view kSynchronisationSetUp = "SCS,4,60.00\r";
inline constexpr std::string_view kZeroCalibration = "ZRC\r";
inline constexpr std::string_view kMeasureXyz = "XYZ,1\r";
inline constexpr std::string_view kSelectedChannelQuery = "STR,3\r";

struct XyzReading {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// The set-up lines sent at open, in order, selecting memory channel `channel`.
std::vector<std::string> setUpLines(int channel);

// "MCH," + digits + CR.
std::string memoryChannelLine(std::string_view digits);

// "TDR,<channel>,1,0" + CR.
std::string channelDataLine(int channel);

// "CH07" becomes "07": every "C", then every "H" removed.
std::string channelDigits(std::string_view channelText);

// Whether a reply is awaited for this command line.
bool isAwaitedCommand(std::string_view command);

bool isValidReply(std::string_view reply);

// X, Y and Z from a measurement reply: the second blank-separated field holds
// X;Y;Z. Empty when the reply has fewer fields or parts, or a part is no number.
std::optional<XyzReading> parseXyzReply(std::string_view reply);

// The channel-list entry from a channel data reply (more than 42 comma-separated
// fields): field 1, followed by a blank and field 7 when field 7 is not blank.
std::optional<std::string> parseChannelDataReply(std::string_view reply);

// The selected-channel text: the reply without line ends and every "OK00,".
std::string parseSelectedChannelReply(std::string_view reply);

}  // namespace metrova::devices::ca410
