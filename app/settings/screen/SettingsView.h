#pragma once

#include <QWidget>

#include "screen/RadioPair.h"

class QLabel;
class QPushButton;

namespace app::widgets {
class KestAttributedTextField;
class KestPopUpButton;
}  // namespace app::widgets

namespace app::settings::screen {

// The settings screen's layout: every control the controller sets, by the
// names the controller knows them by. The background is the body texture.
class SettingsView : public QWidget {
public:
    SettingsView();

    widgets::KestPopUpButton* m_schedulerAmPmListBox;  // time list
    widgets::KestPopUpButton* m_schedulerListBox;      // period list
    RadioPair scheduler;                               // reminders on (1) / off (0)
    RadioPair autoUpdate;
    RadioPair autoStart;
    RadioPair configureReservation;
    RadioPair profileVersion;  // ICC version 4 (1) / 2 (0)
    RadioPair profileFormat;   // matrix-based (1) / table-based (0)
    RadioPair colorPatch;      // basic (1) / ISO 12646 (0)
    // Beside the auto-update pair: says when no update is checked.
    QLabel* autoUpdateState;
    QLabel* m_versionInfo;
    QPushButton* m_swUpdateBtn;
    QPushButton* m_helpBtn;
    QLabel* m_ValidationTextField;
    QLabel* m_profileFormatMsgField;
    QLabel* m_cValidationPatchLabel;
    QLabel* m_cvalidationGrayLabel;
    QLabel* m_cValidationColorLabel;
    // The reservation row; its height is 50 while shown and 15 while hidden.
    QWidget* reservationRow;
    widgets::KestAttributedTextField* m_ConfigureReservationLbl;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace app::settings::screen
