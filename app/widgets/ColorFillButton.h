#pragma once

#include <QColor>
#include <QString>

#include "widgets/ButtonLooks.h"
#include "widgets/PaintedButton.h"

class QFont;

namespace app::widgets {

// Base of the text push and tab buttons: a button filled with one colour per
// look, its title in the look's text colour. Layouts set every key as a property.
class ColorFillButton : public PaintedButton {
    Q_OBJECT
    Q_PROPERTY(QColor normalColor READ normalColor WRITE setNormalColor)
    Q_PROPERTY(QColor selectedColor READ selectedColor WRITE setSelectedColor)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(QColor focusTextColor READ focusTextColor WRITE setFocusTextColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor disableColor READ disableColor WRITE setDisableColor)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected)
    Q_PROPERTY(quint64 offsetY READ offsetY WRITE setOffsetY)
    Q_PROPERTY(bool allowDoubleClick READ allowsDoubleClick WRITE setAllowDoubleClick)
    Q_PROPERTY(QString xibLocKey READ xibLocKey WRITE setXibLocKey)
    Q_PROPERTY(bool mbIsEnabled READ mbIsEnabled WRITE setMbIsEnabled)
    Q_PROPERTY(bool mbIsSelected READ mbIsSelected WRITE setMbIsSelected)
public:
    ColorFillButton(QWidget* parent, HoverTracker::OnLeave onLeave);

    QColor normalColor() const { return m_normalColor; }
    void setNormalColor(const QColor& color) { store(m_normalColor, color); }
    QColor selectedColor() const { return m_selectedColor; }
    void setSelectedColor(const QColor& color) { store(m_selectedColor, color); }
    QColor focusColor() const { return m_focusColor; }
    void setFocusColor(const QColor& color) { store(m_focusColor, color); }
    QColor focusTextColor() const { return m_focusTextColor; }
    void setFocusTextColor(const QColor& color) { store(m_focusTextColor, color); }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { store(m_textColor, color); }
    QColor disableColor() const { return m_disableColor; }
    void setDisableColor(const QColor& color) { store(m_disableColor, color); }

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    quint64 offsetY() const { return m_offsetY; }
    void setOffsetY(quint64 offset);
    // Points subtracted from the vertical position of title and icon.
    double verticalOffset() const { return static_cast<double>(m_offsetY); }
    bool allowsDoubleClick() const { return m_allowsDoubleClick; }
    void setAllowDoubleClick(bool allows) { m_allowsDoubleClick = allows; }

    // The title becomes the text of the localisation key (the key itself without one).
    QString xibLocKey() const { return m_xibLocKey; }
    void setXibLocKey(const QString& key);

    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    // Stores the flag and enables or disables the button.
    bool mbIsEnabled() const { return m_mbIsEnabled; }
    void setMbIsEnabled(bool enabled);
    bool mbIsSelected() const { return m_mbIsSelected; }
    void setMbIsSelected(bool selected) { m_mbIsSelected = selected; }

    // Clears hover and pressed.
    void resetButtonState() { hover().clearPointerFlags(); }
    void setMousePointerInView(bool inView) { hover().setPointerInView(inView); }

protected:
    ButtonLookFlags lookFlags() const;
    // Fill and title colour of a look.
    virtual QColor fillColor(WidgetLook look) const;
    virtual QColor titleColor(WidgetLook look) const;

    // Fills the button in the look's colour, clipped to the rounded corners,
    // leaving the painter clipped for the content.
    void paintFill(QPainter& painter, WidgetLook look) const;
    // The button's face at `points`.
    QFont titleFont(double points) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void store(QColor& member, const QColor& color);

    QColor m_normalColor;
    QColor m_selectedColor;
    QColor m_focusColor;
    QColor m_focusTextColor{Qt::white};
    QColor m_textColor{Qt::white};
    QColor m_disableColor;  // grey 0.5 from the theme
    double m_cornerRadius = 0;
    quint64 m_offsetY = 0;
    bool m_allowsDoubleClick = false;
    QString m_xibLocKey;
    bool m_isSelected = false;
    bool m_mbIsEnabled = false;
    bool m_mbIsSelected = false;
};

}  // namespace app::widgets
