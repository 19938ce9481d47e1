// How the pop-up looks: rendered images checked at named points, and the
// caption sizes by language.
#include <functional>
#include <optional>
#include <vector>

#include <QImage>
#include <QWidget>

#include "ReservationTestSupport.h"
#include "settings/reservation/ReservationFontSizes.h"
#include "widgets/KestView.h"
#include "widgets/PreferredLanguage.h"
#include "widgets/UIHelper.h"

namespace {

using namespace reservation_testing;
using app::reservation::reservationFontSizes;

// The pop-up's view drawn at its layout size.
QImage renderPopUp(ConfigureReservationViewController& popUp) {
    // The minimum size is the layout size, so areas measured afterwards match the layout. Tests
    // that check isVisible() or a height also need this call first, because a child widget counts
    // as visible only once its parents are shown.
    QWidget* view = popUp.view();
    view->resize(view->minimumSize());
    view->show();
    ReservationTest::settle();
    return view->grab().toImage();
}

// The area of a control in the rendered image.
QRect areaOf(ConfigureReservationViewController& popUp, const QWidget* control) {
    // mapTo needs the view to be an ancestor of the control. The area matches the image pixel for
    // pixel as long as the device pixel ratio is 1.
    return QRect(control->mapTo(popUp.view(), QPoint(0, 0)), control->size());
}

int countPixels(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& matches) {
    int count = 0;
    // Clipping keeps pixelColor inside the image. A control outside it, or one of height 0, gives
    // an empty area and a count of 0.
    const QRect inside = area.intersected(image.rect());
    // QRect's bottom() and right() are the last row and column inside the area, hence <= in both
    // loops.
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (matches(image.pixelColor(x, y))) ++count;
        }
    }
    return count;
}

// The limits leave room for the blended edges of drawn text: (200, 60, 60) still counts as red. No
// pixel passes both tests, since red needs green below 120 and light text needs it above.
bool isRed(const QColor& colour) { return colour.red() > 180 && colour.green() < 120 && colour.blue() < 120; }
bool isLightText(const QColor& colour) { return colour.red() > 120 && colour.green() > 120 && colour.blue() > 120; }

class ReservationLooks : public ReservationTest {};

TEST_F(ReservationLooks, NoPreviousReservationShowsItsNoticeInsteadOfTheTable) {
    useFixture("no-previous-reservation.plist");
    ConfigureReservationViewController& popUp = openPopUp();
    const QImage image = renderPopUp(popUp);
    const auto& ui = popUp.outlets();
    // An ASSERT, because counting pixels in the area of a hidden notice would say nothing about
    // the notice.
    ASSERT_TRUE(ui.m_noReservationCustomView->isVisible());
    EXPECT_FALSE(ui.m_previousReservationDataTable->isVisible());
    EXPECT_GT(countPixels(image, areaOf(popUp, ui.m_noReservationCustomView), isLightText), 20);
    // The target table is filled: its brightness cell holds text.
    EXPECT_GT(countPixels(image, areaOf(popUp, ui.m_goalBrightness), isLightText), 20);
}

TEST_F(ReservationLooks, HdrResultDrawsItsDeltaItpLine) {
    useFixture("hdr-result.plist");
    ConfigureReservationViewController& popUp = openPopUp();
    const QImage image = renderPopUp(popUp);
    const QRect line = areaOf(popUp, popUp.outlets().m_HDRContentView);
    // The line has its full height for an HDR result and is collapsed to 0 for the other fixture
    // below, so both ends are checked.
    EXPECT_EQ(line.height(), 28);
    EXPECT_GT(countPixels(image, line, isLightText), 20);

    useFixture("lut3d-with-previous.plist");
    ConfigureReservationViewController& other = openPopUp();
    // The image is not needed; drawing brings the layout to its final sizes before the height is
    // read.
    renderPopUp(other);
    EXPECT_EQ(other.outlets().m_HDRContentView->height(), 0);
}

