/*
 * Builds and drives two flat buttons that act as one radio choice. The stored states and the shown
 * images are set by separate calls and neither updates the other, so a caller changing the choice
 * has to make both. Clicks change nothing here; they only pass the button's tag to the callback.
 */
#include "screen/RadioPair.h"

#include <QPushButton>

#include "screen/RadioImages.h"
#include "widgets/UIHelper.h"

namespace app::settings::screen {
namespace {

QPushButton* makeButton(QWidget* parent, const QString& name, int tag) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setProperty("tag", tag);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(16, 16));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; text-align: left; }"));
    return button;
}

}  // namespace

RadioPair::RadioPair(QWidget* parent, const QString& name)
    : m_first(makeButton(parent, name + QStringLiteral("On"), 1)),
      m_second(makeButton(parent, name + QStringLiteral("Off"), 0)) {
    // Gives both buttons an icon from the start: the second shows the chosen image, while both
    // states are still off.
    setImages(false);
}

// The states are kept twice, in the members that state() reads and as a property on each button,
// so they must be changed together here.
void RadioPair::setStates(bool firstOn, bool secondOn) {
    m_firstState = firstOn;
    m_secondState = secondOn;
    m_first->setProperty("state", firstOn);
    m_second->setProperty("state", secondOn);
}

void RadioPair::setImages(bool firstChosen) {
    m_firstChosenImage = firstChosen;
    m_first->setIcon(radioImage(firstChosen ? kRadioOn : kRadioOff));
    m_second->setIcon(radioImage(firstChosen ? kRadioOff : kRadioOn));
}

QString RadioPair::image(int tag) const {
    // The button shows the chosen image when "is it the first" and "is the first chosen" agree:
    // tag 0 with false gives "Radio_on".
    return (tag == 1) == m_firstChosenImage ? kRadioOn : kRadioOff;
}

void RadioPair::setTitles(const QString& first, const QString& second) {
    const QFont font = widgets::UIHelper::getDesiredTypeFace(13, 0);
    const QColor colour = widgets::UIHelper::colorWithHexColorString(QStringLiteral("D7DDDE"));
    for (auto [button, title] : {std::pair{m_first, first}, std::pair{m_second, second}}) {
        button->setText(QStringLiteral(" ") + title);
        button->setFont(font);
        // Setting a style sheet replaces the earlier one, so the base rules are repeated along
        // with the colour.
        button->setStyleSheet(
            QStringLiteral("QPushButton { border: none; background: transparent; text-align: left; color: %1; }")
                .arg(colour.name()));
    }
}

void RadioPair::setVisible(bool visible) {
    m_first->setVisible(visible);
    m_second->setVisible(visible);
}

void RadioPair::onClick(std::function<void(int tag)> clicked) {
    for (QPushButton* button : {m_first, m_second}) {
        // Each call adds a connection and earlier callbacks stay. The button is also the context
        // object, so the connection ends with it.
        QObject::connect(button, &QPushButton::clicked, button,
                         [button, clicked] { clicked(button->property("tag").toInt()); });
    }
}

}  // namespace app::settings::screen
