#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small text helpers for instruments' reply lines.
namespace metrova::devices::reply_text {

// Every piece between separators, empty ones included.
std::vector<std::string> split(std::string_view text, char separator);

std::string withoutLineEnds(std::string_view text);

// Removes every occurrence of `piece`, scanning left to right past each removal.
void removeAll(std::string& text, std::string_view piece);

bool contains(std::string_view text, std::string_view piece);

// The whole text as a finite decimal number; blanks around it are allowed.
std::optional<double> finiteNumber(std::string_view text);

// A non-empty text of decimal digits only, as an int that does not overflow.
std::optional<int> digitsNumber(std::string_view text);

}  // namespace metrova::devices::reply_text
