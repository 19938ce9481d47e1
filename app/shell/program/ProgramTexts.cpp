/*
 * Registers a captureless callback that turns a UTF-8 key into a QString for the widget library's
 * lookup.
 */
#include "shell/program/ProgramTexts.h"

#include <QString>

#include "engine/values/LocalizedText.h"
#include "widgets/Localiser.h"

namespace app::program {

void installProgramTexts() {
    app::values::setLocalizedTextLookup(
        [](const char* key) { return app::widgets::localizedString(QString::fromUtf8(key)); });
}

}  // namespace app::program
