#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/PseudoTerminalPair.h"

namespace lab::simulators {

struct XyzReading {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// Where the simulated instrument's readings come from: the lab's virtual
// instrument, or a test's fixed values.
using ReadingSource = std::function<XyzReading()>;

// A CA-410 colour analyser on a pseudo-terminal, speaking its text protocol:
// CR-terminated command lines in, one CR-terminated reply per line out.
class CA410Simulator {
public:
    enum class Behaviour {
        Answer,   // answers as the instrument does
        Silent,   // reads every line and answers none
        Garbage,  // answers every line with bytes that are no valid reply
    };

    explicit CA410Simulator(ReadingSource source);
    ~CA410Simulator();
    CA410Simulator(const CA410Simulator&) = delete;
    CA410Simulator& operator=(const CA410Simulator&) = delete;

    // The device the instrument code opens.
    const std::string& devicePath() const { return m_devicePath; }

    void setBehaviour(Behaviour behaviour) { m_behaviour = behaviour; }
    // Holds back the reply to lines starting with `commandPrefix` (real time).
    void setReplyDelay(const std::string& commandPrefix, std::chrono::milliseconds delay);
    void setChannelName(int channel, std::string name, std::string note = {});

    // Unplugs the instrument: the line hangs up and the device disappears.
    void dropLine();

    std::vector<std::string> receivedCommands() const;  // without the carriage return
    int zeroCalibrationCount() const { return m_zeroCalibrations; }
    int selectedChannel() const { return m_selectedChannel; }

private:
    void serve(std::stop_token stop);
    void answer(const std::string& command);
    std::string replyTo(const std::string& command);
    std::string channelDataReply(const std::string& command) const;

    ReadingSource m_source;
    platform::testing::PseudoTerminalPair m_pair;
    std::string m_devicePath;
    std::atomic<Behaviour> m_behaviour{Behaviour::Answer};
    std::atomic<bool> m_dropRequested{false};
    std::atomic<bool> m_dropped{false};
    std::atomic<int> m_zeroCalibrations{0};
    std::atomic<int> m_selectedChannel{0};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_commands;
    std::map<std::string, std::chrono::milliseconds> m_delays;
    std::array<std::pair<std::string, std::string>, 100> m_channels;
    std::jthread m_thread;
};

}  // namespace lab::simulators
