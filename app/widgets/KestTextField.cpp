/*
 * Draws a line edit over a face image picked at each paint from the hover and pressed flags, and
 * fits the font to the field. m_ownFont holds the font given from outside and is the basis of
 * every fit, while font() holds the fitted result. Changes of text, size or font lead to
 * fitText(). Read-only fields take presses, moves, double clicks and context menus without passing
 * them to QLineEdit.
 */
#include "widgets/KestTextField.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "widgets/FontFitting.h"
#include "widgets/FontProvider.h"
#include "widgets/ImageStore.h"
#include "widgets/WidgetLook.h"

namespace app::widgets {
namespace {

// The size of a font, in pixels when it has one, else in points.
double fontSize(const QFont& font) {
    // QFont reports -1 for the unit its size was not set in, so the pixel size is tested first.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

}  // namespace

KestTextField::KestTextField(QWidget* parent)
    : QLineEdit(parent), m_hover(new HoverTracker(this, HoverTracker::OnLeave::ClearHoverAndPressed)),
      m_ownFont(font()) {
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    QPalette colours = palette();
    // QLineEdit paints after the face, and an opaque base would cover it.
    colours.setColor(QPalette::Base, Qt::transparent);
    // The caret is drawn in the text colour.
    colours.setColor(QPalette::Text, Qt::white);
    setPalette(colours);
    connect(this, &QLineEdit::textChanged, this, &KestTextField::fitText);
}

KestTextField::~KestTextField() { m_hover->stopFollowing(); }

void KestTextField::setNormalImage(const QString& name) {
    m_normalImage = name;
    update();
}

void KestTextField::setFocusImage(const QString& name) {
    m_focusImage = name;
    update();
}

void KestTextField::setPressedImage(const QString& name) {
    m_pressedImage = name;
    update();
}

void KestTextField::setFaceFamily(const QString& baseName) {
    m_normalImage = faceImageName(baseName, WidgetLook::Normal);
    m_focusImage = faceImageName(baseName, WidgetLook::Hover);
    m_pressedImage = faceImageName(baseName, WidgetLook::Pressed);
    update();
}

double KestTextField::textSize() const {
    // Measured in the field's own font, not the fitted one; otherwise an already shrunk text would
    // be judged by its shrunk size.
    const QFontMetricsF metrics(m_ownFont);
    return textFieldTextSize(fontSize(m_ownFont), metrics.horizontalAdvance(text()), metrics.height(), width(), height());
}

QString KestTextField::currentFaceName() const {
    const bool isHovered = m_hover->isHoverTracking() && m_hover->isPointerInView();
    // Pressed goes before hover and is tested without showsHoverFace(), so an override of that
    // changes the hover face only.
    if (isHovered && m_hover->isPressed()) return m_pressedImage;
    if (showsHoverFace()) return m_focusImage;
    return m_normalImage;
}

bool KestTextField::showsHoverFace() const {
    return m_hover->isHoverTracking() && m_hover->isPointerInView();
}

void KestTextField::paintEvent(QPaintEvent* event) {
    const QString faceName = currentFaceName();
    if (!faceName.isEmpty()) {
        const QPixmap face = ImageStore::shared().pixmap(faceName);
        // This painter must end with its block, because QLineEdit::paintEvent() opens its own and
        // a widget can have only one active at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!face.isNull()) painter.drawPixmap(QRectF(rect()), face, QRectF(face.rect()));
    }
    QLineEdit::paintEvent(event);
}

// A field that takes no typing takes no selection either: it reads as the
// label it is, without a selection highlight.
void KestTextField::mousePressEvent(QMouseEvent* event) {
    if (isReadOnly()) {
        deselect();
        event->accept();
    } else {
        QLineEdit::mousePressEvent(event);
    }
    if (m_hover->isPointerInView()) m_hover->setPressed(true);
}

void KestTextField::mouseMoveEvent(QMouseEvent* event) {
    // QLineEdit would extend a selection on a drag even when read-only; a double click, which
    // selects a word, is stopped below for the same reason.
    if (isReadOnly()) return event->accept();
    QLineEdit::mouseMoveEvent(event);
}

void KestTextField::mouseDoubleClickEvent(QMouseEvent* event) {
    if (isReadOnly()) return event->accept();
    QLineEdit::mouseDoubleClickEvent(event);
}

void KestTextField::contextMenuEvent(QContextMenuEvent* event) {
    if (isReadOnly()) return event->accept();
    QLineEdit::contextMenuEvent(event);
}

// Editing takes the release of an editable field, so its pressed face stays
// until the pointer leaves; a read-only field clears it on release.
void KestTextField::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (isReadOnly() && m_hover->isPointerInView() && isEnabled()) m_hover->setPressed(false);
}

void KestTextField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    fitText();
}

void KestTextField::changeEvent(QEvent* event) {
    // The setFont() in fitText() raises this event too. Without the flag the fitted size would be
    // stored as the field's own, and the text could not grow back.
    if (event->type() == QEvent::FontChange && !m_isFittingText) {
        m_ownFont = font();
        fitText();
    }
    QLineEdit::changeEvent(event);
}

void KestTextField::fitText() {
    QFont fitted = m_ownFont;
    const double size = textSize();
    // When the sizes are equal the copy stays untouched, which restores the own font after an
    // earlier shrink.
    if (size != fontSize(m_ownFont)) fitted.setPixelSize(pixelSizeForPoints(size));
    if (fitted == font()) return;
    m_isFittingText = true;
    setFont(fitted);
    m_isFittingText = false;
}

}  // namespace app::widgets
