#pragma once

#include <QString>

#include "widgets/Localiser.h"

namespace app::report {

// The report's text of a localisation key.
inline QString reportText(const char* key) {
    return widgets::localizedString(QString::fromLatin1(key));
}

// A measured value as the report's tables print it, with three decimals.
inline QString valueText(double number) {
    return QString::asprintf("%0.3f", number);
}

}  // namespace app::report
