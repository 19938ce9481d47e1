#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include "ScreenShots.h"
#include "platform/Logger.h"
#include "StandardTabBench.h"
#include "screens/setup/ProfileGamutLoader.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

namespace {

using app::widgets::KestTextField;

_SParsingResult exampleProfile() {
    _SParsingResult profile;
    profile.fRedX = 0.6485F;
    profile.fRedY = 0.3300F;
    profile.fGreenX = 0.2950F;
    profile.fGreenY = 0.6050F;
    profile.fBlueX = 0.1500F;
    profile.fBlueY = 0.0660F;
    profile.fLuminance = 200.4F;
    profile.fGamma = 2.2F;
    profile.fCCT = 6012.6F;
    return profile;
}

void writeBytes(const std::filesystem::path& file, std::size_t count) {
    std::ofstream out(file, std::ios::binary);
    out << std::string(count, 'p');
}

// Only regular files up to 64 MiB reach the parser.
TEST(Screens, SetupHandlersProfileFileChecks) {
    StandardTabBench bench("24LVQ01");
    const std::filesystem::path folder = bench.folder;
    int parsed = 0;
    const app::setup::ProfileParser parser = [&parsed](char*, _SParsingResult* result, int) {
        ++parsed;
        *result = exampleProfile();
        return 0;
    };
    writeBytes(folder / "good.icc", 128);
    EXPECT_TRUE(app::setup::readProfileGamut(folder / "good.icc", parser));
    EXPECT_EQ(parsed, 1);

    ASSERT_EQ(::mkfifo((folder / "pipe.icc").c_str(), 0600), 0);
    EXPECT_FALSE(app::setup::readProfileGamut(folder / "pipe.icc", parser));
    {
        std::ofstream(folder / "large.icc").close();
        std::filesystem::resize_file(folder / "large.icc", 65ULL * 1024 * 1024);
    }
    EXPECT_FALSE(app::setup::readProfileGamut(folder / "large.icc", parser));
    EXPECT_FALSE(app::setup::readProfileGamut(folder / "gone.icc", parser));
    EXPECT_FALSE(app::setup::readProfileGamut("/dev/null", parser));
    writeBytes(folder / "empty.icc", 0);
    EXPECT_FALSE(app::setup::readProfileGamut(folder / "empty.icc", parser));
    EXPECT_EQ(parsed, 1);
}

// A loaded profile: its primaries in the enabled fields, its luminance, white
// and gamma as the targets, gamut 11; a refused file changes nothing.
TEST(Screens, SetupHandlersProfileApplied) {
    StandardTabBench bench("24LVQ01");
    auto& tab = bench.tab();
    writeBytes(bench.folder / "display.icc", 256);
    const QString path = QString::fromStdString((bench.folder / "display.icc").string());

    const MainViewData before = *tab.target();
    EXPECT_FALSE(tab.updateColorGamutWithProfile(path));  // the parser refuses it
    EXPECT_EQ(tab.target()->colorGamut, before.colorGamut);
    EXPECT_EQ(tab.target()->targetCoords.RedX1, before.targetCoords.RedX1);

    bench.parsedProfile = exampleProfile();
    ASSERT_TRUE(tab.updateColorGamutWithProfile(path));
    const std::array<const char*, 6> names = {"m_RedXValue", "m_RedYValue", "m_GreenXValue", "m_GreenYValue", "m_BlueXValue", "m_BlueYValue"};
    const std::array<const char*, 6> texts = {"0.6485", "0.3300", "0.2950", "0.6050", "0.1500", "0.0660"};
    for (std::size_t i = 0; i < 6; ++i) {
        auto* field = bench.child<KestTextField>(names[i]);
        EXPECT_EQ(field->text(), QString::fromLatin1(texts[i]));
        EXPECT_TRUE(field->isEnabled());
    }
    EXPECT_EQ(tab.target()->colorGamut, 11);
    EXPECT_EQ(tab.target()->colorTemp, 6012);
    EXPECT_FLOAT_EQ(tab.target()->gamma, 2.2F);
    EXPECT_NEAR(tab.target()->targetCoords.BlueY3, 0.066, 1e-6);
    EXPECT_EQ(tab.target()->brightness, 200);

    bench.brightnessLimit = 180;
    ASSERT_TRUE(tab.updateColorGamutWithProfile(path));
    EXPECT_EQ(tab.target()->brightness, 180);
}

}  // namespace

