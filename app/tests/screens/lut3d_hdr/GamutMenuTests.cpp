/*
 * Checks how the gamut menu of the HDR and 3D LUT tabs is filled, enabled and turned into
 * calibration targets. GamutBench joins a fake world, a temporary profile folder and an HDR tab: a
 * test adjusts the world first, calls load() to build the tab, then drives it through picture-mode
 * and menu choices and reads back its pop-up, target and summary. Profile loading is replaced by a
 * recorder, so the tests see which path was asked for and can make a load fail. Tests that compare
 * both tabs build them straight from FakeWorld's ports.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "TabFixtures.h"
#include "engine/values/GamutTable.h"
#include "screens/lut3d_hdr/GamutMenuRules.h"
#include "screens/lut3d_hdr/HdrTabState.h"
#include "screens/lut3d_hdr/Lut3dTabState.h"
#include "widgets/Localiser.h"

namespace {

using namespace app::lut3d_hdr;
using app::models::T_E_GAMUT_TYPE;
namespace fs = std::filesystem;

using lut3d_hdr_tests::tr;

// A profile folder of its own, removed at the end.
struct ProfileFolder {
    fs::path path;
    ProfileFolder() {
        // mkdtemp needs a writable, null-terminated buffer that ends in six X's, hence a named
        // string and not a temporary.
        std::string pattern = (fs::temp_directory_path() / "lut3d-hdr-gamut-XXXXXX").string();
        // mkdtemp replaces the X's in place and returns the same buffer; the path copies it before
        // the string goes out of scope.
        path = ::mkdtemp(pattern.data());
    }
    ~ProfileFolder() {
        std::error_code ignored;
        // The error_code overload reports failures without throwing, which a destructor must not
        // do.
        fs::remove_all(path, ignored);
    }
    fs::path add(const std::string& name) const {
        // The temporary stream is closed at the end of the statement, so the file is on disk
        // before its path is returned. The content does not matter, because the bench's
        // loadProfile records the path and does not open the file.
        std::ofstream(path / name) << "profile";
        return path / name;
    }
};

// The HDR tab on a picture-mode monitor with three gamuts and recent profiles.
struct GamutBench {
    lut3d_hdr_tests::FakeWorld world;
    ProfileFolder folder;
    // Two entries test the menu's filtering: "Newest" comes twice, and the first one, a.icc, must
    // win; "sRGB" is also the title of a supported gamut and must not appear a second time.
    std::vector<std::pair<std::string, std::string>> recent{
        {"Newest", "a.icc"}, {"Older", "b.icc"}, {"Newest", "c.icc"}, {"sRGB", "d.icc"}};
    // Paths passed to the tab's loadProfile callback, in call order, whether or not the load was
    // made to succeed.
    std::vector<QString> loads;
    bool loadWorks = true;
    int chooserOpened = 0;
    // Declared last so that it is destroyed first: its callbacks and ports refer to the members
    // above.
    std::unique_ptr<HdrTabState> tab;

    GamutBench() {
        world.menuType = kMenuTypeHDR;
        // Their menu titles are sRGB, BT.2020 and DCI-P3. The order is not ascending, so a menu
        // sorted by number would fail the test of the entries.
        world.model.stGamutInfo.listSupportedProfiles = {T_E_GAMUT_TYPE(3), T_E_GAMUT_TYPE(13), T_E_GAMUT_TYPE(9)};
    }
    SetupTabPorts ports() {
        SetupTabPorts ports = world.ports();
        // Captures the bench and not a copy of the list, so the port answers with what the list
        // holds when it is called.
        ports.latestProfiles = [this] { return recent; };
        ports.profileFolder = [this] { return folder.path.string(); };
        // A picture mode is chosen by its title, so each mode needs a title of its own: 1 and 8
        // have special ones, 6 becomes "Mode 6".
        ports.pictureModeTitle = [](std::int32_t mode) {
            if (mode == 1) return tr("T_CALIBRATION_FOR_PICTUREMODE");
            if (mode == 8) return QStringLiteral("BT.2100 HLG");
            return QStringLiteral("Mode %1").arg(mode);
        };
        return ports;
    }
    // Builds the tab from the world as it stands, so changes to the model or menu type belong
    // before this call. The two profile callbacks are set before viewDidLoad, so that start-up
    // already runs with them.
    void load() {
        tab = std::make_unique<HdrTabState>(ports());
        tab->loadProfile = [this](const QString& path) {
            loads.push_back(path);
            return loadWorks;
        };
        tab->loadProfileRequested = [this] { ++chooserOpened; };
        tab->viewDidLoad();
    }
    // Menu indexes count from 1. A title that is not in the menu gives -1 + 1 = 0, which the tab
    // treats as out of range.
    int indexOf(const QString& title) const { return static_cast<int>(tab->colorGamutPopUp.titles.indexOf(title)) + 1; }
};

TEST(Screens, TabGamutTitlesDispatch) {
    // The code depends on the dispatch as well as on the title: "BT.709" gives 12 for a picture
    // mode but nothing for the non-picture-mode dispatch, where "REC2020" still gives 10. Mixed
    // case in the titles shows that case is ignored.
    const struct {
        QString title;
        GamutDispatch dispatch;
        std::optional<std::int32_t> code;
    } rows[] = {
        {"srgb", GamutDispatch::UserChoice, 3},
        {"BT.709", GamutDispatch::PictureMode, 12},
        {"BT.709", GamutDispatch::NonPictureMode, std::nullopt},
        {"bt.2020", GamutDispatch::NonPictureMode, std::nullopt},
        {"REC2020", GamutDispatch::NonPictureMode, 10},
        {app::values::findStringForGamutEnum(1).toUpper(), GamutDispatch::UserChoice, 1},
        {app::values::findStringForGamutEnum(4), GamutDispatch::PictureMode, 4},
        {"p3-d65", GamutDispatch::UserChoice, 14},
        {app::values::findStringForGamutEnum(kProfileGamut), GamutDispatch::UserChoice, std::nullopt},
        {"", GamutDispatch::UserChoice, std::nullopt},
        {tr("T_GAMUT_TEXT_LOAD_PROFILE"), GamutDispatch::UserChoice, std::nullopt},
    };
    for (const auto& row : rows) {
        // Compares optionals, so a row with nullopt requires that no code comes back, not a code
        // of 0.
        EXPECT_EQ(gamutHandlerForTitle(row.title, row.dispatch), row.code) << row.title.toStdString();
    }
    EXPECT_TRUE(isLoadProfileTitle(tr("T_GAMUT_TEXT_LOAD_PROFILE").toLower()));
    EXPECT_FALSE(isLoadProfileTitle(QString()));
}

TEST(Screens, TabGamutMenuEntriesAndPictureModeChoice) {
    GamutBench bench;
    bench.load();
    HdrTabState& tab = *bench.tab;
    // Gamuts in the model's order, recent profiles newest first and each once, then the load entry.
    EXPECT_EQ(tab.colorGamutPopUp.titles,
              QStringList({"sRGB", "BT.2020", "DCI-P3", "Newest", "Older", tr("T_GAMUT_TEXT_LOAD_PROFILE")}));
    // The default picture mode 6 brings BT.2020 (the fixture's mapping), shown and applied.
    EXPECT_EQ(tab.colorGamutPopUp.title, QStringLiteral("BT.2020"));
    // Counted from 1: sRGB is entry 1, BT.2020 entry 2.
    EXPECT_EQ(tab.iColorGamutIndex, 2);
    EXPECT_EQ(tab.target()->colorGamut, 13);
    EXPECT_FALSE(tab.colorGamutPopUp.enabled);

    // Picture mode 1 enables the menu and re-applies its gamut (sRGB here).
    tab.target()->targetCoords = {};
    // The coordinates were zeroed just before, so the 0.64 expected below can come only from this
    // selection applying the sRGB primaries again.
    tab.onPictureModeSelection(tr("T_CALIBRATION_FOR_PICTUREMODE"));
    EXPECT_EQ(tab.target()->PictureMode, 1);
    EXPECT_TRUE(tab.colorGamutPopUp.enabled);
    EXPECT_EQ(tab.colorGamutPopUp.title, QStringLiteral("sRGB"));
    EXPECT_EQ(tab.target()->colorGamut, 3);
    EXPECT_DOUBLE_EQ(tab.target()->targetCoords.RedX1, 0.64);
    // Compares the pointers: the world must have been handed the tab's own target, not an equal
    // copy.
    EXPECT_EQ(bench.world.published, tab.target());

    // The HLG picture mode fixes the transfer function; choosing it again changes nothing.
    tab.onPictureModeSelection(QStringLiteral("BT.2100 HLG"));
    EXPECT_EQ(tab.target()->PictureMode, 8);
    EXPECT_EQ(tab.target()->iInputHDROption, 2);
    EXPECT_FALSE(tab.toneRadiosEnabled);
    // Serves as a marker: if choosing the same mode again ran the selection once more, the picture
    // mode's gamut would overwrite the 9.
    tab.target()->colorGamut = 9;
    tab.onPictureModeSelection(QStringLiteral("BT.2100 HLG"));
    EXPECT_EQ(tab.target()->colorGamut, 9);
}

TEST(Screens, TabGamutMenuEnablingPerTab) {
    // The 3D LUT tab enables the menu for modes 1, 12 and 13. The HDR tab enables it for mode 1,
    // and for another mode such as 5 when the gamut preference is set; the same mode 12 leaves it
    // disabled there.
    const struct {
        const char* name;
        bool hdr;
        std::int32_t pictureMode;
        bool gamutHdrPreference;
        bool enabled;
    } rows[] = {
        {"3D LUT mode 1", false, 1, false, true},   {"3D LUT mode 12", false, 12, false, true},
        {"3D LUT mode 13", false, 13, false, true}, {"3D LUT mode 5", false, 5, false, false},
        {"HDR mode 1", true, 1, false, true},       {"HDR mode 12", true, 12, false, false},
        {"HDR mode 5 with preference", true, 5, true, true},
    };
    for (const auto& row : rows) {
        lut3d_hdr_tests::FakeWorld world;
        world.menuType = row.hdr ? kMenuTypeHDR : kMenuType3DLUT;
        world.gamutHdr = row.gamutHdrPreference;
        // Titles as the picture-mode table gives them, whatever the widgets' string table holds.
        const auto titleOf = [](std::int32_t mode) {
            if (mode == 1) return QStringLiteral("Calibration for the picture mode");
            if (mode == 12) return QStringLiteral("Picture-mode calibration 1");
            if (mode == 13) return QStringLiteral("Picture-mode calibration 2");
            return QStringLiteral("Mode %1").arg(mode);
        };
        SetupTabPorts ports = world.ports();
        // The same function names the modes for the tab and for the selection below, so the title
        // is sure to match one the tab knows.
        ports.pictureModeTitle = titleOf;
        std::unique_ptr<SetupTabState> tab;
        if (row.hdr) tab = std::make_unique<HdrTabState>(std::move(ports));
        else tab = std::make_unique<Lut3dTabState>(std::move(ports), Lut3dSliderPort{});
        // No viewDidLoad here: the selection alone must set the picture mode and the menu's state.
        tab->onPictureModeSelection(titleOf(row.pictureMode));
        // The HDR tab maps titles back to picture modes 1 to 11 only.
        EXPECT_EQ(tab->target()->PictureMode, row.hdr && row.pictureMode > 11 ? 0 : row.pictureMode) << row.name;
        EXPECT_EQ(tab->colorGamutPopUp.enabled, row.enabled) << row.name;
    }
}

TEST(Screens, TabGamutRecentProfileChoice) {
    GamutBench bench;
    // Only a.icc is created. "Older" stays a listed profile without a file, which the fallback
    // steps below rely on.
    const fs::path newest = bench.folder.add("a.icc");
    bench.load();
    HdrTabState& tab = *bench.tab;
    const int previous = tab.iColorGamutIndex;

    // A listed profile whose file is there is read from the profile folder.
    tab.onColorGamutSelection(bench.indexOf("Newest"));
    // Stops the test here if nothing was loaded, since back() on an empty vector is undefined.
    ASSERT_EQ(bench.loads.size(), 1U);
    EXPECT_EQ(bench.loads.back().toStdString(), newest.string());
    EXPECT_EQ(tab.iColorGamutIndex, bench.indexOf("Newest"));
    EXPECT_EQ(tab.colorGamutPopUp.title, QStringLiteral("Newest"));

    // A listed profile whose file is gone falls back to the last chosen file;
    // when nothing is read the menu goes back to the entry the target shows.
    tab.onColorGamutSelection(previous);
    // Stands for the last file the user chose; b.icc does not exist, so "Older" has to use this
    // path.
    tab.customProfilePath = QString::fromStdString(newest.string());
    tab.onColorGamutSelection(bench.indexOf("Older"));
    // One load for "Newest" and one for "Older": going back to the gamut entry in between loaded
    // nothing.
    EXPECT_EQ(bench.loads.size(), 2U);
    EXPECT_EQ(bench.loads.back().toStdString(), newest.string());
    // The file exists, so the load is tried and refused; the index must return to "Older" and not
    // stay on the entry just clicked.
    bench.loadWorks = false;
    tab.onColorGamutSelection(bench.indexOf("Newest"));
    EXPECT_EQ(tab.iColorGamutIndex, bench.indexOf("Older"));
    EXPECT_EQ(tab.colorGamutPopUp.title, QStringLiteral("Older"));
    // With the custom path cleared and a.icc deleted, there is nothing left to read, so
    // loadProfile must not even be called.
    tab.customProfilePath.clear();
    fs::remove(newest);
    // Taken after the refused attempt, which was recorded too.
    const std::size_t loads = bench.loads.size();
    tab.onColorGamutSelection(bench.indexOf("Newest"));
    EXPECT_EQ(bench.loads.size(), loads);
    EXPECT_EQ(tab.colorGamutPopUp.title, QStringLiteral("Older"));

    // The load entry opens the chooser and keeps the chosen index; out-of-range choices do nothing.
    tab.onColorGamutSelection(bench.indexOf(tr("T_GAMUT_TEXT_LOAD_PROFILE")));
    EXPECT_EQ(bench.chooserOpened, 1);
    EXPECT_EQ(tab.iColorGamutIndex, bench.indexOf("Older"));
    // Just below and far above the menu's six entries, which count from 1.
    tab.onColorGamutSelection(0);
    tab.onColorGamutSelection(99);
    EXPECT_EQ(bench.chooserOpened, 1);
}

TEST(Screens, TabGamutRefreshReadsAProfileGamutAgain) {
    GamutBench bench;
    const fs::path older = bench.folder.add("b.icc");
    bench.load();
    HdrTabState& tab = *bench.tab;
    tab.onColorGamutSelection(bench.indexOf("Older"));
    // Set by hand, because the recording loadProfile does not touch the target.
    tab.target()->colorGamut = kProfileGamut;
    // Forgets the load made by the selection, so that the one counted below belongs to the
    // refresh.
    bench.loads.clear();
    tab.updateColorGamutForPictureMode(false);
    ASSERT_EQ(bench.loads.size(), 1U);
    EXPECT_EQ(bench.loads.back().toStdString(), older.string());
    EXPECT_EQ(tab.colorGamutPopUp.title, QStringLiteral("Older"));
    EXPECT_EQ(tab.iColorGamutIndex, bench.indexOf("Older"));
}

TEST(Screens, TabGamutWithoutPictureModesOrMapping) {
    GamutBench bench;
    // These settings must come before load(), which runs the start-up that reads them.
    bench.world.gamutMapping = false;
    bench.world.model.bIsSelectPictureModeSupported = false;
    bench.world.model.stGamutInfo.e1DLUTDefaultGamut = T_E_GAMUT_TYPE(8);
    bench.load();
    HdrTabState& tab = *bench.tab;
    // The menu is hidden, yet the default gamut's handler ran (REC709's gamma
    // 2.4); its primaries do not apply: the run calibrates the native gamut.
    EXPECT_FALSE(tab.colorGamutShown);
    EXPECT_FLOAT_EQ(tab.target()->gamma, 2.4F);
    EXPECT_EQ(tab.target()->colorGamut, 1);
    EXPECT_DOUBLE_EQ(tab.target()->targetCoords.RedX1, 0.0);
    EXPECT_EQ(tab.summary.red, QStringLiteral("(0.0000, 0.0000)"));
    // A refresh runs the target gamut's handler for eleven gamuts, none for BT.709 or BT.2020.
    const struct {
        std::int32_t gamut;
        bool handled;
    } rows[] = {{12, false}, {13, false}, {8, true}, {10, true}};
    for (const auto& row : rows) {
        tab.target()->colorGamut = row.gamut;
        // A marker that the handlers overwrite: a gamma still at 1.0 after the refresh means that
        // no handler ran for this gamut.
        tab.target()->gamma = 1.0F;
        tab.updateColorGamut(false);
        EXPECT_EQ(tab.target()->gamma != 1.0F, row.handled) << row.gamut;
        // Handled or not, the target ends on native (1) with zero primaries, since the monitor has
        // no gamut mapping.
        EXPECT_EQ(tab.target()->colorGamut, 1) << row.gamut;
        EXPECT_DOUBLE_EQ(tab.target()->targetCoords.GreenY2, 0.0) << row.gamut;
    }
}

// A picture-mode monitor without gamut mapping: whatever picture mode the
// target takes, both tabs offer and show Native only (disabled), and the
// target they hand to the run is native, with the picture mode's other targets.
TEST(Screens, TabGamutWithoutMappingOffersOnlyTheNativeGamut) {
    for (const bool hdr : {true, false}) {
        SCOPED_TRACE(hdr ? "HDR tab" : "3D LUT tab");
        lut3d_hdr_tests::FakeWorld world;
        world.menuType = hdr ? kMenuTypeHDR : kMenuType3DLUT;
        world.gamutMapping = false;
        world.model.stGamutInfo.listSupportedProfiles = {T_E_GAMUT_TYPE(3), T_E_GAMUT_TYPE(4), T_E_GAMUT_TYPE(14)};
        world.model.stGamutInfo.e3DLUTDefaultGamut = T_E_GAMUT_TYPE(14);
        world.model.stGamutInfo.eHDRDefaultGamut = T_E_GAMUT_TYPE(14);
        SetupTabPorts ports = world.ports();
        ports.pictureModeTitle = [](std::int32_t mode) {
            return mode == 1 ? tr("T_CALIBRATION_FOR_PICTUREMODE") : QStringLiteral("Mode %1").arg(mode);
        };
        // Gives 14 for mode 1 and 3 for the rest, never native (1), so the 1 expected below shows
        // that the missing mapping overrides the picture mode.
        ports.gamutForPictureMode = [](std::int32_t mode) { return mode == 1 ? 14 : 3; };
        std::unique_ptr<SetupTabState> tab;
        if (hdr) tab = std::make_unique<HdrTabState>(std::move(ports));
        else tab = std::make_unique<Lut3dTabState>(std::move(ports), Lut3dSliderPort{});
        const QString native = app::values::findStringForGamutEnum(1);
        // Mode 1 is the one that enables the menu when the monitor has gamut mapping, so it is the
        // harder case; "Mode 4" covers an ordinary mode.
        for (const QString& mode : {tr("T_CALIBRATION_FOR_PICTUREMODE"), QStringLiteral("Mode 4")}) {
            SCOPED_TRACE(mode.toStdString());
            tab->onPictureModeSelection(mode);
            EXPECT_EQ(tab->colorGamutPopUp.titles, QStringList({native}));
            EXPECT_EQ(tab->colorGamutPopUp.title, native);
            EXPECT_FALSE(tab->colorGamutPopUp.enabled);
            EXPECT_EQ(tab->target()->colorGamut, 1);
            EXPECT_DOUBLE_EQ(tab->target()->targetCoords.RedX1, 0.0);
            EXPECT_DOUBLE_EQ(tab->target()->targetCoords.BlueY3, 0.0);
            EXPECT_EQ(tab->summary.green, QStringLiteral("(0.0000, 0.0000)"));
            EXPECT_EQ(world.published, tab->target());
        }
        // The field belongs to Lut3dTabState, and the cast is valid because this branch runs when
        // that type was built above.
        if (!hdr) {
            EXPECT_FALSE(static_cast<Lut3dTabState&>(*tab).primaryFieldsEnabled);
        }
    }
}

}  // namespace
