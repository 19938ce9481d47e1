#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/panelink/DdcLibrary.h"

namespace ddctest {

using platform::panelink::DdcDisplay;
using platform::panelink::DdcResult;
using platform::panelink::VcpReading;

// A display on `bus` whose EDID bytes all hold `mark`.
inline DdcDisplay displayOn(int bus, std::uint8_t mark, bool answersDdc = true) {
    DdcDisplay display;
    display.busNumber = bus;
    display.edid.fill(mark);
    display.answersDdc = answersDdc;
    return display;
}

// How the fake monitor meets the traffic after it was opened.
enum class Monitor {
    Answers,   // as scripted
    Refuses,   // reports every feature unsupported
    Silent,    // no reply at all
    Garbage,   // malformed replies: bad checksums, nonsense tables and capability strings
    Hangs,     // the call never returns until release()
};

// A DDC/CI library with one scripted monitor per bus. Thread-safe: the link
// calls it from its own thread while the test looks on.
class FakeDdcLibrary : public platform::panelink::IDdcLibrary {
public:
    DdcResult detect(std::vector<DdcDisplay>& found) override {
        const Monitor now = enter();
        std::lock_guard lock(mutex);
        ++detects;
        if (now == Monitor::Hangs) return DdcResult::NoAnswer;  // released
        found = displays;
        return detectResult;
    }
    DdcResult open(int busNumber) override {
        std::lock_guard lock(mutex);
        openedBuses.push_back(busNumber);
        if (openResult == DdcResult::Ok) opened = busNumber;
        return openResult;
    }
    void close() override {
        std::lock_guard lock(mutex);
        opened = -1;
    }
    DdcResult capabilities(std::string& text) override {
        const Monitor now = enter();
        std::lock_guard lock(mutex);
        ++calls;
        if (now == Monitor::Garbage) {
            text = "(prot(monitor)vcp(10 1";
            return DdcResult::Ok;
        }
        if (now != Monitor::Answers) return failureOf(now);
        text = capabilityString;
        return capabilityString.empty() ? DdcResult::Unsupported : DdcResult::Ok;
    }
    DdcResult readRegister(std::uint8_t code, VcpReading& reading) override {
        const Monitor now = enter();
        std::lock_guard lock(mutex);
        ++calls;
        ++registerReads[code];
        if (now != Monitor::Answers) return failureOf(now);
        if (auto script = scriptedReads.find(code); script != scriptedReads.end() && !script->second.empty()) {
            const auto [result, value] = script->second.front();
            script->second.erase(script->second.begin());
            if (result == DdcResult::Ok) reading = value;
            return result;
        }
        const auto value = registerValues().find(code);
        if (value == registerValues().end()) return DdcResult::Unsupported;
        reading = value->second;
        return DdcResult::Ok;
    }
    DdcResult writeRegister(std::uint8_t code, std::uint16_t value) override {
        const Monitor now = enter();
        std::lock_guard lock(mutex);
        ++calls;
        if (now != Monitor::Answers) return failureOf(now);
        auto known = registerValues().find(code);
        if (known == registerValues().end()) return DdcResult::Unsupported;
        known->second.current = value;
        writes.emplace_back(code, value);
        return DdcResult::Ok;
    }
    DdcResult readTable(std::uint8_t code, std::vector<std::uint8_t>& bytes) override {
        const Monitor now = enter();
        std::lock_guard lock(mutex);
        ++calls;
        if (now == Monitor::Garbage) {
            bytes = {0x7E, 0xFF};
            return DdcResult::Ok;
        }
        if (now != Monitor::Answers) return failureOf(now);
        if (!tableReply || lastRequest.empty()) return DdcResult::Unsupported;
        bytes = tableReply(code, lastRequest);
        return DdcResult::Ok;
    }
    DdcResult writeTable(std::uint8_t code, std::span<const std::uint8_t> bytes) override {
        const Monitor now = enter();
        std::lock_guard lock(mutex);
        ++calls;
        if (now != Monitor::Answers) return failureOf(now);
        if (!acceptsTables) return DdcResult::Unsupported;
        tableWrites.emplace_back(code, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        lastRequest.assign(bytes.begin(), bytes.end());
        return DdcResult::Ok;
    }

    // Lets a hanging call return (with a failure) and every later one too.
    void release() {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        wake.notify_all();
    }
    void setMonitor(Monitor value) {
        std::lock_guard lock(mutex);
        monitor = value;
    }
    int callCount() {
        std::lock_guard lock(mutex);
        return calls;
    }
    int hangingCalls() {
        std::lock_guard lock(mutex);
        return hanging;
    }

    std::mutex mutex;
    std::vector<DdcDisplay> displays;
    DdcResult detectResult = DdcResult::Ok;
    DdcResult openResult = DdcResult::Ok;
    std::string capabilityString;
    // Register values per bus; a code missing is unsupported.
    std::map<int, std::map<std::uint8_t, VcpReading>> registers;
    // Answers given, one per read, before the register values are used.
    std::map<std::uint8_t, std::vector<std::pair<DdcResult, VcpReading>>> scriptedReads;
    bool acceptsTables = true;
    // The reply to a table read, from the request written before it.
    std::function<std::vector<std::uint8_t>(std::uint8_t code, const std::vector<std::uint8_t>& request)>
        tableReply;

    int opened = -1;
    std::vector<int> openedBuses;
    int detects = 0;
    int calls = 0;
    std::map<std::uint8_t, int> registerReads;
    std::vector<std::pair<std::uint8_t, std::uint16_t>> writes;
    std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> tableWrites;
    std::vector<std::uint8_t> lastRequest;

private:
    static DdcResult failureOf(Monitor now) {
        switch (now) {
            case Monitor::Refuses: return DdcResult::Unsupported;
            case Monitor::Silent: return DdcResult::NoAnswer;
            case Monitor::Garbage: return DdcResult::Garbage;
            default: return DdcResult::NoAnswer;
        }
    }
    std::map<std::uint8_t, VcpReading>& registerValues() { return registers[opened]; }

    // The monitor's behaviour for this call; a hanging one waits for release().
    Monitor enter() {
        std::unique_lock lock(mutex);
        const Monitor now = monitor;
        if (now == Monitor::Hangs && !released) {
            ++hanging;
            wake.wait(lock, [&] { return released; });
        }
        return now;
    }

    std::condition_variable wake;
    Monitor monitor = Monitor::Answers;
    bool released = false;
    int hanging = 0;
};

}  // namespace ddctest
