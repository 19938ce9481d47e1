/*
 * Makes a pseudo-terminal, keeps both of its sides open and moves bytes through the controller
 * side. The constructor unlocks the terminal, looks up its path and sets it raw. hangUp() closes
 * both sides and sets the descriptors to -1, which readFromDevice() and writeToDevice() test
 * before doing anything. A failing constructor also calls it, since no destructor runs for an
 * object that was never completed.
 */
#include "platform/testing/PseudoTerminalPair.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace platform::testing {

PseudoTerminalPair::PseudoTerminalPair() {
    m_controller = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The terminal side cannot be opened until it has been granted and unlocked, so this comes
    // before the open() below.
    if (m_controller < 0 || grantpt(m_controller) != 0 || unlockpt(m_controller) != 0) {
        hangUp();
        throw std::runtime_error("cannot create a pseudo-terminal");
    }
    std::array<char, 128> name{};
    if (ptsname_r(m_controller, name.data(), name.size()) != 0) {
        hangUp();
        throw std::runtime_error("cannot name the pseudo-terminal");
    }
    m_devicePath = name.data();
    m_terminal = ::open(m_devicePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios attributes{};
    if (m_terminal < 0 || tcgetattr(m_terminal, &attributes) != 0) {
        hangUp();
        throw std::runtime_error("cannot open the pseudo-terminal's device side");
    }
    // Raw mode turns off echo, line editing and line-end translation, so binary protocol bytes
    // pass unchanged and writes are not echoed back.
    cfmakeraw(&attributes);
    tcsetattr(m_terminal, TCSANOW, &attributes);
}

PseudoTerminalPair::~PseudoTerminalPair() {
    hangUp();
}

std::optional<std::string> PseudoTerminalPair::readFromDevice(std::chrono::milliseconds limit) {
    if (m_controller < 0) return std::nullopt;
    pollfd watched{m_controller, POLLIN, 0};
    const int ready = poll(&watched, 1, static_cast<int>(limit.count()));
    // A timeout, a failed poll or an event without data all count as nothing received; nullopt is
    // kept for a line dropped by hangUp().
    if (ready <= 0 || (watched.revents & POLLIN) == 0) return std::string();
    std::array<char, 4096> buffer{};
    const ssize_t count = ::read(m_controller, buffer.data(), buffer.size());
    if (count <= 0) return std::string();
    return std::string(buffer.data(), static_cast<std::size_t>(count));
}

bool PseudoTerminalPair::writeToDevice(std::string_view bytes) {
    if (m_controller < 0) return false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_controller, bytes.data(), bytes.size());
        // A signal may interrupt the write before any byte went out, so it is tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        // write() may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// May be called repeatedly and on a half-built object, because only descriptors that are open get
// closed.
void PseudoTerminalPair::hangUp() {
    if (m_terminal >= 0) ::close(m_terminal);
    if (m_controller >= 0) ::close(m_controller);
    m_terminal = -1;
    m_controller = -1;
}

}  // namespace platform::testing