TEST_F(ReservationLooks, ErrorCodeFiveDrawsItsSentenceInRed) {
    // The error code must be stored before the pop-up opens and reads it.
    useFixture("lut3d-with-previous.plist").updateCalibrationErrorCode(5);
    store().saveUserPreference();
    ConfigureReservationViewController& popUp = openPopUp();
    const QImage image = renderPopUp(popUp);
    const QRect error = areaOf(popUp, popUp.outlets().m_lastCalibrationErrorMsg);
    // An empty area would make the count 0 and hide the real cause, that the line was never laid
    // out.
    ASSERT_FALSE(error.isEmpty());
    EXPECT_GT(countPixels(image, error, isRed), 30);
    // Red belongs to the error line only: the target table's cells have none.
    EXPECT_EQ(countPixels(image, areaOf(popUp, popUp.outlets().m_goalGamma), isRed), 0);

    // The same fixture without the code is the counter-check: with no red left in the line, the
    // red found above comes from the error.
    useFixture("lut3d-with-previous.plist");
    ConfigureReservationViewController& noError = openPopUp();
    const QImage clean = renderPopUp(noError);
    EXPECT_EQ(countPixels(clean, areaOf(noError, noError.outlets().m_lastCalibrationErrorMsg), isRed), 0);
}

// Expected caption sizes for one language; an empty optional means that the language leaves those
// captions at the layout's size.
struct LanguageCase {
    const char* language;
    float title;
    std::optional<float> pictureModeAndColorTemp;
    std::optional<float> gamma;
};

TEST(ReservationFonts, SizesByLanguage) {
    // The region does not matter: "fr-CA" gives the sizes of "fr". German and Dutch shrink just
    // the title, to 13, while Japanese and Portuguese set the gamma captions, to 9 and 10, and
    // leave the picture mode captions alone. An empty language gets the sizes of English.
    const std::vector<LanguageCase> cases = {
        {"fr", 13, 10, std::nullopt},         {"fr-CA", 13, 10, std::nullopt}, {"de-DE", 13, 12, 12},
        {"nl", 13, 12, 12},                   {"ru", 15, 10, std::nullopt},    {"es-MX", 15, 10, std::nullopt},
        {"it", 15, 10, std::nullopt},         {"ja-JP", 15, std::nullopt, 9},  {"pt-BR", 15, std::nullopt, 10},
        {"en", 15, 12, 12},                   {"", 15, 12, 12},
    };
    for (const LanguageCase& expected : cases) {
        const auto sizes = reservationFontSizes(QString::fromLatin1(expected.language));
        EXPECT_EQ(sizes.title, expected.title) << expected.language;
        EXPECT_EQ(sizes.pictureModeAndColorTempCaptions, expected.pictureModeAndColorTemp) << expected.language;
        EXPECT_EQ(sizes.gammaCaptions, expected.gamma) << expected.language;
    }
}

TEST_F(ReservationTest, FrenchSetsTheTitleAndCaptionSizes) {
    // Set before the pop-up opens, because the fonts checked below are the ones it has after
    // opening.
    app::widgets::setPreferredLanguagesOverride(QStringList{QStringLiteral("fr-FR")});
    useFixture("no-previous-reservation.plist");
    const ConfigureReservationViewController& popUp = openPopUp();
    // Taken back right after opening, before any check, so that later tests do not inherit French.
    app::widgets::setPreferredLanguagesOverride(std::nullopt);
    const auto& ui = popUp.outlets();
    // The expected font is built from the label's own font type, so a mismatch points to the size
    // and not to the choice of typeface.
    EXPECT_EQ(ui.m_configureReservationTitleLbl->font(),
              app::widgets::UIHelper::getDesiredTypeFace(13, ui.m_configureReservationTitleLbl->fontType()));
    EXPECT_EQ(ui.m_targetPictureModeLbl->font(),
              app::widgets::UIHelper::getDesiredTypeFace(10, ui.m_targetPictureModeLbl->fontType()));
    EXPECT_EQ(ui.m_previouslySavedColorTempLbl->font(),
              app::widgets::UIHelper::getDesiredTypeFace(10, ui.m_previouslySavedColorTempLbl->fontType()));
    // French leaves the gamma captions at the layout's size.
    EXPECT_EQ(ui.m_goalGammaLbl->font(), app::widgets::UIHelper::getDesiredTypeFace(12, ui.m_goalGammaLbl->fontType()));
}

}  // namespace
