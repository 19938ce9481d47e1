#include "screens/instrument_prep/UserCalibrationPanel.h"

#include <QColor>

#include <QMenu>

#include "platform/Logger.h"
#include "widgets/CustomImageCheckButton.h"
#include "widgets/KestMenuItem.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/Localiser.h"

namespace app::prep {
namespace {

constexpr int kSuccess = 30;
constexpr int kRowHeight = 30;
constexpr int kRadioWidth = 150;
constexpr int kPopUpWidth = 250;

template <class Record>
void refill(widgets::KestPopUpButton& popUp, const std::vector<Record>& records, int current) {
    popUp.removeAllItems();
    popUp.insertSeparator(0);
    int shown = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        popUp.addItem(new widgets::KestMenuItem(QString::fromStdString(records[i].strName), popUp.menu()));
        if (records[i].nIndex == current) shown = static_cast<int>(i);  // the last match counts
    }
    if (records.empty()) return;
    popUp.selectItemAtIndex(shown + 1);
    popUp.setTitle(popUp.itemTitleAtIndex(shown + 1));
}

// A pop-up's pick: the first record of the chosen name, when the name is new.
template <class Record>
bool choose(widgets::KestPopUpButton& popUp, const std::vector<Record>& records, const QString& title) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (QString::fromStdString(records[i].strName) != title) continue;
        popUp.selectItemAtIndex(static_cast<int>(i) + 1);
        popUp.setTitle(title);
        return true;
    }
    return false;
}

void showPopUp(widgets::KestPopUpButton& popUp, bool on) {
    popUp.setVisible(on);
    popUp.setEnabled(on);
}

}  // namespace

UserCalibrationPanel::UserCalibrationPanel(UserCalibrationPorts ports, QWidget* parent)
    : QWidget(parent),
      m_ports(std::move(ports)),
      m_matrixPopUp(new widgets::KestPopUpButton(this)),
      m_matchPopUp(new widgets::KestPopUpButton(this)) {
    setObjectName(QStringLiteral("m_objViewUserCalibration"));
    const char* names[3] = {"m_objButtonUserCalibrationNone", "m_objButtonUserCalibrationMatrix",
                            "m_objButtonUserCalibrationMatch"};
    const char* keys[3] = {"T_USER_CALIBRATION_NONE", "T_USER_CALIBRATION_MATRIX", "T_USER_CALIBRATION_MATCH"};
    void (UserCalibrationPanel::*handlers[3])() = {&UserCalibrationPanel::handleNoneRadioButtonClickEvent,
                                                   &UserCalibrationPanel::handleMatrixRadioButtonClickEvent,
                                                   &UserCalibrationPanel::handleMatchRadioButtonClickEvent};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new widgets::CustomImageCheckButton(this);
        radio->setObjectName(QString::fromLatin1(names[i]));
        radio->setText(widgets::localizedString(QString::fromLatin1(keys[i])));
        radio->setNormalOnImage(QStringLiteral("Radio_on"));
        radio->setNormalOffImage(QStringLiteral("Radio_off"));
        radio->setGeometry(0, i * (kRowHeight + 10), kRadioWidth, kRowHeight);
        QObject::connect(radio, &widgets::PaintedButton::actionTriggered, this,
                         [this, handler = handlers[i]] { (this->*handler)(); });
        m_radios[i] = radio;
    }
    m_matrixPopUp->setObjectName(QStringLiteral("m_objPopupButtonUserCalibration"));
    m_matchPopUp->setObjectName(QStringLiteral("m_objPopupButtonMatchMode"));
    m_matrixPopUp->setGeometry(kRadioWidth + 10, kRowHeight + 10, kPopUpWidth, kRowHeight);
    m_matchPopUp->setGeometry(kRadioWidth + 10, 2 * (kRowHeight + 10), kPopUpWidth, kRowHeight);
    QObject::connect(m_matrixPopUp, &widgets::PaintedButton::actionTriggered, this, [this] {
        if (m_matrixPopUp->indexOfSelectedItem() > 0) handleMatrixDropdownClickEvent(m_matrixPopUp->titleOfSelectedItem());
    });
    QObject::connect(m_matchPopUp, &widgets::PaintedButton::actionTriggered, this, [this] {
        if (m_matchPopUp->indexOfSelectedItem() > 0) handleMatchDropdownClickEvent(m_matchPopUp->titleOfSelectedItem());
    });
    setFixedSize(kRadioWidth + 10 + kPopUpWidth, 3 * kRowHeight + 20);
    hide();
}

