/*
 * Drives one serial port through termios, with the waits done by ppoll on a non-blocking
 * descriptor. read(), write() and discardInput() hold the mutex shared, so a reader and a writer
 * can work at once; open() and close() hold it exclusively and so never change the descriptor
 * under them. An eventfd watched beside the port lets close() cut short a wait that would
 * otherwise keep the lock until its limit. The settings found at open are saved in State and put
 * back when the line is closed.
 */
#include "platform/devices/SerialLine.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <shared_mutex>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/Clock.h"

namespace platform::devices {
namespace {

constexpr std::chrono::seconds kWriteLimit{1};

bool speedFor(int baudRate, speed_t& speed) {
    switch (baudRate) {
    case 9600: speed = B9600; return true;
    case 19200: speed = B19200; return true;
    case 38400: speed = B38400; return true;
    case 57600: speed = B57600; return true;
    case 115200: speed = B115200; return true;
    default: return false;
    }
}

// A pseudo-terminal answers modem-control requests with ENOTTY (some drivers
// with EINVAL); the line works without them.
bool modemControlAccepted(int result) {
    return result == 0 || errno == ENOTTY || errno == EINVAL;
}

timespec toTimespec(std::chrono::nanoseconds duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    timespec value{};
    value.tv_sec = static_cast<time_t>(seconds.count());
    // ppoll wants the nanoseconds below one second: 1.5 s becomes 1 second and 500000000
    // nanoseconds.
    value.tv_nsec = static_cast<long>((duration - seconds).count());
    return value;
}

std::string describe(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

}  // namespace

struct SerialLine::State {
    std::shared_mutex mutex;  // shared: read, write; exclusive: open, close
    int descriptor = -1;
    // Stays open from construction to destruction, across any number of opens; -1 when eventfd()
    // failed, and then waits watch the port alone.
    int wakeDescriptor = -1;
    termios savedAttributes{};
    std::atomic<bool> isOpen{false};

    // Waits for `events` on the line or a wake from close(). 1: ready, 0: limit, -1: error, -2: woken.
    int waitFor(short events, std::chrono::nanoseconds limit, short& returnedEvents) const {
        pollfd watched[2] = {{descriptor, events, 0}, {wakeDescriptor, POLLIN, 0}};
        const timespec timeout = toTimespec(Clock::scaledReplyWait(limit));
        const int result = ppoll(watched, wakeDescriptor >= 0 ? 2 : 1, &timeout, nullptr);
        // A signal counts as an expired limit, so the wait may end early.
        if (result < 0) return errno == EINTR ? 0 : -1;
        if (result == 0) return 0;
        // The wake is tested before the port, so a pending close wins over data that is ready.
        if (wakeDescriptor >= 0 && (watched[1].revents & POLLIN) != 0) return -2;
        returnedEvents = watched[0].revents;
        return 1;
    }

