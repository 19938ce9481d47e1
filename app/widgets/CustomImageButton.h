#pragma once

#include <QColor>
#include <QString>

#include "widgets/PaintedButton.h"

namespace app::widgets {

// A push button whose whole face is an image per look (normal, hover, selected
// also while pressed, disabled), with its title drawn over it. A press dragged
// out keeps the pressed flag, so the selected face shows on the next hover
// until a release inside.
class CustomImageButton : public PaintedButton {
    Q_OBJECT
    Q_PROPERTY(QString normalImage READ normalImage WRITE setNormalImage)
    Q_PROPERTY(QString focusImage READ focusImage WRITE setFocusImage)
    Q_PROPERTY(QString selectedImage READ selectedImage WRITE setSelectedImage)
    Q_PROPERTY(QString disableImage READ disableImage WRITE setDisableImage)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(bool allowDoubleClick READ allowsDoubleClick WRITE setAllowDoubleClick)
    Q_PROPERTY(bool mbIsSelected READ mbIsSelected WRITE setMbIsSelected)
    Q_PROPERTY(bool mbIsEnabled READ mbIsEnabled WRITE setMbIsEnabled)
    Q_PROPERTY(bool mbIsTrackable READ mbIsTrackable WRITE setMbIsTrackable)
public:
    explicit CustomImageButton(QWidget* parent = nullptr);

    // Face images by name; none draws no face.
    QString normalImage() const { return m_normalImage; }
    void setNormalImage(const QString& name) { store(m_normalImage, name); }
    QString focusImage() const { return m_focusImage; }
    void setFocusImage(const QString& name) { store(m_focusImage, name); }
    QString selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QString& name) { store(m_selectedImage, name); }
    QString disableImage() const { return m_disableImage; }
    void setDisableImage(const QString& name) { store(m_disableImage, name); }
    // Sets the four faces "<base>_n", "_f", "_s" and "_d" of an image family.
    void setFaceFamily(const QString& baseName);

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    // Above 0 centres the title.
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    bool allowsDoubleClick() const { return m_allowsDoubleClick; }
    void setAllowDoubleClick(bool allows) { m_allowsDoubleClick = allows; }

    // The persistent selected look; no redraw.
    bool mbIsSelected() const { return m_mbIsSelected; }
    void setMbIsSelected(bool selected) { m_mbIsSelected = selected; }
    // Kept for the owner; the enabled state is the widget's own.
    bool mbIsEnabled() const { return m_mbIsEnabled; }
    void setMbIsEnabled(bool enabled) { m_mbIsEnabled = enabled; }
    bool mbIsTrackable() const { return m_mbIsTrackable; }
    void setMbIsTrackable(bool trackable) { m_mbIsTrackable = trackable; }

    WidgetLook look() const { return currentLook(); }
    // The face image name of the current look.
    QString currentFaceName() const;

protected:
    std::string_view actionNotificationName() const override;
    WidgetLook currentLook() const override;
    void paintButton(QPainter& painter, WidgetLook look) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void store(QString& member, const QString& name);

    QString m_normalImage;
    QString m_focusImage;
    QString m_selectedImage;
    QString m_disableImage;
    QColor m_textColor{Qt::white};
    double m_cornerRadius = 0;
    bool m_allowsDoubleClick = false;
    bool m_mbIsSelected = false;
    bool m_mbIsEnabled = false;
    bool m_mbIsTrackable = false;
};

}  // namespace app::widgets
