// The CR-series operations beyond the common interface: model name, user
// calibration mode, and the user matrices and matches.
#include "devices/CCR100Calibrator.h"

#include "platform/Clock.h"
#include "platform/Logger.h"

using namespace metrova;
namespace cr100 = metrova::devices::cr100;
using namespace std::chrono_literals;

namespace {

// A list reply takes a moment to start.
constexpr auto kPauseBeforeList = 50ms;

// Entry must accept an index and a name, in that order, by brace initialisation.
template <class Entry>
std::vector<Entry> toEntries(const std::vector<cr100::ListEntry>& entries) {
    std::vector<Entry> converted;
    converted.reserve(entries.size());
    for (const cr100::ListEntry& entry : entries) converted.push_back(Entry{entry.index, entry.name});
    return converted;
}

}  // namespace

// Passes the reply on only when it is classified as Ok or None. A failed write, a timeout and any
// other kind of reply all come back as an empty optional, which the callers turn into
// kNoValidReply.
std::optional<std::string> CCR100Calibrator::queryLine(std::string_view command) {
    transport::Reply reply = requestLine(command);
    if (!reply.received()) return std::nullopt;
    const cr100::ReplyKind kind = cr100::classifyReply(reply.text);
    if (kind != cr100::ReplyKind::Ok && kind != cr100::ReplyKind::None) {
        // The precision leaves the last two characters of the command out of the log line.
        platform::log::plain("\nCR-100 refused %.*s: %s\n", static_cast<int>(command.size()) - 2, command.data(),
                             reply.text.c_str());
        return std::nullopt;
    }
    // The text is a member of a local object, so without the explicit move it would be copied.
    return std::move(reply.text);
}

// Reads reply lines until they hold a complete list, within one reply limit.
int CCR100Calibrator::readUserList(cr100::UserList list, std::vector<cr100::ListEntry>& entries) {
    m_stream->discardReceived();
    if (!m_stream->write(cr100::listCommand(list))) return kNoValidReply;
    platform::Clock::sleepFor(kPauseBeforeList);
    // One deadline covers the whole list and starts after the pause, so a list of ten lines has 15
    // seconds altogether, not 15 for each line.
    const auto deadline = transport::LineStream::deadlineAfter(kReplyLimit);
    std::vector<std::string> lines;
    while (true) {
        transport::Reply reply = m_stream->nextLine(deadline);
        // A timeout or an error line at any point abandons the list. entries stays untouched then,
        // since it is assigned only from a complete parse.
        if (!reply.received() || cr100::classifyReply(reply.text) == cr100::ReplyKind::Error) return kNoValidReply;
        lines.push_back(std::move(reply.text));
        // The number of lines is not known beforehand, so all lines so far are parsed again after
        // each new one until the parser accepts them as complete.
        if (auto parsed = cr100::parseUserList(lines, list)) {
            entries = std::move(*parsed);
            return kSuccess;
        }
    }
}

// A setting is confirmed by an "OK" reply.
int CCR100Calibrator::sendSetting(const std::string& line) {
    // Stricter than queryLine: a None reply counts as a failure here.
    const transport::Reply reply = requestLine(line);
    return reply.received() && cr100::classifyReply(reply.text) == cr100::ReplyKind::Ok ? kSuccess : kNoValidReply;
}

int CCR100Calibrator::GetDeviceNameInfo(std::string& name) {
    // The lock comes before the connection check, so InitCalibrator or UnInitCalibrator cannot
    // replace the stream between the check and the request. The operations below keep the same
    // order.
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    const std::optional<std::string> reply = queryLine(cr100::kDeviceName);
    if (!reply) return kNoValidReply;
    name = cr100::parseDeviceName(*reply);
    return kSuccess;
}

int CCR100Calibrator::GetCurrentMatrixInfo(int& matrix) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    const std::optional<std::string> reply = queryLine(cr100::currentSelectionCommand(cr100::UserList::Matrices));
    if (!reply) return kNoValidReply;
    // When no selection can be parsed from the reply, the caller's value stays and the call still
    // succeeds. A caller that must notice this has to preset matrix to a number that cannot occur.
    matrix = cr100::parseCurrentSelection(*reply, cr100::UserList::Matrices).value_or(matrix);
    return kSuccess;
}

int CCR100Calibrator::GetCurrentMatchInfo(int& match) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    const std::optional<std::string> reply = queryLine(cr100::currentSelectionCommand(cr100::UserList::Matches));
    if (!reply) return kNoValidReply;
    match = cr100::parseCurrentSelection(*reply, cr100::UserList::Matches).value_or(match);
    return kSuccess;
}

int CCR100Calibrator::GetUserCalibModeInfo(int& mode) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    const std::optional<std::string> reply = queryLine(cr100::kCurrentUserCalibMode);
    if (!reply) return kNoValidReply;
    // Here too an accepted reply without a readable mode leaves the caller's value as it was.
    mode = cr100::parseUserCalibMode(*reply).value_or(mode);
    return kSuccess;
}

int CCR100Calibrator::GetUserMatrixInfo(std::vector<CR100Matrix>& matrices) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    std::vector<cr100::ListEntry> entries;
    if (const int read = readUserList(cr100::UserList::Matrices, entries); read != kSuccess) return read;
    // The caller's vector is replaced only after a complete read; after a failure it keeps its
    // earlier contents.
    matrices = toEntries<CR100Matrix>(entries);
    return kSuccess;
}

int CCR100Calibrator::GetUserMatchInfo(std::vector<CR100Match>& matches) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    std::vector<cr100::ListEntry> entries;
    if (const int read = readUserList(cr100::UserList::Matches, entries); read != kSuccess) return read;
    matches = toEntries<CR100Match>(entries);
    return kSuccess;
}

int CCR100Calibrator::SetUserCalibModeInfo(int mode) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    // The mode is passed on without a range check here; kSuccess means that the instrument
    // answered OK.
    return sendSetting(cr100::userCalibModeLine(mode));
}

int CCR100Calibrator::SetUserMatrixInfo(int matrix) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    // Matrices and matches share one line builder, and the UserList argument alone decides which
    // list the number refers to.
    return sendSetting(cr100::userSelectionLine(cr100::UserList::Matrices, matrix));
}

int CCR100Calibrator::SetUserMatchInfo(int match) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    return sendSetting(cr100::userSelectionLine(cr100::UserList::Matches, match));
}
