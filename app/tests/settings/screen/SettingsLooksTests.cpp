/*
 * Draws the settings screen into an image and judges by pixel colour which button of a radio pair
 * carries the chosen dot. A test stores its preferences first, then makes the screen, then takes a
 * picture; after a change it takes a fresh one, because an image does not follow the widget.
 */
#include <QImage>
#include <QPushButton>

#include "SettingsScreenFixture.h"
#include "screen/RadioImages.h"
#include "widgets/KestAttributedTextField.h"

namespace settings_test {
namespace {

// Whether the chosen dot's colour appears in `area` of the picture.
bool showsDot(const QImage& picture, const QRect& area) {
    // QRect's bottom() and right() are the last row and column inside the area, hence <=. A 28
    // wide area starting at x 0 ends at x 27.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!picture.rect().contains(x, y)) continue;
            const QColor colour = picture.pixelColor(x, y);
            const QColor dot = QColor::fromRgba(app::settings::screen::kRadioDot);
            // A channel may be off by up to 11, so smoothed or slightly shifted colours still
            // match. One matching pixel is enough.
            if (std::abs(colour.red() - dot.red()) < 12 && std::abs(colour.green() - dot.green()) < 12 &&
                std::abs(colour.blue() - dot.blue()) < 12) {
                return true;
            }
        }
    }
    return false;
}

class SettingsLooks : public SettingsScreenTest {
protected:
    // The screen drawn at the main view's size.
    QImage picture() {
        QWidget* shown = screen->view();
        shown->resize(1024, 738);
        shown->show();
        // The condition is never met, so events run for the whole time and pending layout and
        // painting finish before the grab.
        helpers_test::processEventsUntil([] { return false; }, 20);
        return shown->grab().toImage();
    }
    // The icon end of a radio button, in the picture's coordinates.
    QRect iconArea(QPushButton* button) {
        const QPoint origin = button->mapTo(screen->view(), QPoint(0, 0));
        // 28 pixels cover the icon and leave out most of the label to its right.
        return QRect(origin, QSize(28, button->height()));
    }
};

TEST_F(SettingsLooks, RadioImagesShowTheChoiceAtTheirButtons) {
    writePreferences("<key>AutoUpdateEnableFlag</key><true/><key>CalibrationProfileFormat</key><integer>0</integer>");
    makeScreen();
    const QImage before = picture();
    EXPECT_TRUE(showsDot(before, iconArea(view().autoUpdate.first())));
    EXPECT_FALSE(showsDot(before, iconArea(view().autoUpdate.second())));
    EXPECT_FALSE(showsDot(before, iconArea(view().profileFormat.first())));
    EXPECT_TRUE(showsDot(before, iconArea(view().profileFormat.second())));

    view().autoUpdate.second()->click();
    const QImage after = picture();
    EXPECT_FALSE(showsDot(after, iconArea(view().autoUpdate.first())));
    EXPECT_TRUE(showsDot(after, iconArea(view().autoUpdate.second())));
}

TEST_F(SettingsLooks, ReservationRowShownOnlyForAMonitorThatSupportsIt) {
    writePreferences("<key>ReservationEnableState</key><true/>");
    reservationSupported = true;
    makeScreen();
    QImage shown = picture();
    EXPECT_EQ(view().reservationRow->height(), 50);
    EXPECT_TRUE(view().configureReservation.first()->isVisible());
    EXPECT_TRUE(view().m_ConfigureReservationLbl->isVisible());
    EXPECT_TRUE(showsDot(shown, iconArea(view().configureReservation.first())));

    // Back on the tab with a monitor without support: the row shrinks and the choice stays stored.
    reservationSupported = false;
    // show() does nothing on a visible widget. Hiding first makes the show() in picture() count as
    // coming back to the tab.
    screen->view()->hide();
    QImage hidden = picture();
    EXPECT_EQ(view().reservationRow->height(), 15);
    EXPECT_FALSE(view().configureReservation.first()->isVisible());
    EXPECT_FALSE(view().m_ConfigureReservationLbl->isVisible());
    const QRect rowArea(view().reservationRow->mapTo(screen->view(), QPoint(0, 0)), QSize(1024, 15));
    EXPECT_FALSE(showsDot(hidden, rowArea));
    // A new manager reads the file, so this checks the stored value and not the screen's copy.
    EXPECT_TRUE(app::shell::PreferenceManager(preferenceFile()).getUserPreference().bIsSchedulerReservationOn);
}

}  // namespace
}  // namespace settings_test