    void closeDescriptor() {
        // Settings and exclusive mode belong to the terminal rather than to the descriptor, so
        // both are undone while the descriptor is still valid.
        tcsetattr(descriptor, TCSANOW, &savedAttributes);
        ioctl(descriptor, TIOCNXCL);
        ::close(descriptor);
        descriptor = -1;
        isOpen = false;
    }
};

SerialLine::SerialLine() : m_state(std::make_unique<State>()) {
    // Non-blocking, so that the read in close() returns at once when another close() has already
    // drained the counter.
    m_state->wakeDescriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

SerialLine::~SerialLine() {
    close();
    if (m_state->wakeDescriptor >= 0) ::close(m_state->wakeDescriptor);
}

bool SerialLine::open(const std::string& path, int baudRate, std::string* error) {
    std::unique_lock lock(m_state->mutex);
    auto fail = [&](std::string reason) {
        if (m_state->descriptor >= 0) {
            ioctl(m_state->descriptor, TIOCNXCL);
            ::close(m_state->descriptor);
            m_state->descriptor = -1;
        }
        if (error) *error = std::move(reason);
        return false;
    };
    if (m_state->descriptor >= 0) return fail("the line is already open");
    speed_t speed{};
    if (!speedFor(baudRate, speed)) return fail("unsupported line speed " + std::to_string(baudRate));

    // Stays non-blocking: every read and write waits through ppoll with a limit.
    m_state->descriptor = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_state->descriptor < 0) return fail(describe("open"));
    if (ioctl(m_state->descriptor, TIOCEXCL) != 0) return fail(describe("TIOCEXCL"));
    if (tcgetattr(m_state->descriptor, &m_state->savedAttributes) != 0) return fail(describe("tcgetattr"));

    termios attributes = m_state->savedAttributes;
    cfmakeraw(&attributes);
    attributes.c_cc[VMIN] = 0;
    attributes.c_cc[VTIME] = 10;
    // cfmakeraw() does not touch the stop bits, so a CSTOPB left by an earlier user has to be
    // cleared here.
    attributes.c_cflag &= ~static_cast<tcflag_t>(PARENB | CSTOPB | CSIZE);
    attributes.c_cflag |= CS8 | CREAD;
    if (cfsetispeed(&attributes, speed) != 0 || cfsetospeed(&attributes, speed) != 0) {
        return fail(describe("cfsetspeed"));
    }
    if (tcsetattr(m_state->descriptor, TCSANOW, &attributes) != 0) return fail(describe("tcsetattr"));

    // Pulse DTR, then leave DTR and RTS asserted.
    int dataTerminalReady = TIOCM_DTR;
    int modemLines = TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_DSR;
    if (!modemControlAccepted(ioctl(m_state->descriptor, TIOCMBIS, &dataTerminalReady)) ||
        !modemControlAccepted(ioctl(m_state->descriptor, TIOCMBIC, &dataTerminalReady)) ||
        !modemControlAccepted(ioctl(m_state->descriptor, TIOCMSET, &modemLines))) {
        tcsetattr(m_state->descriptor, TCSANOW, &m_state->savedAttributes);
        return fail(describe("modem control"));
    }
    m_state->isOpen = true;
    return true;
}

void SerialLine::close() {
    // The wake comes before the lock: a waiting reader holds the mutex shared, so locking first
    // would block until its limit ran out.
    if (m_state->wakeDescriptor >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(m_state->wakeDescriptor, &one, sizeof one);
    }
    std::unique_lock lock(m_state->mutex);
    if (m_state->descriptor >= 0) m_state->closeDescriptor();
    // Drained under the exclusive lock, when no wait is running; a counter left above zero would
    // make each wait after the next open() end as interrupted.
    if (m_state->wakeDescriptor >= 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto drained = ::read(m_state->wakeDescriptor, &count, sizeof count);
    }
}

bool SerialLine::isOpen() const {
    return m_state->isOpen;
}

bool SerialLine::write(std::string_view bytes) {
    std::shared_lock lock(m_state->mutex);
    if (m_state->descriptor < 0) return false;
    // The port may take only part: with 10 bytes given and 4 accepted, the loop goes on with the
    // remaining 6.
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_state->descriptor, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno != EAGAIN) return false;
        short events = 0;
        // The limit applies to each stall, not to the whole text. A false result can follow a
        // partial write, and a close() during the wait ends here too.
        if (m_state->waitFor(POLLOUT, kWriteLimit, events) != 1 || (events & POLLOUT) == 0) return false;
    }
    return true;
}

SerialReadResult SerialLine::read(std::span<char> buffer, std::chrono::nanoseconds limit) {
    using Status = SerialReadResult::Status;
    std::shared_lock lock(m_state->mutex);
    if (m_state->descriptor < 0) return {Status::Interrupted, 0};
    short events = 0;
    const int ready = m_state->waitFor(POLLIN, limit, events);
    if (ready == -2) return {Status::Interrupted, 0};
    if (ready == 0) return {Status::Nothing, 0};
    if (ready < 0) return {Status::Failed, 0};
    if ((events & POLLIN) == 0) return {Status::Failed, 0};  // hang-up or error without data
    const ssize_t count = ::read(m_state->descriptor, buffer.data(), buffer.size());
    if (count > 0) return {Status::Data, static_cast<std::size_t>(count)};
    // Two readers may wake for the same bytes; one that finds them gone gets EAGAIN and reports
    // nothing rather than a failure.
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) return {Status::Nothing, 0};
    return {Status::Failed, 0};  // end of file after a hang-up, or a read error
}

void SerialLine::discardInput() {
    std::shared_lock lock(m_state->mutex);
    if (m_state->descriptor >= 0) tcflush(m_state->descriptor, TCIFLUSH);
}

}  // namespace platform::devices
