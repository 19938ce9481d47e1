#pragma once

#include <functional>
#include <string>
#include <string_view>

// Logging to the system log (syslog) and standard error.
namespace platform::log {

// syslog(3) priorities.
enum class Level : int { Error = 3, Warning = 4, Notice = 5, Info = 6, Debug = 7 };

// One line, as given.
void write(Level level, std::string_view message);

// printf-style line without a prefix (the engine's trace style).
void plain(const char* format, ...) __attribute__((format(printf, 1, 2)));

// printf-style line with the "%s [Line %d] " function-and-line prefix.
void located(const char* function, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Tagged message with a numeric level, e.g. tagged("PE:: ", 6, "...").
void tagged(std::string_view tag, int level, std::string_view message);

void setEchoToStandardError(bool enabled);

// Every line written goes to this observer as well (tests). An empty function removes it.
void setObserver(std::function<void(std::string_view)> observer);

// The system log is reached only when its socket answered a probe made once,
// on the first message; without one, lines go to standard error and the observer.
namespace testing {
// Probes `path` instead of the system's log socket, again on the next message.
void useSystemLogSocket(const std::string& path);
bool isSystemLogAvailable();
// How many times a socket was probed in this process.
int systemLogProbeCount();
}  // namespace testing

}  // namespace platform::log

#define LV_LOG(...) ::platform::log::located(__func__, __LINE__, __VA_ARGS__)
