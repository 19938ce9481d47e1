/*
 * Sends each message to up to three places in turn: the system log if its socket answered,
 * standard error if echo is on, and the observer if one is set. The public functions only build
 * the text and choose a priority; emit() does the delivery. The probe result, the echo switch and
 * the observer are shared by all threads, each behind an atomic or a mutex.
 */
#include "platform/Logger.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <paths.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

namespace platform::log {
namespace {

std::atomic<bool> echoToStandardError{true};
std::mutex observerMutex;
std::function<void(std::string_view)> observer;

// Where no system log listens, syslog(3) tries to connect again for every
// message; the socket is therefore probed once and skipped when it is absent.
enum SystemLogState : int { kUnknown, kAvailable, kAbsent };
std::mutex systemLogMutex;
std::string systemLogSocket = _PATH_LOG;
std::atomic<int> systemLogState{kUnknown};
std::atomic<int> systemLogProbes{0};

bool socketAnswers(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its terminating zero, so one that exactly fills the field is refused
    // as well.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // The same socket types syslog(3) tries, in its order.
    for (const int type : {SOCK_DGRAM, SOCK_STREAM}) {
        const int descriptor = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
        if (descriptor < 0) continue;
        const bool connected =
            ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(descriptor);
        if (connected) return true;
    }
    return false;
}

bool systemLogAvailable() {
    int state = systemLogState.load(std::memory_order_acquire);
    if (state == kUnknown) {
        std::lock_guard lock(systemLogMutex);
        // Looks again under the lock, because another thread may have probed while this one
        // waited. Later messages need only the atomic load above and take no lock.
        state = systemLogState.load(std::memory_order_relaxed);
        if (state == kUnknown) {
            state = socketAnswers(systemLogSocket) ? kAvailable : kAbsent;
            systemLogProbes.fetch_add(1, std::memory_order_relaxed);
            systemLogState.store(state, std::memory_order_release);
        }
    }
    return state == kAvailable;
}

// The caller's format rendered once (vasprintf sizes and fills in one pass).
std::string formatArguments(const char* format, va_list arguments) {
    char* rendered = nullptr;
    const int length = ::vasprintf(&rendered, format, arguments);
    // Failed rendering and an empty result both give an empty string; free accepts null.
    if (length <= 0 || rendered == nullptr) {
        std::free(rendered);
        return {};
    }
    std::string text(rendered, static_cast<std::size_t>(length));
    std::free(rendered);
    return text;
}

void emit(int priority, std::string_view message) {
    // Trailing newlines belong to the caller's format, not to the log record.
    while (!message.empty() && message.back() == '\n') {
        message.remove_suffix(1);
    }
    if (systemLogAvailable()) {
        // The view need not end in a zero, so its length is passed along. The fixed format also
        // keeps percent signs in the message from being read as conversions.
        syslog(priority, "%.*s", static_cast<int>(message.size()), message.data());
    }
    if (echoToStandardError.load(std::memory_order_relaxed)) {
        // Text and newline go out in one fwrite, so that lines from several threads do not mix
        // within the stream.
        std::string line(message);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    std::function<void(std::string_view)> current;
    {
        std::lock_guard lock(observerMutex);
        // The observer is copied and then called unlocked, so it may call setObserver without a
        // deadlock. One just replaced can still receive this message.
        current = observer;
    }
    if (current) {
        current(message);
    }
}

}  // namespace

void write(Level level, std::string_view message) {
    emit(static_cast<int>(level), message);
}

void plain(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = formatArguments(format, arguments);
    va_end(arguments);
    emit(LOG_INFO, text);
}

void located(const char* function, int line, const char* format, ...) {
    std::string text = function != nullptr ? function : "";
    text += " [Line " + std::to_string(line) + "] ";
    va_list arguments;
    va_start(arguments, format);
    text += formatArguments(format, arguments);
    va_end(arguments);
    emit(LOG_INFO, text);
}

void tagged(std::string_view tag, int level, std::string_view message) {
    // syslog priorities run from 0 to 7; a level outside them, such as 9, is logged as
    // information.
    const int priority = (level >= LOG_EMERG && level <= LOG_DEBUG) ? level : LOG_INFO;
    std::string text(tag);
    text += message;
    emit(priority, text);
}

void setEchoToStandardError(bool enabled) {
    echoToStandardError.store(enabled, std::memory_order_relaxed);
}

void setObserver(std::function<void(std::string_view)> newObserver) {
    std::lock_guard lock(observerMutex);
    observer = std::move(newObserver);
}

namespace testing {

void useSystemLogSocket(const std::string& path) {
    // Path and state change under the mutex the probe holds, so a probe in progress finishes first
    // and cannot store the old path's result afterwards.
    std::lock_guard lock(systemLogMutex);
    systemLogSocket = path;
    systemLogState.store(kUnknown, std::memory_order_release);
}

bool isSystemLogAvailable() { return systemLogAvailable(); }

int systemLogProbeCount() { return systemLogProbes.load(std::memory_order_relaxed); }

}  // namespace testing

}  // namespace platform::log
