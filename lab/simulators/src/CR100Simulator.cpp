/*
 * Input arrives in receive() on the device's thread, is split into lines, logged and passed to
 * answer(), which writes the lines that replyTo() returns. State carries over between commands:
 * "M" stores the reading that "RM XYZ" formats, and the "SM" commands set what the "RS" commands
 * report. m_mutex guards the log, the lists, the error line and the last reading; counters,
 * selections and switches are atomic, so tests can use them at any time.
 */
#include "lab/simulators/CR100Simulator.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <thread>

namespace lab::simulators {
namespace {

using namespace std::chrono_literals;

// Lines of a list reply go out one write each, a moment apart.
constexpr auto kPauseBetweenListLines = 2ms;

// The command must start with the prefix. All the rest has to be one decimal int: "3" and "-1"
// pass, while "", " 3", "3x" and an overflowing number give nothing.
std::optional<int> numberAfter(std::string_view command, std::string_view prefix) {
    const std::string_view digits = command.substr(prefix.size());
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

CR100Simulator::CR100Simulator(MeasurementSource source, std::string model)
    : m_source(std::move(source)), m_model(std::move(model)) {}

CR100Simulator::~CR100Simulator() = default;

void CR100Simulator::answerMeasurementsWith(std::string errorLine) {
    std::lock_guard lock(m_mutex);
    m_measurementError = std::move(errorLine);
}

void CR100Simulator::setUserMatrices(ListEntries matrices) {
    std::lock_guard lock(m_mutex);
    m_matrices = std::move(matrices);
}

void CR100Simulator::setUserMatches(ListEntries matches) {
    std::lock_guard lock(m_mutex);
    m_matches = std::move(matches);
}

std::vector<std::string> CR100Simulator::receivedCommands() const {
    std::lock_guard lock(m_mutex);
    return m_commands;
}

void CR100Simulator::receive(std::string_view bytes) {
    m_pending += bytes;
    // A line ends at the line feed, and the carriage return before it is optional. An incomplete
    // rest waits in m_pending; an empty line is logged too and gets "ER:-100".
    for (std::size_t end = m_pending.find('\n'); end != std::string::npos; end = m_pending.find('\n')) {
        std::string command = m_pending.substr(0, end);
        m_pending.erase(0, end + 1);
        if (!command.empty() && command.back() == '\r') command.pop_back();
        {
            std::lock_guard lock(m_mutex);
            m_commands.push_back(command);
        }
        answer(command);
    }
}

void CR100Simulator::answer(const std::string& command) {
    switch (m_behaviour.load()) {
    case Behaviour::Silent:
        return;
    case Behaviour::Garbage:
        m_device.write("\x15#?\xff" "E@\r\n");
        return;
    case Behaviour::Answer:
        break;
    }
    // The whole reply is built before the first write, so the mutex isn't held during the pauses
    // between lines.
    const std::vector<std::string> lines = replyTo(command);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        if (line > 0) std::this_thread::sleep_for(kPauseBetweenListLines);
        m_device.write(lines[line] + "\r\n");
    }
}

std::vector<std::string> CR100Simulator::replyTo(const std::string& command) {
    // Handled before the lock below, because measure() takes the mutex itself.
    if (command == "M") return {measure()};
    if (command == "RM XYZ") {
        std::lock_guard lock(m_mutex);
        // Empty before the first measurement and also after one that the source failed.
        if (!m_lastMeasurement) return {"ER:-300"};
        char reply[128];
        std::snprintf(reply, sizeof reply, "OK:0:RM XYZ:%.4f,%.4f,%.4f", m_lastMeasurement->X, m_lastMeasurement->Y,
                      m_lastMeasurement->Z);
        return {reply};
    }
    if (command == "RC Model") return {"OK:0:RC Model:" + m_model};
    // Held until the reply is complete: listReply() and select() work on references to the guarded
    // lists and don't lock by themselves.
    std::lock_guard lock(m_mutex);
    if (command == "RC Matrix") return listReply("Matrix", m_matrices);
    if (command == "RC Match") return listReply("Match", m_matches);
    if (command == "RS Matrix") {
        return {m_selectedMatrix < 0 ? "None" : "OK:0:RS Matrix:" + std::to_string(m_selectedMatrix.load())};
    }
    if (command == "RS Match") {
        return {m_selectedMatch < 0 ? "None" : "OK:0:RS Match:" + std::to_string(m_selectedMatch.load())};
    }
    if (command == "RS UserCalibMode") {
        static constexpr const char* kModes[] = {"None", "Matrix", "Match"};
        // The index stays within kModes because "SM UserCalibMode", the only place that sets it,
        // admits just 0 to 2.
        return {std::string("OK:0:RS UserCalibMode:") + kModes[m_userCalibMode]};
    }
    if (command.starts_with("SM UserCalibMode ")) {
        const auto mode = numberAfter(command, "SM UserCalibMode ");
        if (!mode || *mode < 0 || *mode > 2) return {"ER:-200"};
        m_userCalibMode = *mode;
        return {"OK:0:SM UserCalibMode:" + std::to_string(*mode)};
    }
    if (command.starts_with("SM Matrix ")) return {select(command, "Matrix", m_matrices, m_selectedMatrix)};
    if (command.starts_with("SM Match ")) return {select(command, "Match", m_matches, m_selectedMatch)};
    return {"ER:-100"};
}

// Measures from the source; "RM XYZ" then reports it.
std::string CR100Simulator::measure() {
    // Each "M" uses up one of these, ahead of a configured error line. Neither case calls the
    // source, counts as a measurement or touches the stored reading, so "RM XYZ" still reports the
    // earlier one.
    if (m_invalidAnswers > 0) {
        --m_invalidAnswers;
        return "Invalid";
    }
    {
        std::lock_guard lock(m_mutex);
        if (!m_measurementError.empty()) return m_measurementError;
    }
    // Called without the lock, so a slow source doesn't block the setters or receivedCommands().
    const std::optional<Xyz> reading = m_source();
    ++m_measurements;
    std::lock_guard lock(m_mutex);
    // A failed reading counts as a measurement and replaces the earlier one with nothing, so "RM
    // XYZ" answers "ER:-300" until a later one succeeds.
    m_lastMeasurement = reading;
    return reading ? "OK:0:M" : "Invalid";
}

std::vector<std::string> CR100Simulator::listReply(const std::string& word, const ListEntries& entries) const {
    if (entries.empty()) return {"None"};
    // The header gives the full count even when the list is cut below, so the host is told of more
    // lines than it gets.
    std::vector<std::string> lines{"OK:0:RC " + word + ":" + std::to_string(entries.size())};
    for (const auto& [index, name] : entries) lines.push_back(std::to_string(index) + "," + name);
    const int kept = m_listLinesSent;
    // For −1 this wraps round to 0, which would cut every line, hence the test of `kept` below.
    // With five entries and a limit of 2, three of the six lines remain.
    const std::size_t keptLines = static_cast<std::size_t>(kept) + 1;  // the header and `kept` entries
    if (kept >= 0 && keptLines < lines.size()) lines.resize(keptLines);
    return lines;
}

std::string CR100Simulator::select(const std::string& command, const std::string& word, const ListEntries& entries,
                                   std::atomic<int>& selected) {
    const auto number = numberAfter(command, "SM " + word + " ");
    if (!number) return "ER:-200";
    for (const auto& entry : entries) {
        // The number is compared with the entry's own index, not its place in the list: with
        // entries 1 and 4, "SM Matrix 4" selects 4, while "SM Matrix 2" gets "ER:-201" and leaves
        // the selection as it was.
        if (entry.first == *number) {
            selected = *number;
            return "OK:0:SM " + word + ":" + std::to_string(*number);
        }
    }
    return "ER:-201";
}

}  // namespace lab::simulators
