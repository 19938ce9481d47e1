#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lab/simulators/MeasurementSource.h"
#include "lab/simulators/PseudoTerminalDevice.h"

namespace lab::simulators {

// A CR-100 colorimeter on a pseudo-terminal, speaking its text protocol: CR LF
// terminated command lines in; reply lines "OK:0:<command>:<value>", "None",
// "Invalid" or "ER:<code>" out, each ending in CR LF. "M" measures from the
// source; "RM XYZ" reports that measurement; "RC Model" names the model, so it
// also stands for the other instruments of the series (the CR-250).
class CR100Simulator {
public:
    enum class Behaviour {
        Answer,   // answers as the instrument does
        Silent,   // reads every line and answers none
        Garbage,  // answers every line with bytes that are no reply
    };
    using ListEntries = std::vector<std::pair<int, std::string>>;

    explicit CR100Simulator(MeasurementSource source, std::string model = "CR-100");
    ~CR100Simulator();
    CR100Simulator(const CR100Simulator&) = delete;
    CR100Simulator& operator=(const CR100Simulator&) = delete;

    // The device the instrument code opens.
    const std::string& devicePath() const { return m_device.devicePath(); }

    void setBehaviour(Behaviour behaviour) { m_behaviour = behaviour; }
    // The next `count` measurements answer "Invalid".
    void answerInvalid(int count) { m_invalidAnswers = count; }
    // Measurements answer `errorLine` (for example ER:-305) instead of OK; empty for OK again.
    void answerMeasurementsWith(std::string errorLine);
    void setUserMatrices(ListEntries matrices);
    void setUserMatches(ListEntries matches);
    // List replies stop after their header and this many lines (-1: complete).
    void truncateListsAfter(int lines) { m_listLinesSent = lines; }

    // Unplugs the instrument: the line hangs up and the device disappears.
    void dropLine() { m_device.dropLine(); }

    std::vector<std::string> receivedCommands() const;  // without CR LF
    int measurementCount() const { return m_measurements; }
    int selectedMatrix() const { return m_selectedMatrix; }  // -1: none
    int selectedMatch() const { return m_selectedMatch; }
    int userCalibMode() const { return m_userCalibMode; }  // 0 none, 1 matrix, 2 match

private:
    void receive(std::string_view bytes);
    void answer(const std::string& command);
    std::vector<std::string> replyTo(const std::string& command);
    std::string measure();
    std::vector<std::string> listReply(const std::string& word, const ListEntries& entries) const;
    std::string select(const std::string& command, const std::string& word, const ListEntries& entries,
                       std::atomic<int>& selected);

    MeasurementSource m_source;
    const std::string m_model;
    std::atomic<Behaviour> m_behaviour{Behaviour::Answer};
    std::atomic<int> m_invalidAnswers{0};
    std::atomic<int> m_listLinesSent{-1};
    std::atomic<int> m_measurements{0};
    std::atomic<int> m_selectedMatrix{-1};
    std::atomic<int> m_selectedMatch{-1};
    std::atomic<int> m_userCalibMode{0};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_commands;
    std::string m_measurementError;
    ListEntries m_matrices;
    ListEntries m_matches;
    std::optional<Xyz> m_lastMeasurement;
    std::string m_pending;  // bytes of a command line not complete yet
    PseudoTerminalDevice m_device{[this](std::string_view bytes) { receive(bytes); }};
};

}  // namespace lab::simulators
