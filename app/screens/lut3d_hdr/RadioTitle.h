#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QWidget>

namespace app::lut3d_hdr {

// A radio button of the 3D LUT and HDR tabs drawn as its title: the image
// "Radio_on" or "Radio_off" of the widgets' store at the left, then the title
// in (215, 221, 222), left-aligned or centred in the room right of the image.
// A left-button release over an enabled radio calls its action. A disabled
// radio keeps its look.
class RadioTitle final : public QWidget {
public:
    static const QColor kTitleColour;

    explicit RadioTitle(const QString& name, QWidget* parent = nullptr,
                        Qt::Alignment titleAlignment = Qt::AlignLeft);

    // The button's state and title; the image follows the state unless
    // `imageOn` gives it on its own.
    void setState(bool chosen, const QString& title, std::optional<bool> imageOn = std::nullopt);
    bool isChosen() const { return m_chosen; }
    QString imageName() const;
    const QString& title() const { return m_title; }
    Qt::Alignment titleAlignment() const { return m_titleAlignment; }

    // What a click does.
    void setAction(std::function<void()> action) { m_action = std::move(action); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_chosen = false;
    bool m_imageOn = false;
    QString m_title;
    Qt::Alignment m_titleAlignment;
    std::function<void()> m_action;
};

}  // namespace app::lut3d_hdr
