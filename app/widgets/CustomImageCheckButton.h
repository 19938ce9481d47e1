#pragma once

#include <QColor>
#include <QString>

#include "widgets/PaintedButton.h"

namespace app::widgets {

// A two-state button: a box image at its left end, from one set of four
// images for the checked state and one for the unchecked state, and the title
// right of it. A release while the pointer is inside (hover set) posts the
// notification with the old state, toggles the state, then sends the action.
class CustomImageCheckButton : public PaintedButton {
    Q_OBJECT
    Q_PROPERTY(QString normalONImage READ normalOnImage WRITE setNormalOnImage)
    Q_PROPERTY(QString focusONImage READ focusOnImage WRITE setFocusOnImage)
    Q_PROPERTY(QString selectedONImage READ selectedOnImage WRITE setSelectedOnImage)
    Q_PROPERTY(QString disableONImage READ disableOnImage WRITE setDisableOnImage)
    Q_PROPERTY(QString normalOFFImage READ normalOffImage WRITE setNormalOffImage)
    Q_PROPERTY(QString focusOFFImage READ focusOffImage WRITE setFocusOffImage)
    Q_PROPERTY(QString selectedOFFImage READ selectedOffImage WRITE setSelectedOffImage)
    Q_PROPERTY(QString disableOFFImage READ disableOffImage WRITE setDisableOffImage)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(bool mbIsSelected READ mbIsSelected WRITE setMbIsSelected)
    Q_PROPERTY(bool mbIsTrackable READ mbIsTrackable WRITE setMbIsTrackable)
public:
    explicit CustomImageCheckButton(QWidget* parent = nullptr);

    QString normalOnImage() const { return m_onImages[0]; }
    void setNormalOnImage(const QString& name) { store(m_onImages[0], name); }
    QString focusOnImage() const { return m_onImages[1]; }
    void setFocusOnImage(const QString& name) { store(m_onImages[1], name); }
    QString selectedOnImage() const { return m_onImages[2]; }
    void setSelectedOnImage(const QString& name) { store(m_onImages[2], name); }
    QString disableOnImage() const { return m_onImages[3]; }
    void setDisableOnImage(const QString& name) { store(m_onImages[3], name); }
    QString normalOffImage() const { return m_offImages[0]; }
    void setNormalOffImage(const QString& name) { store(m_offImages[0], name); }
    QString focusOffImage() const { return m_offImages[1]; }
    void setFocusOffImage(const QString& name) { store(m_offImages[1], name); }
    QString selectedOffImage() const { return m_offImages[2]; }
    void setSelectedOffImage(const QString& name) { store(m_offImages[2], name); }
    QString disableOffImage() const { return m_offImages[3]; }
    void setDisableOffImage(const QString& name) { store(m_offImages[3], name); }
    // Sets the eight box images from two image families ("<base>_n", "_f", "_s", "_d").
    void setBoxFamilies(const QString& checkedBaseName, const QString& uncheckedBaseName);

    // The title colour, also when disabled.
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    // Enables or disables the button.
    void setIsEnabled(bool enabled);

    // Flipped by every press taken while enabled and tracking; not used for drawing.
    bool mbIsSelected() const { return m_mbIsSelected; }
    void setMbIsSelected(bool selected);
    bool mbIsTrackable() const { return m_mbIsTrackable; }
    void setMbIsTrackable(bool trackable) { m_mbIsTrackable = trackable; }

    // The title size the next paint uses for the current title and width.
    double titleSize() const;
    WidgetLook look() const { return currentLook(); }
    // The box image name of the current look and state.
    QString currentBoxName() const;

protected:
    std::string_view actionNotificationName() const override;
    WidgetLook currentLook() const override;
    void sendAction() override;
    void paintButton(QPainter& painter, WidgetLook look) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void store(QString& member, const QString& name);

    // normal, focus, selected (pressed), disabled
    QString m_onImages[4];
    QString m_offImages[4];
    QColor m_textColor{Qt::white};
    double m_cornerRadius = 0;
    bool m_mbIsSelected = false;
    bool m_mbIsTrackable = false;
};

}  // namespace app::widgets
