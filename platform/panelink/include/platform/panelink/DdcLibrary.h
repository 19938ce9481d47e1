#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The few DDC/CI services the monitor-control SDK needs from a DDC/CI library
// (libddcutil on Linux), small enough for tests to stand in a fake.
namespace platform::panelink {

// How a DDC/CI library call ended.
enum class DdcResult {
    Ok,
    NoAnswer,        // nothing came back, or only null replies, or retries ran out
    Unsupported,     // the monitor says it does not implement the feature
    Garbage,         // a reply came back malformed (checksum, length, all zeros, bad data)
    AccessDenied,    // the bus could not be opened for lack of permission
    Busy,            // the display is in use by another thread or process
    InvalidRequest,  // the library refused the request's arguments
    TimedOut,        // the call did not end within its time limit
    LibraryMissing,  // the DDC/CI library is not installed
    Failed,          // anything else
};

// A short English phrase for logs and messages ("no answer", ...).
std::string_view describe(DdcResult result);

// The monitor-control SDK's code for a DDC/CI outcome (PanelinkCodes.h): 0 for
// Ok, kPanelinkRefused for what the monitor or the request refused,
// kPanelinkPortAccessDenied for a bus without permission, and
// kPanelinkCommunicationError for every failure to talk to the monitor,
// malformed replies and calls that ran out of time included.
int panelinkCodeOf(DdcResult result);

inline constexpr std::size_t kEdidBaseBlockSize = 128;

// One display the library detected.
struct DdcDisplay {
    int busNumber = -1;  // N of /dev/i2c-N
    std::array<std::uint8_t, kEdidBaseBlockSize> edid{};  // the EDID base block it reports
    bool answersDdc = false;  // the library found DDC/CI working on it
};

// A register (VCP feature) as the monitor reports it.
struct VcpReading {
    std::uint16_t current = 0;
    std::uint16_t maximum = 0;
};

// Every call blocks until the monitor answered or the library gave up. An
// instance talks to at most one open display at a time and is used from one
// thread at a time.
class IDdcLibrary {
public:
    virtual ~IDdcLibrary() = default;

    // The displays connected now, those without working DDC/CI included.
    virtual DdcResult detect(std::vector<DdcDisplay>& displays) = 0;

    // Opens the display on /dev/i2c-<busNumber>, closing one opened before.
    virtual DdcResult open(int busNumber) = 0;
    virtual void close() = 0;

    // The monitor's capability string.
    virtual DdcResult capabilities(std::string& text) = 0;

    virtual DdcResult readRegister(std::uint8_t code, VcpReading& reading) = 0;
    virtual DdcResult writeRegister(std::uint8_t code, std::uint16_t value) = 0;

    // Table features (DDC/CI Table Read and Table Write).
    virtual DdcResult readTable(std::uint8_t code, std::vector<std::uint8_t>& bytes) = 0;
    virtual DdcResult writeTable(std::uint8_t code, std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace platform::panelink