namespace {

app::widgets::KestPopUpButton& gamutPopUp(StandardTabBench& bench) {
    return *bench.child<app::widgets::KestPopUpButton>("m_ColorGamutComboBox");
}

void pickTitle(app::widgets::KestPopUpButton& popUp, const QString& title) {
    popUp.selectItemWithTitle(title);
    Q_EMIT popUp.actionTriggered();
}

// The tab on sRGB (gamut 3) as the user picked it; answers the load entry's title.
QString pickSrgbAndFindLoadEntry(StandardTabBench& bench) {
    auto& popUp = gamutPopUp(bench);
    bench.tab().selectGamutPreset(3, true);
    pickTitle(popUp, QStringLiteral("sRGB"));
    return popUp.itemTitleAtIndex(popUp.numberOfItems() - 1);
}

// The load entry opens the chooser; a chosen file is listed and loaded, a
// cancelled chooser shows the gamut that was in force.
TEST(Screens, SetupHandlersLoadProfileSheet) {
    StandardTabBench bench("24LV01");
    bench.parsedProfile = exampleProfile();
    auto& tab = bench.tab();
    auto& popUp = gamutPopUp(bench);
    const QString load = pickSrgbAndFindLoadEntry(bench);
    const QString shown = popUp.title();

    pickTitle(popUp, load);  // cancelled
    EXPECT_EQ(bench.chooserOpened, 1);
    EXPECT_EQ(popUp.title(), shown);
    EXPECT_EQ(tab.target()->colorGamut, 3);

    writeBytes(bench.folder / "Chosen.icc", 64);
    bench.chosenProfile = QString::fromStdString((bench.folder / "Chosen.icc").string());
    pickTitle(popUp, load);
    EXPECT_EQ(popUp.title(), QStringLiteral("Chosen"));
    EXPECT_EQ(tab.target()->colorGamut, 11);
    const int chosen = popUp.indexOfItemWithTitle(QStringLiteral("Chosen"));
    EXPECT_EQ(chosen, popUp.numberOfItems() - 2);  // just before the load entry
    const QImage render = screen_test::renderScreen(*tab.view(), QSize(1024, 738));
    ASSERT_TRUE(screen_test::saveScreenshot(render, "setup-handlers", "loaded-profile"));
}

// A file the sheet chose that this tab does not take (the parser refuses it,
// or it is a DICOM profile on a DICOM monitor, which the DICOM tab takes) is
// not listed or shown: the pop-up would name a gamut the target does not hold.
// Nor does it become the file a rebuild reads again, which for the DICOM
// profile would open the DICOM tab from this one.
TEST(Screens, SetupHandlersProfileTheTabDoesNotTakeIsNotShown) {
    struct Case {
        const char* what;
        std::optional<float> gamma;  // nothing: the parser refuses the file
        bool dicomMonitor;
        bool dicomTabOpens;
    };
    for (const Case& c : {Case{"refused", std::nullopt, false, false}, Case{"DICOM", 3.0F, true, true}}) {
        SCOPED_TRACE(c.what);
        StandardTabBench bench("24LV01");
        bench.dicomMonitor = c.dicomMonitor;
        auto& tab = bench.tab();
        auto& popUp = gamutPopUp(bench);
        const QString load = pickSrgbAndFindLoadEntry(bench);
        const QString shown = popUp.title();
        const MainViewData before = *tab.target();

        writeBytes(bench.folder / "Other.icc", 64);
        bench.chosenProfile = QString::fromStdString((bench.folder / "Other.icc").string());
        if (c.gamma) {
            bench.parsedProfile = exampleProfile();
            bench.parsedProfile->fGamma = *c.gamma;
        }
        pickTitle(popUp, load);
        EXPECT_EQ(bench.dicomTabOpenedWith.has_value(), c.dicomTabOpens);
        EXPECT_EQ(popUp.title(), shown);
        EXPECT_EQ(popUp.indexOfItemWithTitle(QStringLiteral("Other")), -1);
        EXPECT_EQ(tab.target()->colorGamut, before.colorGamut);
        EXPECT_EQ(tab.target()->colorGamut, 3);
        EXPECT_EQ(tab.target()->targetCoords.RedX1, before.targetCoords.RedX1);

        // The tab rebuilt from its target stays on its gamut; no other tab opens.
        bench.dicomTabOpenedWith.reset();
        tab.target()->colorGamut = 11;
        tab.initializeView(false);
        EXPECT_FALSE(bench.dicomTabOpenedWith.has_value());
    }
}

// The sheet switches the main window's tracking off while it is open and on
// again afterwards, chosen or cancelled; a chosen file's description is logged.
TEST(Screens, SetupHandlersProfileSheetPausesTracking) {
    StandardTabBench bench("24LV01");
    bench.parsedProfile = exampleProfile();
    bench.tab();
    auto& popUp = gamutPopUp(bench);
    const QString load = popUp.itemTitleAtIndex(popUp.numberOfItems() - 1);
    std::vector<std::string> lines;
    platform::log::setObserver([&lines](std::string_view line) { lines.emplace_back(line); });

    pickTitle(popUp, load);  // cancelled
    EXPECT_EQ(bench.windowTracking, (std::vector<bool>{false, true}));
    EXPECT_TRUE(bench.child<app::widgets::KestSlider>("m_gammaSlider")->hoverTracking());

    writeBytes(bench.folder / "Chosen.icc", 64);
    bench.chosenProfile = QString::fromStdString((bench.folder / "Chosen.icc").string());
    pickTitle(popUp, load);
    platform::log::setObserver({});
    EXPECT_EQ(bench.windowTracking, (std::vector<bool>{false, true, false, true}));
    bool logged = false;
    for (const std::string& line : lines) logged = logged || line.find("Open Profile Name = Chosen") != std::string::npos;
    EXPECT_TRUE(logged);
}

// An entry whose file has gone is dropped; the pop-up stays on the profile in
// force, also when its entry came after the dropped one.
TEST(Screens, SetupHandlersDroppedEntryKeepsTheShownGamut) {
    StandardTabBench bench("24LV01");
    std::filesystem::create_directories(bench.folder / "Profiles");
    writeBytes(bench.folder / "Profiles" / "deep.icc", 64);
    bench.latestProfiles = {{"A Gone", "gone.icc"}, {"B Deep", "deep.icc"}};
    bench.parsedProfile = exampleProfile();
    auto& tab = bench.tab();
    auto& popUp = gamutPopUp(bench);
    ASSERT_LT(popUp.indexOfItemWithTitle(QStringLiteral("A Gone")), popUp.indexOfItemWithTitle(QStringLiteral("B Deep")));
    pickTitle(popUp, QStringLiteral("B Deep"));
    ASSERT_EQ(tab.target()->colorGamut, 11);
    pickTitle(popUp, QStringLiteral("A Gone"));
    EXPECT_EQ(popUp.indexOfItemWithTitle(QStringLiteral("A Gone")), -1);
    EXPECT_EQ(popUp.title(), QStringLiteral("B Deep"));
    EXPECT_EQ(popUp.titleOfSelectedItem(), QStringLiteral("B Deep"));
    EXPECT_EQ(tab.target()->colorGamut, 11);
}

// Rebuilt from its saved target (gamut 11), the tab reads the profile again:
// the listed entry's file, or else the file last chosen in the sheet. With
// neither there, the target keeps what it holds.
TEST(Screens, SetupHandlersRebuildReadsTheProfileAgain) {
    struct Case {
        const char* what;
        bool throughTheSheet;
        bool removeTheFile;
    };
    for (const Case c : {Case{"a listed profile", false, false}, Case{"the sheet's file", true, false},
                         Case{"a file that has gone", true, true}}) {
        SCOPED_TRACE(c.what);
        StandardTabBench bench("24LV01");
        std::filesystem::create_directories(bench.folder / "Profiles");
        writeBytes(bench.folder / "Profiles" / "recent.icc", 64);
        writeBytes(bench.folder / "Chosen.icc", 64);
        bench.latestProfiles = {{"Recent", "recent.icc"}};
        bench.parsedProfile = exampleProfile();
        auto& tab = bench.tab();
        auto& popUp = gamutPopUp(bench);
        if (c.throughTheSheet) {
            bench.chosenProfile = QString::fromStdString((bench.folder / "Chosen.icc").string());
            pickTitle(popUp, popUp.itemTitleAtIndex(popUp.numberOfItems() - 1));
        } else {
            pickTitle(popUp, QStringLiteral("Recent"));
        }
        ASSERT_EQ(tab.target()->colorGamut, 11);
        if (c.removeTheFile) std::filesystem::remove(bench.folder / "Chosen.icc");

        // The saved target drifts from the profile; the profile file says something new.
        tab.target()->brightness = 150;
        tab.target()->colorTemp = 5000;
        _SParsingResult changed = exampleProfile();
        changed.fLuminance = 170.0F;
        changed.fCCT = 7100.0F;
        changed.fGamma = 2.4F;
        bench.parsedProfile = changed;
        tab.initializeView(false);

        EXPECT_EQ(tab.target()->colorGamut, 11);
        EXPECT_EQ(tab.target()->brightness, c.removeTheFile ? 150 : 170);
        EXPECT_EQ(tab.target()->colorTemp, c.removeTheFile ? 5000 : 7100);
        if (!c.removeTheFile) {
            EXPECT_FLOAT_EQ(tab.target()->gamma, 2.4F);
        }
    }
}

}  // namespace

#include <QFileDialog>

#include "screens/setup/ProfileChooser.h"

namespace {

// The chooser returns at once; its answer comes when the dialog closes.
TEST(Screens, SetupHandlersProfileChooser) {
    QWidget window;
    std::optional<std::optional<QString>> answer;
    app::setup::openProfileChooser(&window, QStringLiteral("/tmp"), [&answer](std::optional<QString> file) { answer = file; });
    EXPECT_FALSE(answer.has_value());
    auto* dialog = window.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->directory().absolutePath(), QStringLiteral("/tmp"));
    EXPECT_TRUE(dialog->nameFilters().join(' ').contains(QStringLiteral("*.icm")));
    dialog->reject();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value());
}

}  // namespace
