#pragma once

#include "widgets/ColorFillButton.h"

namespace app::widgets {

// The text push button: a colour fill per look, an optional icon per look and
// a title fitted to the button's width. Its disabled title is drawn undimmed,
// in its own dark grey.
class KestCustomButton : public ColorFillButton {
    Q_OBJECT
    Q_PROPERTY(QColor pressedColor READ pressedColor WRITE setPressedColor)
    Q_PROPERTY(bool isTab READ isTab WRITE setIsTab)
    Q_PROPERTY(QString nImage READ normalIconName WRITE setNormalIconName)
    Q_PROPERTY(QString fImage READ hoverIconName WRITE setHoverIconName)
    Q_PROPERTY(QString pImage READ pressedIconName WRITE setPressedIconName)
public:
    explicit KestCustomButton(QWidget* parent = nullptr);

    QColor pressedColor() const { return m_pressedColor; }
    void setPressedColor(const QColor& color);
    // The title from x = 10 and no icon.
    bool isTab() const { return m_isTab; }
    void setIsTab(bool isTab);

    // Icons by image name; none by default.
    QString normalIconName() const { return m_normalIconName; }
    void setNormalIconName(const QString& name);
    QString hoverIconName() const { return m_hoverIconName; }
    void setHoverIconName(const QString& name);
    QString pressedIconName() const { return m_pressedIconName; }
    void setPressedIconName(const QString& name);

    // The title size the next paint uses for the current title and width.
    double titleSize() const;
    WidgetLook look() const { return currentLook(); }

protected:
    std::string_view actionNotificationName() const override;
    WidgetLook currentLook() const override;
    QColor fillColor(WidgetLook look) const override;
    QColor titleColor(WidgetLook look) const override;
    void paintButton(QPainter& painter, WidgetLook look) override;

private:
    QString iconName(WidgetLook look) const;

    QColor m_pressedColor;
    bool m_isTab = false;
    QString m_normalIconName;
    QString m_hoverIconName;
    QString m_pressedIconName;
};

// The program's push-button look: the accent colours for the action a screen
// leads to (Start, Reserve), the plain face otherwise; light text, 4 px corners.
void applyPushButtonLook(KestCustomButton& button, bool accent);

}  // namespace app::widgets
