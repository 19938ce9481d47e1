#include "platform/Logger.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include <syslog.h>

namespace platform::log {
namespace {

std::atomic<bool> echoToStandardError{true};
std::mutex observerMutex;
std::function<void(std::string_view)> observer;

std::string formatArguments(const char* format, va_list arguments) {
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) {
        return {};
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

void emit(int priority, std::string_view message) {
    // Trailing newlines belong to the caller's format, not to the log record.
    while (!message.empty() && message.back() == '\n') {
        message.remove_suffix(1);
    }
    syslog(priority, "%.*s", static_cast<int>(message.size()), message.data());
    if (echoToStandardError.load(std::memory_order_relaxed)) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    }
    std::function<void(std::string_view)> current;
    {
        std::lock_guard lock(observerMutex);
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
    va_list arguments;
    va_start(arguments, format);
    const std::string text = formatArguments(format, arguments);
    va_end(arguments);
    char prefix[256];
    std::snprintf(prefix, sizeof prefix, "%s [Line %d] ", function, line);
    emit(LOG_INFO, std::string(prefix) + text);
}

void tagged(std::string_view tag, int level, std::string_view message) {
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

}  // namespace platform::log
