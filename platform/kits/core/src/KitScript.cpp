/*
 * Keeps a log of kit calls beside the answers prepared for later ones, all under one mutex. A kit
 * operation passes through enter(), which logs the call and uses up one prepared failure if there
 * is one. Queued values are also used up as they are read, while texts and numbers stay until they
 * are replaced or reset.
 */
#include "platform/kits/KitScript.h"

#include <algorithm>
#include <utility>

namespace platform::kits {

std::optional<int> KitScript::enter(std::string_view operation, std::string_view arguments) {
    std::lock_guard lock(m_mutex);
    std::string call(operation);
    call += '(';
    call += arguments;
    call += ')';
    m_calls.push_back(std::move(call));
    if (m_calls.size() > kMaximumCalls) m_calls.pop_front();
    const auto found = m_failures.find(operation);
    // A used-up failure stays in the map with 0 remaining, so it has to count as none.
    if (found == m_failures.end() || found->second.remaining <= 0) return std::nullopt;
    --found->second.remaining;
    return found->second.status;
}

void KitScript::failNext(std::string operation, int status, int times) {
    std::lock_guard lock(m_mutex);
    // Replaces what was set before instead of adding to it: 3 failures followed by 1 leave 1. A
    // count of 0 cancels them.
    m_failures[std::move(operation)] = Failure{status, times};
}

void KitScript::queueValues(std::string key, std::vector<double> values) {
    std::lock_guard lock(m_mutex);
    auto& queue = m_values[std::move(key)];
    // Later values queue behind those not yet read.
    queue.insert(queue.end(), values.begin(), values.end());
}

std::optional<double> KitScript::nextValue(std::string_view key) {
    std::lock_guard lock(m_mutex);
    const auto found = m_values.find(key);
    if (found == m_values.end() || found->second.empty()) return std::nullopt;
    const double value = found->second.front();
    found->second.pop_front();
    return value;
}

void KitScript::setText(std::string key, std::string text) {
    std::lock_guard lock(m_mutex);
    m_texts[std::move(key)] = std::move(text);
}

std::optional<std::string> KitScript::text(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_texts.find(key);
    if (found == m_texts.end()) return std::nullopt;
    return found->second;
}

void KitScript::setNumber(std::string key, double value) {
    std::lock_guard lock(m_mutex);
    m_numbers[std::move(key)] = value;
}

std::optional<double> KitScript::number(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_numbers.find(key);
    if (found == m_numbers.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> KitScript::calls() const {
    std::lock_guard lock(m_mutex);
    return {m_calls.begin(), m_calls.end()};
}

std::vector<std::string> KitScript::callNames() const {
    // calls() takes the mutex itself, and it is not recursive, so it must not be held here.
    std::vector<std::string> names = calls();
    // enter() puts a '(' in every record, so the search finds one.
    for (std::string& name : names) name.erase(name.find('('));
    return names;
}

std::size_t KitScript::countOf(std::string_view operation) const {
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(std::count_if(m_calls.begin(), m_calls.end(), [&](const std::string& call) {
        // The '(' must follow at once, or counting "i1d3Measure" would also count
        // "i1d3MeasureAmbient()".
        return call.size() > operation.size() && call.compare(0, operation.size(), operation) == 0 &&
               call[operation.size()] == '(';
    }));
}

void KitScript::reset() {
    std::lock_guard lock(m_mutex);
    m_failures.clear();
    m_values.clear();
    m_texts.clear();
    m_numbers.clear();
    m_calls.clear();
}

KitScript& script() {
    static KitScript instance;
    return instance;
}

}  // namespace platform::kits
