#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QWidget>

#include "metrova/CalibratorRecords.h"
#include "screens/instrument_prep/ShownPopUpItem.h"

namespace app::widgets {
class CustomImageCheckButton;
class KestPopUpButton;
}  // namespace app::widgets

namespace app::prep {

// The CR-100's stored user calibrations as the manager gives them (30 is success).
struct UserCalibrationPorts {
    std::function<int(int& mode)> getUserCalibModeInfo;
    std::function<int(int& matrix)> getCurrentMatrixInfo;
    std::function<int(int& match)> getCurrentMatchInfo;
    std::function<int(std::vector<CR100Matrix>& matrices)> getUserMatrixInfo;
    std::function<int(std::vector<CR100Match>& matches)> getUserMatchInfo;
    std::function<void(bool on)> enableNext;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("getUserCalibModeInfo", getUserCalibModeInfo);
        visit("getCurrentMatrixInfo", getCurrentMatrixInfo);
        visit("getCurrentMatchInfo", getCurrentMatchInfo);
        visit("getUserMatrixInfo", getUserMatrixInfo);
        visit("getUserMatchInfo", getUserMatchInfo);
        visit("enableNext", enableNext);
    }
};

// The CR-100's user-calibration panel ("m_objViewUserCalibration"): three
// radio buttons (none, a stored user matrix, a stored user match) and a
// pop-up for each list. No step of a run opens it and nothing writes the
// choice back to the instrument; it stays hidden until a screen fills it.
class UserCalibrationPanel final : public QWidget {
public:
    enum Mode { kNone = 0, kUserMatrix = 1, kUserMatch = 2 };
    // Which current numbers the read takes: the current mode's (the calibration
    // run screen), or both whatever the mode (the validation run screen).
    enum class CurrentNumbers { OfTheMode, Both };

    explicit UserCalibrationPanel(UserCalibrationPorts ports, QWidget* parent = nullptr);
    UserCalibrationPanel(UserCalibrationPorts ports, CurrentNumbers numbers, QWidget* parent = nullptr);

    // Reads the mode, the current numbers and both lists; failures are logged.
    void retrieveDataFromCR100();
    void updateUIForUserCalibration();

    void handleNoneRadioButtonClickEvent();
    void handleMatrixRadioButtonClickEvent();
    void handleMatchRadioButtonClickEvent();
    // The pop-ups' actions: each acts only when the chosen title differs from the shown one.
    void btnMatrixDropdownClicked();
    void btnMatchDropdownClicked();
    void handleMatrixDropdownClickEvent(const QString& title);
    void handleMatchDropdownClickEvent(const QString& title);

    int userCalibMode() const { return m_iUserCalibMode; }
    int currentMatrixID() const { return m_iCurrentMatrixID; }
    int currentMatchID() const { return m_iCurrentMatchID; }
    widgets::CustomImageCheckButton* radio(Mode mode) const { return m_radios[mode]; }
    widgets::KestPopUpButton* matrixPopUp() const { return m_matrixPopUp; }
    widgets::KestPopUpButton* matchPopUp() const { return m_matchPopUp; }

private:
    void turnOn(Mode mode);
    void nextOn();
    template <class Record>
    void refill(widgets::KestPopUpButton& popUp, ShownPopUpItem& shown, const std::vector<Record>& records,
                int current);
    template <class Record>
    void choose(widgets::KestPopUpButton& popUp, ShownPopUpItem& shown, const std::vector<Record>& records,
                const QString& title);

    UserCalibrationPorts m_ports;
    CurrentNumbers m_numbers;
    widgets::CustomImageCheckButton* m_radios[3];
    widgets::KestPopUpButton* m_matrixPopUp;
    widgets::KestPopUpButton* m_matchPopUp;
    ShownPopUpItem m_matrixShown;
    ShownPopUpItem m_matchShown;
    int m_iUserCalibMode = kNone;
    int m_iCurrentMatrixID = 0;
    int m_iCurrentMatchID = 0;
    std::vector<CR100Matrix> m_objMatrixVector;
    std::vector<CR100Match> m_objMatchVector;
};

}  // namespace app::prep