void UserCalibrationPanel::retrieveDataFromCR100() {
    int mode = -1;
    if (m_ports.getUserCalibModeInfo && m_ports.getUserCalibModeInfo(mode) == kSuccess) {
        m_iUserCalibMode = mode;
    } else {
        LV_LOG("ERROR: the user calibration mode could not be read");
    }
    int number = 0;
    if (mode == kUserMatrix && m_ports.getCurrentMatrixInfo && m_ports.getCurrentMatrixInfo(number) == kSuccess) {
        m_iCurrentMatrixID = number;
    }
    if (mode == kUserMatch && m_ports.getCurrentMatchInfo && m_ports.getCurrentMatchInfo(number) == kSuccess) {
        m_iCurrentMatchID = number;
    }
    if (m_ports.getUserMatrixInfo && m_ports.getUserMatrixInfo(m_objMatrixVector) != kSuccess) {
        LV_LOG("ERROR: the user matrices could not be read");
    }
    if (m_ports.getUserMatchInfo && m_ports.getUserMatchInfo(m_objMatchVector) != kSuccess) {
        LV_LOG("ERROR: the user matches could not be read");
    }
}

void UserCalibrationPanel::turnOn(Mode mode) {
    for (int i = 0; i < 3; ++i) m_radios[i]->setMbIsSelected(i == mode);
}

void UserCalibrationPanel::nextOn() {
    if (m_ports.enableNext) m_ports.enableNext(true);
}

void UserCalibrationPanel::updateUIForUserCalibration() {
    show();
    nextOn();
    for (auto* radio : m_radios) radio->setTextColor(QColor(188, 188, 189));
    const Mode mode = m_iUserCalibMode == kUserMatrix  ? kUserMatrix
                      : m_iUserCalibMode == kUserMatch ? kUserMatch
                                                       : kNone;
    turnOn(mode);
    showPopUp(*m_matrixPopUp, !m_objMatrixVector.empty() && mode == kUserMatrix);
    showPopUp(*m_matchPopUp, !m_objMatchVector.empty() && mode == kUserMatch);
    refill(*m_matrixPopUp, m_objMatrixVector, m_iCurrentMatrixID);
    refill(*m_matchPopUp, m_objMatchVector, m_iCurrentMatchID);
}

void UserCalibrationPanel::handleNoneRadioButtonClickEvent() {
    turnOn(kNone);
    showPopUp(*m_matrixPopUp, false);
    showPopUp(*m_matchPopUp, false);
    nextOn();
}

void UserCalibrationPanel::handleMatrixRadioButtonClickEvent() {
    turnOn(kUserMatrix);
    showPopUp(*m_matchPopUp, false);
    showPopUp(*m_matrixPopUp, !m_objMatrixVector.empty());
    nextOn();
}

void UserCalibrationPanel::handleMatchRadioButtonClickEvent() {
    turnOn(kUserMatch);
    showPopUp(*m_matrixPopUp, false);
    showPopUp(*m_matchPopUp, !m_objMatchVector.empty());
    nextOn();
}

void UserCalibrationPanel::handleMatrixDropdownClickEvent(const QString& title) {
    if (choose(*m_matrixPopUp, m_objMatrixVector, title)) nextOn();
}

void UserCalibrationPanel::handleMatchDropdownClickEvent(const QString& title) {
    if (choose(*m_matchPopUp, m_objMatchVector, title)) nextOn();
}

}  // namespace app::prep
