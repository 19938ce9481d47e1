#pragma once

#include <string>

#include "platform/panelink/DdcLibrary.h"

namespace platform::panelink {

namespace ddcutil {
struct Api;
}

// DDC/CI through libddcutil (Debian's libddcutil4), loaded on first use, so a
// program that never talks to a real monitor neither needs the library nor
// hears from it. Whatever libddcutil prints while it loads goes to the log;
// its own messages afterwards are silenced, and its retries are bounded:
// 3 tries of a write, 4 of a write and read, 3 of a multi-part transfer.
// Writes are not read back by the library (the maker's control registers
// read back other values than written).
//
// All instances share the library's one list of displays; each keeps its
// own open display. Detection looks for displays anew when no instance has
// one open.
class DdcutilLibrary final : public IDdcLibrary {
public:
    DdcutilLibrary();
    ~DdcutilLibrary() override;
    DdcutilLibrary(const DdcutilLibrary&) = delete;
    DdcutilLibrary& operator=(const DdcutilLibrary&) = delete;

    DdcResult detect(std::vector<DdcDisplay>& displays) override;
    DdcResult open(int busNumber) override;
    void close() override;
    DdcResult capabilities(std::string& text) override;
    DdcResult readRegister(std::uint8_t code, VcpReading& reading) override;
    DdcResult writeRegister(std::uint8_t code, std::uint16_t value) override;
    DdcResult readTable(std::uint8_t code, std::vector<std::uint8_t>& bytes) override;
    DdcResult writeTable(std::uint8_t code, std::span<const std::uint8_t> bytes) override;

    // Why libddcutil could not be loaded; empty when it was.
    static std::string loadError();

private:
    // The library when a display is open; otherwise nothing, and why in `unusable`.
    const ddcutil::Api* apiForOpenDisplay(DdcResult& unusable) const;

    void* m_handle = nullptr;  // DDCA_Display_Handle of the open display
};

// The outcome of a libddcutil status: 0, one of its own negative codes, or a
// negated error number.
DdcResult resultOfDdcutilStatus(int status);

}  // namespace platform::panelink
