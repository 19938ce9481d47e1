/*
 * One thread, started by the constructor, does all the talking: serve() polls the line, cuts the
 * input at carriage returns, logs each command and has answer() write the reply from replyTo().
 * Commands are handled strictly one after another, so a delayed reply also holds back later ones,
 * a stop and a drop. Tests change settings from other threads, through atomics or under m_mutex.
 */
#include "lab/simulators/CA410Simulator.h"

#include <cstdio>
#include <string_view>

namespace lab::simulators {
namespace {

using namespace std::chrono_literals;

// Also bounds how long an idle serve() takes to notice a stop or a drop request.
constexpr auto kCA410PollPeriod = 10ms;
// Counts the leading "OK00" as field 0, so 44 fields follow it.
constexpr int kChannelDataFields = 45;

// The number after "MCH," or "TDR,", or -1.
int channelNumber(std::string_view command) {
    // Callers have checked the four-character prefix. Without a second comma the length is huge
    // and substr() stops at the end, so "MCH,07" and "TDR,07,1" both give 7.
    const std::string_view digits = command.substr(4, command.find(',', 4) - 4);
    // Two digits at most keep the result within 0 to 99, the valid indices of m_channels.
    if (digits.empty() || digits.size() > 2) return -1;
    int channel = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9') return -1;
        channel = channel * 10 + (digit - '0');
    }
    return channel;
}

}  // namespace

CA410Simulator::CA410Simulator(ReadingSource source)
    : m_source(std::move(source)), m_devicePath(m_pair.devicePath()) {
    for (std::size_t channel = 0; channel < m_channels.size(); ++channel) {
        char name[32];
        std::snprintf(name, sizeof name, "CH%02zu", channel);
        m_channels[channel] = {name, ""};
    }
    // Started last, since serve() reads the members set up above.
    m_thread = std::jthread([this](std::stop_token stop) { serve(stop); });
}

CA410Simulator::~CA410Simulator() {
    m_thread.request_stop();
    if (m_thread.joinable()) m_thread.join();
}

void CA410Simulator::setReplyDelay(const std::string& commandPrefix, std::chrono::milliseconds delay) {
    std::lock_guard lock(m_mutex);
    m_delays[commandPrefix] = delay;
}

void CA410Simulator::setChannelName(int channel, std::string name, std::string note) {
    std::lock_guard lock(m_mutex);
    // A channel outside 0 to 99 throws std::out_of_range; a negative one turns into a huge index
    // first.
    m_channels.at(static_cast<std::size_t>(channel)) = {std::move(name), std::move(note)};
}

void CA410Simulator::dropLine() {
    m_dropRequested = true;
    // The serving thread does the hang-up, and this waits about two seconds for it. If that thread
    // has already ended without a drop, the wait runs out.
    for (int wait = 0; wait < 200 && !m_dropped; ++wait) std::this_thread::sleep_for(kCA410PollPeriod);
}

std::vector<std::string> CA410Simulator::receivedCommands() const {
    std::lock_guard lock(m_mutex);
    return m_commands;
}

void CA410Simulator::serve(std::stop_token stop) {
    std::string pending;
    while (!stop.stop_requested()) {
        if (m_dropRequested) {
            m_pair.hangUp();
            m_dropped = true;
            return;
        }
        const auto bytes = m_pair.readFromDevice(kCA410PollPeriod);
        // No value ends the thread; an empty string only leads to the next poll.
        if (!bytes) return;
        pending += *bytes;
        // One read may hold several commands or part of one: "XYZ,1\rZR" answers the first and
        // keeps "ZR" for later.
        for (std::size_t end = pending.find('\r'); end != std::string::npos; end = pending.find('\r')) {
            const std::string command = pending.substr(0, end);
            pending.erase(0, end + 1);
            {
                std::lock_guard lock(m_mutex);
                m_commands.push_back(command);
            }
            answer(command);
        }
    }
}

void CA410Simulator::answer(const std::string& command) {
    switch (m_behaviour.load()) {
    case Behaviour::Silent:
        return;
    case Behaviour::Garbage:
        // The literal is split because "E" would otherwise be read as another hex digit of \xff.
        m_pair.writeToDevice("\x15#?\xff" "E@\r");
        return;
    case Behaviour::Answer:
        break;
    }
    std::chrono::milliseconds delay{0};
    {
        std::lock_guard lock(m_mutex);
        // The last match wins. A map sorts a prefix before its extensions, so the longest match
        // counts: with "M" and "MCH," both set, "MCH,1" gets the delay of "MCH,".
        for (const auto& [prefix, configured] : m_delays) {
            if (command.starts_with(prefix)) delay = configured;
        }
    }
    std::this_thread::sleep_for(delay);
    m_pair.writeToDevice(replyTo(command) + "\r");
}

std::string CA410Simulator::replyTo(const std::string& command) {
    if (command == "XYZ,1") {
        const XyzReading reading = m_source();
        char reply[128];
        std::snprintf(reply, sizeof reply, "OK00,P1 %.4f;%.4f;%.4f", reading.X, reading.Y, reading.Z);
        return reply;
    }
    if (command == "ZRC") {
        ++m_zeroCalibrations;
        return "OK00";
    }
    if (command.starts_with("MCH,")) {
        const int channel = channelNumber(command);
        if (channel < 0) return "ER10";
        m_selectedChannel = channel;
        return "OK00";
    }
    if (command == "STR,3") {
        std::lock_guard lock(m_mutex);
        // After "MCH,07" and with the default names this is "OK00,CH07".
        return "OK00," + m_channels[static_cast<std::size_t>(m_selectedChannel.load())].first;
    }
    if (command.starts_with("TDR,")) return channelDataReply(command);
    // These settings are acknowledged whatever their arguments, and nothing is stored.
    for (std::string_view known : {"COM,", "SCS,", "FSC,", "OPR,", "MMS,", "FMS,", "MDS,", "LUS,"}) {
        if (command.starts_with(known)) return "OK00";
    }
    return "ER00";
}

// Field 1 holds the channel's name, field 7 its note; the other fields are zero.
std::string CA410Simulator::channelDataReply(const std::string& command) const {
    const int channel = channelNumber(command);
    if (channel < 0) return "ER10";
    std::lock_guard lock(m_mutex);
    const auto& [name, note] = m_channels[static_cast<std::size_t>(channel)];
    std::string reply = "OK00";
    for (int field = 1; field < kChannelDataFields; ++field) {
        reply += ',';
        // An empty note goes out as one space, so the field is never empty.
        reply += field == 1 ? name : field == 7 ? (note.empty() ? std::string(" ") : note) : std::string("0");
    }
    return reply;
}

}  // namespace lab::simulators
