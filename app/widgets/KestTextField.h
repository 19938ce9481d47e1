#pragma once

#include <QFont>
#include <QLineEdit>
#include <QString>

#include "widgets/HoverTracker.h"

namespace app::widgets {

// The numeric entry field of the set-up screens: no frame, a transparent base,
// centred text and a white caret, over a face image per pointer state (normal,
// hover, pressed). A read-only field takes no selection (it reads as a label). The face lies under the text, so no face can hide the value.
// A text taller and wider than the field is drawn at 16, 15 or 12 points,
// worked out from the field's own font, size and text whenever one changes.
class KestTextField : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString normalImage READ normalImage WRITE setNormalImage)
    Q_PROPERTY(QString focusImage READ focusImage WRITE setFocusImage)
    Q_PROPERTY(QString pressedImage READ pressedImage WRITE setPressedImage)
    Q_PROPERTY(QString ID READ identifier WRITE setIdentifier)
public:
    explicit KestTextField(QWidget* parent = nullptr);
    // Its hover tracker stops before the widget base sends its last leave event.
    ~KestTextField() override;

    QString normalImage() const { return m_normalImage; }
    void setNormalImage(const QString& name);
    QString focusImage() const { return m_focusImage; }
    void setFocusImage(const QString& name);
    QString pressedImage() const { return m_pressedImage; }
    void setPressedImage(const QString& name);
    // Sets the faces "<base>_n", "_f" and "_p" of an image family.
    void setFaceFamily(const QString& baseName);

    // The identifier, which is also the field's object name.
    QString identifier() const { return objectName(); }
    void setIdentifier(const QString& identifier) { setObjectName(identifier); }

    HoverTracker& hover() { return *m_hover; }
    const HoverTracker& hover() const { return *m_hover; }
    void setHoverTracking(bool on) { m_hover->setHoverTracking(on); }
    bool hoverTracking() const { return m_hover->isHoverTracking(); }
    bool isMouseInTextField() const { return m_hover->isPointerInView(); }

    // The point size the text is shown at, and the face image of the current state.
    double textSize() const;
    QString currentFaceName() const;

protected:
    // Whether the hover face shows without the pressed state.
    virtual bool showsHoverFace() const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitText();

    HoverTracker* m_hover;
    QString m_normalImage;
    QString m_focusImage;
    QString m_pressedImage;
    QFont m_ownFont;
    bool m_isFittingText = false;
};

}  // namespace app::widgets
