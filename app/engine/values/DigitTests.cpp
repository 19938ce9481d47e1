#include "engine/values/DigitTests.h"

#include <QList>

namespace app::values {

bool isNumeric(const QString& text) {
    // Code points, so digits outside the basic plane count as one character.
    for (const uint codePoint : text.toUcs4()) {
        if (QChar::category(static_cast<char32_t>(codePoint)) != QChar::Number_DecimalDigit) return false;
    }
    return true;
}

bool isDecimalNumber(const QString& text) {
    return !text.isNull() && isNumeric(text);
}

}  // namespace app::values
