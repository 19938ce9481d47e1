/*
 * Both setters hand their work to the GUI thread. The queued closure owns a copy of the key or
 * size and holds the label through a guarded pointer, so a label deleted before its turn is
 * skipped.
 */
#include "widgets/KestAttributedTextField.h"

#include <QPointer>

#include "widgets/GuiThread.h"
#include "widgets/Localiser.h"
#include "widgets/UIHelper.h"

namespace app::widgets {

KestAttributedTextField::KestAttributedTextField(QWidget* parent) : QLabel(parent) {}

void KestAttributedTextField::setLocalizationID(const QString& key) {
    queueOnGuiThread(this, [label = QPointer<KestAttributedTextField>(this), key] {
        if (label) label->setText(localizedString(key));
    });
}

void KestAttributedTextField::setTextFieldFontSize(float size) {
    queueOnGuiThread(this, [label = QPointer<KestAttributedTextField>(this), size] {
        if (label) label->setFont(UIHelper::getDesiredTypeFace(size, label->fontType()));
    });
}

}  // namespace app::widgets
