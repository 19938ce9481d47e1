// The 3D LUT tab's fast and accurate radios: clicked as the user clicks them,
// stored in the program's user-defaults domain, and drawn as the HDR tab's
// PQ and HLG radios are.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>
#include <unistd.h>

#include "HdrToneFixtures.h"
#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "TabFixtures.h"
#include "screens/lut3d_hdr/RadioTitle.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "shell/ProgramUserDefaults.h"
#include "widgets/ImageStore.h"
#include "widgets/Localiser.h"

namespace {

using namespace app::lut3d_hdr;
using namespace screen_test;
using lut3d_hdr_tests::FakeWorld;
using lut3d_hdr_tests::radioChosen;

namespace user_defaults = app::shell::program_defaults;

// The program's user-defaults domain in a folder of the test's own.
class DefaultsFolder {
public:
    // Puts the process id in the folder name, so two test processes running at once do not share
    // stored preferences. Both tests build this object before the tab, because the tab's
    // preference reads and writes go wherever XDG_CONFIG_HOME points at that time.
    DefaultsFolder()
        : m_home(std::filesystem::temp_directory_path() / ("lumivane-lut3d-radios-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_home);
        ::setenv("XDG_CONFIG_HOME", m_home.c_str(), 1);
    }
    // Unsets the variable instead of bringing back an earlier value, so only one such folder can
    // be in use at a time. The tests declare it first, so the tab, destroyed in reverse order, is
    // gone before its folder is removed.
    ~DefaultsFolder() {
        ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(m_home);
    }
    // A copy's destructor would unset the variable and delete the folder while the first object
    // still relied on both.
    DefaultsFolder(const DefaultsFolder&) = delete;
    DefaultsFolder& operator=(const DefaultsFolder&) = delete;

private:
    std::filesystem::path m_home;
};

// The tab with the program's user-defaults domain behind its ports.
std::unique_ptr<_3DLUTCalibrationViewController> makeTab(FakeWorld& world) {
    // Starts from the fake world's ports and swaps only the two user-default ones, so a click goes
    // through the real storage code while the rest stays fake.
    SetupTabPorts ports = world.ports();
    ports.readUserDefault = [](const std::string& key) { return user_defaults::readStringFromUserDefaults(key); };
    ports.saveUserDefault = [](const std::string& key, const std::string& value) {
        user_defaults::saveStringToUserDefaults(key, value);
    };
    app::setup::BrightnessSliderPorts slider;
    // The slider keeps a plain pointer into the world, so the world must outlive the returned tab;
    // callers declare it before the tab.
    slider.center = &world.center;
    slider.edidModelName = [] { return std::string("27LVP01"); };
    return std::make_unique<_3DLUTCalibrationViewController>(std::move(ports), std::move(slider));
}

// A missing label gives an empty string, so the test reports a text mismatch instead of
// dereferencing null.
QString descriptionOf(QWidget& view) {
    auto* label = qobject_cast<QLabel*>(namedChild(view, QStringLiteral("m_CalibrationModeDescription")));
    return label != nullptr ? label->text() : QString();
}

TEST(Screens, Tab3DLUTModeRadiosTakeClicks) {
    DefaultsFolder folder;
    FakeWorld world;
    auto tab = makeTab(world);
    QWidget& view = *tab->view();
    // A reference, not a copy, so the checks in the loop read what the latest click wrote.
    const MainViewData& target = *tab->state().target();
    // The folder starts empty and the test has stored nothing, so fast is the mode a first run
    // begins with.
    ASSERT_EQ(user_defaults::readStringFromUserDefaults(k3DLUTModePreference), kFastMode);
    ASSERT_TRUE(radioChosen(view, "m_FastModeRadioButton"));

    // The order matters. Accurate comes twice to show that clicking the chosen radio does not
    // toggle it off, then fast shows the way back. The last row ends on accurate, which the
    // right-click check below starts from.
    const struct {
        const char* clicked;
        const char* stored;
        std::int32_t mode;
        bool fast;
    } rows[] = {
        {"m_AccurateModeRadioButton", kAccurateMode, 1, false},
        {"m_AccurateModeRadioButton", kAccurateMode, 1, false},
        {"m_FastModeRadioButton", kFastMode, 0, true},
        {"m_AccurateModeRadioButton", kAccurateMode, 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.clicked);
        QTest::mouseClick(namedChild(view, QString::fromLatin1(row.clicked)), Qt::LeftButton);
        EXPECT_EQ(user_defaults::readStringFromUserDefaults(k3DLUTModePreference), row.stored);
        EXPECT_EQ(target.E_3DLUTMode, row.mode);
        EXPECT_EQ(radioChosen(view, "m_FastModeRadioButton"), row.fast);
        EXPECT_EQ(radioChosen(view, "m_AccurateModeRadioButton"), !row.fast);
        EXPECT_EQ(descriptionOf(view),
                  app::widgets::localizedString(QString::fromLatin1(row.fast ? kFastModeDescription : kAccurateModeDescription)));
    }
    // Only the left button chooses.
    QTest::mouseClick(namedChild(view, QStringLiteral("m_FastModeRadioButton")), Qt::RightButton);
    // Fast was not the chosen radio, so a right click that counted would change the stored text
    // and turn mode 1 into 0.
    EXPECT_EQ(user_defaults::readStringFromUserDefaults(k3DLUTModePreference), kAccurateMode);
    EXPECT_EQ(target.E_3DLUTMode, 1);
}

// The chosen radio shows the "Radio_on" dot, the other none; each title is
// drawn in (215, 221, 222), centred right of its image.
TEST(Screens, Tab3DLUTModeRadiosShowTheirImagesAndCentredTitles) {
    DefaultsFolder folder;
    FakeWorld world;
    auto tab = makeTab(world);
    QWidget& view = *tab->view();
    // Moves away from the starting choice, so the dot must have left the fast radio as well as
    // appeared in the accurate one.
    QTest::mouseClick(namedChild(view, QStringLiteral("m_AccurateModeRadioButton")), Qt::LeftButton);
    const QImage render = renderScreen(view, {SetupTabView::kWidth, SetupTabView::kHeight});
    EXPECT_TRUE(saveScreenshot(render, "Lut3dTab", "accurate-mode"));

    const QImage dot = app::widgets::ImageStore::shared().pixmap(QStringLiteral("Radio_on")).toImage();
    // Samples the image's centre instead of naming a colour, so the check follows the picture if
    // it is redrawn.
    const QColor dotColour = dot.pixelColor(dot.width() / 2, dot.height() / 2);
    const QRect accurate = rectOf(view, QStringLiteral("m_AccurateModeRadioButton"));
    const QRect fast = rectOf(view, QStringLiteral("m_FastModeRadioButton"));
    EXPECT_GT(countColour(render, accurate, dotColour, 6), 10);
    EXPECT_EQ(countColour(render, fast, dotColour, 6), 0);

    for (const QRect& radio : {fast, accurate}) {
        // The title's room: right of the image and its gap.
        const QRect title = radio.adjusted(dot.width() + 6, 0, 0, 0) & render.rect();
        QColor brightest(Qt::black);
        // The bounds start crossed over. The first bright pixel sets both, and if none is found
        // left stays at or beyond right, which the assertion after the scan catches.
        int left = title.right();
        int right = title.left();
        for (int y = title.top(); y <= title.bottom(); ++y) {
            for (int x = title.left(); x <= title.right(); ++x) {
                const QColor pixel = render.pixelColor(x, y);
                if (pixel.lightness() > brightest.lightness()) brightest = pixel;
                // The title colour has a lightness of 218, halfway between its largest and
                // smallest channels, 222 and 215. A threshold of 100 keeps the strokes and drops
                // the faint pixels at their edges.
                if (pixel.lightness() > 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        // Smoothed edges blend the title with the background, so the brightest pixel is the one
        // compared with the pure title colour.
        EXPECT_TRUE(isNearColour(brightest, RadioTitle::kTitleColour, 6)) << brightest.name().toStdString();
        ASSERT_LT(left, right) << "the title is drawn";
        // As much room on either side of the title.
        EXPECT_NEAR(left - title.left(), title.right() - right, 3);
    }
}

}  // namespace
