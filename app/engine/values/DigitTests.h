#pragma once

#include <QString>

namespace app::values {

// Whether every character is a Unicode decimal digit; true for the empty text.
bool isNumeric(const QString& text);

// As isNumeric, but false for an absent (null) text.
bool isDecimalNumber(const QString& text);

}  // namespace app::values
