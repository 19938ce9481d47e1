/*
 * Moves SIGTERM and SIGINT out of signal context and into the Qt event loop. The handler writes to
 * a pipe whose write end sits in a file-level variable, since a plain signal handler receives no
 * object pointer. A QSocketNotifier on the read end then calls onSignal on the object's thread,
 * which empties the pipe and asks the application to quit.
 */
#include "shell/program/QuitOnSignals.h"

#include <cerrno>
#include <csignal>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/Logger.h"

namespace app::program {
namespace {

volatile std::sig_atomic_t s_writeEnd = -1;

void onTerminationSignal(int signalNumber) {
    // write() may change errno, and the interrupted code may be about to read it.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    if (s_writeEnd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(s_writeEnd, &byte, 1);
    }
    errno = savedErrno;
}

constexpr int kHandledSignals[] = {SIGTERM, SIGINT};

// The handlers in place before ours, put back when the object goes.
struct sigaction s_previous[std::size(kHandledSignals)];

bool installHandlers() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
        if (::sigaction(kHandledSignals[i], &action, &s_previous[i]) != 0) return false;
    }
    return true;
}

void restoreHandlers() {
    for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) ::sigaction(kHandledSignals[i], &s_previous[i], nullptr);
}

}  // namespace

QuitOnSignals::QuitOnSignals() {
    int ends[2] = {-1, -1};
    // Non-blocking on both ends: a full pipe cannot hang the handler, and the drain loop in
    // onSignal ends once the pipe is empty.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        LV_LOG("No pipe for the termination signals: %d", errno);
        return;
    }
    m_readEnd = ends[0];
    s_writeEnd = ends[1];
    if (!installHandlers()) {
        LV_LOG("The termination signals cannot be handled: %d", errno);
        restoreHandlers();
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &QuitOnSignals::onSignal);
}

QuitOnSignals::~QuitOnSignals() {
    if (m_notifier) restoreHandlers();
    m_notifier.reset();
    const int writeEnd = s_writeEnd;
    // Cleared before the close, so a handler that still runs skips the write.
    s_writeEnd = -1;
    if (writeEnd >= 0) ::close(writeEnd);
    if (m_readEnd >= 0) ::close(m_readEnd);
}

void QuitOnSignals::onSignal() {
    char bytes[16];
    while (::read(m_readEnd, bytes, sizeof bytes) > 0) {
    }
    platform::log::plain("Lumivane: termination requested");
    QCoreApplication::quit();
}

}  // namespace app::program
