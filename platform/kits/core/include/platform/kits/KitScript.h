#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// The calls the kits were made, and the answers a test or the lab has set for
// the next ones: a status a kit operation answers instead of doing its work,
// values a kit hands out in place of its instrument's, texts and numbers that
// stand for the instrument's settings. Thread-safe; one script per process.
namespace platform::kits {

class KitScript {
public:
    // Each kit operation starts here: records "operation(arguments)" and answers
    // the status scripted for the operation's next call, if any.
    std::optional<int> enter(std::string_view operation, std::string_view arguments = {});

    // The next `times` calls of `operation` answer `status` (a call that answers
    // a truth value answers false; a K-10 measurement carries it as its error code).
    void failNext(std::string operation, int status, int times = 1);
    // Values handed out one per call under `key`, in order, before the kit's own.
    void queueValues(std::string key, std::vector<double> values);
    std::optional<double> nextValue(std::string_view key);
    // Settings that hold until changed or reset.
    void setText(std::string key, std::string text);
    std::optional<std::string> text(std::string_view key) const;
    void setNumber(std::string key, double value);
    std::optional<double> number(std::string_view key) const;

    // The calls recorded since the last reset (the newest kMaximumCalls).
    std::vector<std::string> calls() const;
    // The names of the recorded calls, without their arguments.
    std::vector<std::string> callNames() const;
    std::size_t countOf(std::string_view operation) const;

    void reset();

    static constexpr std::size_t kMaximumCalls = 10000;

private:
    struct Failure {
        int status = 0;
        int remaining = 0;
    };

    mutable std::mutex m_mutex;
    std::map<std::string, Failure, std::less<>> m_failures;
    std::map<std::string, std::deque<double>, std::less<>> m_values;
    std::map<std::string, std::string, std::less<>> m_texts;
    std::map<std::string, double, std::less<>> m_numbers;
    std::deque<std::string> m_calls;
};

KitScript& script();

// "a,b,c": a call's arguments as the script records them.
template <class... Values>
std::string arguments(const Values&... values) {
    std::ostringstream stream;
    const char* separator = "";
    ((stream << separator << values, separator = ","), ...);
    return stream.str();
}

// Resets the script when it leaves scope (tests).
class ScopedKitScript {
public:
    ScopedKitScript() { script().reset(); }
    ~ScopedKitScript() { script().reset(); }
    ScopedKitScript(const ScopedKitScript&) = delete;
    ScopedKitScript& operator=(const ScopedKitScript&) = delete;
};

}  // namespace platform::kits
