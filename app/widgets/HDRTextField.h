#pragma once

#include "widgets/KestTextField.h"

namespace app::widgets {

// The knee-point field of the HDR set-up screen: a KestTextField that shows its
// hover face while it is being edited and reports the pointer entering and
// leaving it, while hover tracking is on, whether or not it is enabled.
class HDRTextField : public KestTextField {
    Q_OBJECT
public:
    explicit HDRTextField(QWidget* parent = nullptr);

    // Clears the hover and pressed flags.
    void refreshBorder() { hover().clearPointerFlags(); }

Q_SIGNALS:
    void mouseEnteredTextField(const QString& identifier);
    void mouseExitedTextField(const QString& identifier);

protected:
    bool showsHoverFace() const override;
};

}  // namespace app::widgets
