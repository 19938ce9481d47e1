#pragma once

#include <QString>

#include "widgets/Localiser.h"

namespace result_test {

// The text of a localisation key.
inline QString localized(const char* key) { return app::widgets::localizedString(QString::fromLatin1(key)); }

}  // namespace result_test
