#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform::devices {

// Outcome of one read from a serial line.
struct SerialReadResult {
    enum class Status {
        Data,         // `byteCount` bytes were read
        Nothing,      // no byte arrived within the limit
        Failed,       // the read failed or the line hung up
        Interrupted,  // the line was closed or interrupted while waiting
    };
    Status status = Status::Nothing;
    std::size_t byteCount = 0;
};

// One serial port in raw 8N1 mode, held exclusively while open.
// Reads, writes and close may come from different threads: close wakes a
// reader that is waiting and waits until it has left before the descriptor goes.
class SerialLine {
public:
    SerialLine();
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Opens `path` read-write without making it the controlling terminal,
    // claims it exclusively, sets raw 8N1 at `baudRate` with a one-second read
    // limit, raises DTR and RTS. Modem-control requests that the device does not
    // know (a pseudo-terminal) are tolerated. Any other failing step closes
    // what was opened and answers false with the reason in `error`.
    bool open(const std::string& path, int baudRate, std::string* error = nullptr);

    // Restores the line settings found at open, gives up exclusive use, closes.
    void close();

    bool isOpen() const;

    // Writes every byte; false when the line is closed or the write fails.
    bool write(std::string_view bytes);

    // Waits at most `limit` (scaled by the platform clock) for bytes and reads
    // what is there, up to the buffer's size.
    SerialReadResult read(std::span<char> buffer, std::chrono::nanoseconds limit);

    // Drops bytes received but not yet read.
    void discardInput();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform::devices
