#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The CR-series colorimeters' command lines and reply parsing, without I/O.
// Commands are ASCII lines ending in CR LF; a reply line reads "OK:0:",
// the command word, a colon and the value, or "None", "Invalid" (the
// measurement failed) or an error "ER:<code>".
namespace metrova::devices::cr100 {

inline constexpr std::string_view kMeasure = "M\r\n";
inline constexpr std::string_view kReadMeasuredXyz = "RM XYZ\r\n";
inline constexpr std::string_view kDeviceName = "RC Model\r\n";
inline constexpr std::string_view kCurrentUserCalibMode = "RS UserCalibMode\r\n";

struct XyzReading {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

enum class ReplyKind {
    Ok,       // contains "OK"
    None,     // contains "None": nothing to report
    Invalid,  // contains "Invalid": the measurement failed and may be repeated
    Error,    // starts with "ER"
    Unknown,  // none of these
};
ReplyKind classifyReply(std::string_view line);

// X, Y and Z from the reply to "RM XYZ": exactly four ':' fields, the third
// the command word "RM XYZ", the last holding X,Y,Z. Empty for any other form,
// a part that is no finite number, or a negative one.
std::optional<XyzReading> parseMeasuredXyz(std::string_view line);

// The two lists the instrument keeps: user matrices and user matches.
enum class UserList { Matrices, Matches };

std::string_view listCommand(UserList list);         // "RC Matrix" or "RC Match", CR LF
std::string_view currentSelectionCommand(UserList list);  // "RS Matrix" or "RS Match", CR LF

struct ListEntry {
    int index = 0;
    std::string name;
};

// The entries of a list reply from its lines so far: a header
// "OK:0:RC Matrix:<n>" and the n lines "<index>,<name>" after it (lines of
// another form are skipped), or a "None" line for an empty list. Empty while
// the reply is not complete yet.
std::optional<std::vector<ListEntry>> parseUserList(const std::vector<std::string>& lines, UserList list);

// The model name; empty for "None".
std::string parseDeviceName(std::string_view line);

// The selected matrix or match number: -1 for "None"; empty when the value is
// not all digits (the caller's value then stays).
std::optional<int> parseCurrentSelection(std::string_view line, UserList list);

// 0 for "None", 1 for a matrix, 2 for a match; empty for anything else.
std::optional<int> parseUserCalibMode(std::string_view line);

// "SM UserCalibMode <n>", "SM Matrix <n>" and "SM Match <n>", CR LF.
std::string userCalibModeLine(int mode);
std::string userSelectionLine(UserList list, int number);

}  // namespace metrova::devices::cr100
