#include <array>

#include <gtest/gtest.h>

#include "StandardTabBench.h"
#include "engine/values/GamutTable.h"
#include "engine/values/PictureModeTable.h"
#include "screens/data/MainViewData.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestTextField.h"

namespace {

using app::models::T_E_GAMUT_TYPE;
using app::models::T_E_PICTUREMODE;
using app::widgets::KestPopUpButton;

constexpr const char* kPictureModesModel = "TEST-PICTURE-MODES";

// A picture-mode model of the test's own: calibration modes 1, 12, 13 and
// fixed modes whose gamut the tab must follow.
app::models::T_S_MONITOR_MODEL_INFORMATION pictureModeModel() {
    app::models::T_S_MONITOR_MODEL_INFORMATION record;
    record.bIsSelectPictureModeSupported = true;
    record.st1DLUTPictureModeInfo.list1DLUTSupportedPictureModes = {
        app::models::PICTUREMODE_CALIBRATION, app::models::PICTUREMODE_BT2100_HLG, app::models::PICTUREMODE_SRGB,
        app::models::PICTUREMODE_ADOBE_RGB, app::models::PICTUREMODE_CALIBRATION_SLOT_1};
    record.st1DLUTPictureModeInfo.e1DLUTDefaultPictureMode = app::models::PICTUREMODE_CALIBRATION;
    record.stGamutInfo.listSupportedProfiles = {app::models::GAMUT_SRGB, app::models::GAMUT_ADOBE_RGB,
                                                app::models::GAMUT_MANUAL, app::models::GAMUT_BT2020};
    record.stGamutInfo.e1DLUTDefaultGamut = app::models::GAMUT_ADOBE_RGB;
    record.stGamutInfo.e3DLUTDefaultGamut = app::models::GAMUT_P3_D65;
    return record;
}

// Each picture mode brings its own gamut; only the calibration modes leave the
// gamut pop-up to the user, and a gamut the model does not list selects no entry.
TEST(Screens, SetupEntryGamutPerPictureMode) {
    struct Case {
        T_E_PICTUREMODE mode;
        bool supports3DLUT;
        T_E_GAMUT_TYPE gamut;
        bool listed;
        bool selectable;
    };
    const Case cases[] = {
        {app::models::PICTUREMODE_BT2100_HLG, false, app::models::GAMUT_BT2020, true, false},
        {app::models::PICTUREMODE_SRGB, false, app::models::GAMUT_SRGB, true, false},
        {app::models::PICTUREMODE_CALIBRATION, false, app::models::GAMUT_ADOBE_RGB, true, true},
        // On a 3D LUT model the calibration mode takes the 3D LUT default, here not listed.
        {app::models::PICTUREMODE_CALIBRATION, true, app::models::GAMUT_P3_D65, false, true},
        {app::models::PICTUREMODE_CALIBRATION_SLOT_1, false, app::models::GAMUT_ADOBE_RGB, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << (c.supports3DLUT ? " 3D LUT" : ""));
        StandardTabBench bench(kPictureModesModel);
        bench.engine->supports3DLUT = c.supports3DLUT;
        bench.hub->readProfileManager().AddMonitorProfileInfo(kPictureModesModel, pictureModeModel());
        auto& tab = bench.tab();
        auto* modes = bench.child<KestPopUpButton>("m_PictureModeComboBox");
        auto* gamuts = bench.child<KestPopUpButton>("m_ColorGamutComboBox");
        // Start from another mode so that the case's mode is a real change.
        const auto other = c.mode == app::models::PICTUREMODE_ADOBE_RGB ? app::models::PICTUREMODE_SRGB
                                                                         : app::models::PICTUREMODE_ADOBE_RGB;
        pick(*modes, app::values::findStringForPictureMode(other));
        pick(*modes, app::values::findStringForPictureMode(c.mode));
        EXPECT_EQ(tab.target()->PictureMode, c.mode);
        EXPECT_EQ(tab.target()->colorGamut, c.gamut);
        EXPECT_EQ(gamuts->title(), app::values::findStringForGamutEnum(c.gamut));
        EXPECT_EQ(gamuts->indexOfSelectedItem() > 0, c.listed);
        EXPECT_EQ(gamuts->isEnabled(), c.selectable);
    }
}

// A rebuild for a gamut that no entry lists selects nothing and leaves the
// target's gamut and primaries as they were: codes without a label, and a
// listed preset's code the model does not offer.
TEST(Screens, SetupEntryUnknownGamutLeavesTheTarget) {
    struct Case {
        std::int32_t gamut;
        const char* title;
    };
    for (const Case& c : {Case{0, ""}, Case{15, ""}, Case{app::models::GAMUT_P3_D65, "P3-D65"}}) {
        SCOPED_TRACE(c.gamut);
        StandardTabBench bench(kPictureModesModel);
        bench.hub->readProfileManager().AddMonitorProfileInfo(kPictureModesModel, pictureModeModel());
        auto& tab = bench.tab();
        auto* gamuts = bench.child<KestPopUpButton>("m_ColorGamutComboBox");
        auto* red = bench.child<app::widgets::KestTextField>("m_RedXValue");
        const QString redText = red->text();
        const double redX = tab.target()->targetCoords.RedX1;
        tab.target()->colorGamut = c.gamut;
        tab.initializeView(false);
        EXPECT_EQ(tab.target()->colorGamut, c.gamut);
        EXPECT_EQ(gamuts->indexOfSelectedItem(), -1);
        EXPECT_EQ(gamuts->title(), QString::fromLatin1(c.title));
        EXPECT_EQ(red->text(), redText);
        EXPECT_EQ(tab.target()->targetCoords.RedX1, redX);
    }
}

// With the gamut in force unlisted, a cancelled profile chooser shows that
// gamut's title again, with nothing selected.
TEST(Screens, SetupHandlersCancelledSheetKeepsAnUnlistedGamut) {
    StandardTabBench bench(kPictureModesModel);
    bench.engine->supports3DLUT = true;
    bench.hub->readProfileManager().AddMonitorProfileInfo(kPictureModesModel, pictureModeModel());
    auto& tab = bench.tab();
    auto* gamuts = bench.child<KestPopUpButton>("m_ColorGamutComboBox");
    ASSERT_EQ(tab.target()->colorGamut, app::models::GAMUT_P3_D65);
    ASSERT_EQ(gamuts->indexOfSelectedItem(), -1);
    gamuts->selectItemAtIndex(gamuts->numberOfItems() - 1);  // the load-profile entry
    Q_EMIT gamuts->actionTriggered();
    EXPECT_EQ(bench.chooserOpened, 1);
    EXPECT_EQ(gamuts->title(), QStringLiteral("P3-D65"));
    EXPECT_EQ(gamuts->indexOfSelectedItem(), -1);
    EXPECT_EQ(tab.target()->colorGamut, app::models::GAMUT_P3_D65);
}

// A model without picture modes shows the gamut pop-up only with sRGB gamut
// mapping; either way the default gamut's targets are taken.
TEST(Screens, SetupEntryGamutWithoutPictureModes) {
    for (const bool mapping : {true, false}) {
        SCOPED_TRACE(mapping ? "mapping" : "no mapping");
        StandardTabBench bench(kPictureModesModel);
        bench.gamutMappingSRGB = mapping;
        auto record = pictureModeModel();
        record.bIsSelectPictureModeSupported = false;
        bench.hub->readProfileManager().AddMonitorProfileInfo(kPictureModesModel, record);
        auto& tab = bench.tab();
        auto* gamuts = bench.child<KestPopUpButton>("m_ColorGamutComboBox");
        EXPECT_EQ(gamuts->isVisibleTo(tab.view()), mapping);
        EXPECT_EQ(tab.target()->colorGamut, app::models::GAMUT_ADOBE_RGB);
        EXPECT_EQ(bench.child<app::widgets::KestTextField>("m_RedXValue")->text(), QStringLiteral("0.6400"));
        EXPECT_EQ(bench.child<app::widgets::KestTextField>("m_GreenYValue")->text(), QStringLiteral("0.7100"));
    }
}

// Without picture modes the model's default gamut runs its preset by code,
// BT.709 (12) and BT.2020 (13) included, with the pop-up shown (sRGB gamut
// mapping) or hidden. A default of 0 names no gamut: no preset runs, and the
// target keeps its gamut (0) instead of becoming sRGB.
TEST(Screens, SetupEntryDefaultGamutWithoutPictureModes) {
    struct Case {
        T_E_GAMUT_TYPE gamut;
        std::array<const char*, 6> primaries;  // empty: no preset's
    };
    const Case cases[] = {
        {app::models::GAMUT_BT709, {"0.6400", "0.3300", "0.3000", "0.6000", "0.1500", "0.0600"}},
        {app::models::GAMUT_BT2020, {"0.7080", "0.2920", "0.1700", "0.7970", "0.1310", "0.0460"}},
        {app::models::GAMUT_NONE, {}},
    };
    const char* names[] = {"m_RedXValue", "m_RedYValue", "m_GreenXValue", "m_GreenYValue", "m_BlueXValue", "m_BlueYValue"};
    for (const Case& c : cases) {
        for (const bool mapping : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "gamut " << c.gamut << (mapping ? ", mapping" : ", no mapping"));
            StandardTabBench bench(kPictureModesModel);
            bench.gamutMappingSRGB = mapping;
            auto record = pictureModeModel();
            record.bIsSelectPictureModeSupported = false;
            record.stGamutInfo.listSupportedProfiles = {app::models::GAMUT_SRGB, app::models::GAMUT_BT709,
                                                        app::models::GAMUT_BT2020};
            record.stGamutInfo.e1DLUTDefaultGamut = c.gamut;
            bench.hub->readProfileManager().AddMonitorProfileInfo(kPictureModesModel, record);
            auto& tab = bench.tab();
            auto* gamuts = bench.child<KestPopUpButton>("m_ColorGamutComboBox");
            EXPECT_EQ(tab.target()->colorGamut, c.gamut);
            QStringList texts;
            for (const char* name : names) texts.append(bench.child<app::widgets::KestTextField>(name)->text());
            if (c.primaries[0] != nullptr) {
                for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(texts[i], QString::fromLatin1(c.primaries[i])) << names[i];
            } else {
                const QStringList srgb = {"0.6400", "0.3300", "0.3000", "0.6000", "0.1500", "0.0600"};
                EXPECT_NE(texts, srgb) << "no sRGB preset ran";
            }
            if (mapping) {
                EXPECT_EQ(gamuts->title(), app::values::findStringForGamutEnum(c.gamut));
                EXPECT_EQ(gamuts->indexOfSelectedItem() > 0, c.gamut != app::models::GAMUT_NONE);
            }
        }
    }
}

}  // namespace
