#pragma once

#include <functional>

#include <QString>

class QPushButton;
class QWidget;

namespace app::settings::screen {

// Two plain buttons for one choice: the first carries tag 1, the second tag 0.
// Each keeps a state (on or off) and shows an image ("Radio_on" or
// "Radio_off"); the screen sets both, as the two may differ.
class RadioPair {
public:
    RadioPair(QWidget* parent, const QString& name);

    QPushButton* first() const { return m_first; }
    QPushButton* second() const { return m_second; }
    QPushButton* button(int tag) const { return tag == 1 ? m_first : m_second; }

    void setStates(bool firstOn, bool secondOn);
    bool state(int tag) const { return tag == 1 ? m_firstState : m_secondState; }
    // The chosen image on the first button (true) or on the second.
    void setImages(bool firstChosen);
    // The image name a button shows.
    QString image(int tag) const;
    // Both titles in the radio style: 13-point regular face, colour D7DDDE.
    void setTitles(const QString& first, const QString& second);
    void setVisible(bool visible);

    // Called with the clicked button's tag.
    void onClick(std::function<void(int tag)> clicked);

private:
    QPushButton* m_first;
    QPushButton* m_second;
    bool m_firstState = false;
    bool m_secondState = false;
    bool m_firstChosenImage = false;
};

}  // namespace app::settings::screen
