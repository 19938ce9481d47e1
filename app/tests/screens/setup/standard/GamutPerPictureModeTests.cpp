#include <array>

#include <QLabel>

#include <gtest/gtest.h>

#include "StandardTabBench.h"
#include "engine/values/GamutTable.h"
#include "engine/values/PictureModeTable.h"
#include "screens/data/MainViewData.h"
#include "widgets/KestCustomButton.h"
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
// mapping; either way the default gamut's targets are taken, its primaries
// only with the mapping (without it the run calibrates the native gamut).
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
        EXPECT_EQ(tab.target()->colorGamut, mapping ? app::models::GAMUT_ADOBE_RGB : app::models::GAMUT_NATIVE);
        EXPECT_EQ(bench.child<app::widgets::KestTextField>("m_RedXValue")->text(),
                  mapping ? QStringLiteral("0.6400") : QStringLiteral("0.0000"));
        EXPECT_EQ(bench.child<app::widgets::KestTextField>("m_GreenYValue")->text(),
                  mapping ? QStringLiteral("0.7100") : QStringLiteral("0.0000"));
        EXPECT_EQ(tab.target()->targetCoords.GreenY2, mapping ? 0.71F : 0.0F);
    }
}

// A picture-mode model without gamut mapping: whatever the picture mode, the
// pop-up offers and shows Native only, disabled; the target the run gets is
// native, with the picture mode's other targets (BT.2100 HLG's gamma 2.4).
TEST(Screens, SetupEntryWithoutMappingOffersOnlyTheNativeGamut) {
    StandardTabBench bench(kPictureModesModel);
    bench.gamutMappingSRGB = false;
    bench.hub->readProfileManager().AddMonitorProfileInfo(kPictureModesModel, pictureModeModel());
    auto& tab = bench.tab();
    auto* modes = bench.child<KestPopUpButton>("m_PictureModeComboBox");
    auto* gamuts = bench.child<KestPopUpButton>("m_ColorGamutComboBox");
    const QString native = app::values::findStringForGamutEnum(app::models::GAMUT_NATIVE);
    for (const auto mode : {app::models::PICTUREMODE_BT2100_HLG, app::models::PICTUREMODE_CALIBRATION}) {
        SCOPED_TRACE(::testing::Message() << "mode " << mode);
        pick(*modes, app::values::findStringForPictureMode(mode));
        EXPECT_EQ(tab.target()->colorGamut, app::models::GAMUT_NATIVE);
        EXPECT_EQ(gamuts->title(), native);
        EXPECT_EQ(gamuts->numberOfItems(), 2) << "the separator and Native";
        EXPECT_EQ(gamuts->indexOfSelectedItem(), 1);
        EXPECT_FALSE(gamuts->isEnabled());
        EXPECT_FALSE(bench.child<app::widgets::KestTextField>("m_RedXValue")->isEnabled());
        EXPECT_EQ(bench.child<app::widgets::KestTextField>("m_BlueYValue")->text(), QStringLiteral("0.0000"));
        EXPECT_EQ(tab.target()->targetCoords.RedX1, 0.0);
        EXPECT_EQ(bench.child<QLabel>("m_summaryRedValue")->text(), QStringLiteral("(0.0000, 0.0000)"));
    }
    pick(*modes, app::values::findStringForPictureMode(app::models::PICTUREMODE_BT2100_HLG));
    EXPECT_FLOAT_EQ(tab.target()->gamma, 2.4F);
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
            QStringList texts;
            for (const char* name : names) texts.append(bench.child<app::widgets::KestTextField>(name)->text());
            if (!mapping) {
                // The preset's other targets (gamma 2.4), the native gamut's primaries.
                EXPECT_EQ(tab.target()->colorGamut, app::models::GAMUT_NATIVE);
                EXPECT_EQ(texts, QStringList(6, QStringLiteral("0.0000")));
                if (c.primaries[0] != nullptr) {
                    EXPECT_FLOAT_EQ(tab.target()->gamma, 2.4F);
                }
                continue;
            }
            EXPECT_EQ(tab.target()->colorGamut, c.gamut);
            if (c.primaries[0] != nullptr) {
                for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(texts[i], QString::fromLatin1(c.primaries[i])) << names[i];
            } else {
                const QStringList srgb = {"0.6400", "0.3300", "0.3000", "0.6000", "0.1500", "0.0600"};
                EXPECT_NE(texts, srgb) << "no sRGB preset ran";
            }
            EXPECT_EQ(gamuts->title(), app::values::findStringForGamutEnum(c.gamut));
            EXPECT_EQ(gamuts->indexOfSelectedItem() > 0, c.gamut != app::models::GAMUT_NONE);
        }
    }
}

// The Manual gamut starts at 0.0000 in all six fields, and Start waits for a
// triangle: a primary typed off the chromaticity diagram, or a triangle without
// area, is refused where it is typed (the field shows what the target holds);
// a primary missing a coordinate is left to be typed. Only a whole triangle
// reaches the target.
TEST(Screens, SetupEntryManualPrimariesMustMakeATriangle) {
    StandardTabBench bench(kPictureModesModel);
    bench.hub->readProfileManager().AddMonitorProfileInfo(kPictureModesModel, pictureModeModel());
    auto& tab = bench.tab();
    bench.hub->setCurrentUIState(1);
    auto* gamuts = bench.child<KestPopUpButton>("m_ColorGamutComboBox");
    auto* start = bench.child<app::widgets::KestCustomButton>("m_ObjCalibrationButton");
    ASSERT_TRUE(start->mbIsEnabled()) << "an instrument is listed";
    pick(*gamuts, app::values::findStringForGamutEnum(app::models::GAMUT_MANUAL));
    ASSERT_EQ(tab.target()->colorGamut, app::models::GAMUT_MANUAL);
    const auto field = [&bench](const char* name) { return bench.child<app::widgets::KestTextField>(name); };
    const auto type = [&](const char* name, const char* keys) {
        return StandardTabBench::typeKeys(*field(name), QString::fromLatin1(keys), true);
    };
    EXPECT_EQ(field("m_RedXValue")->text(), QStringLiteral("0.0000"));
    EXPECT_FALSE(start->mbIsEnabled()) << "no triangle yet";

    // R (0.7, 0), G (0, 0), B (0, 0): kept as typed, nothing taken, no start.
    EXPECT_EQ(type("m_RedXValue", "0.7"), QStringLiteral("0.7"));
    EXPECT_EQ(tab.target()->targetCoords.RedX1, 0.0);
    EXPECT_FALSE(start->mbIsEnabled());
    // (0.7, 0.9) lies off the diagram: the y field shows the target's again.
    EXPECT_EQ(type("m_RedYValue", "0.9"), QStringLiteral("0.0000"));
    EXPECT_FALSE(start->mbIsEnabled());

    type("m_RedYValue", "0.29");
    type("m_GreenXValue", "0.2");
    type("m_GreenYValue", "0.7");
    type("m_BlueXValue", "0.15");
    EXPECT_FALSE(start->mbIsEnabled()) << "blue still has no y";
    type("m_BlueYValue", "0.06");
    EXPECT_TRUE(start->mbIsEnabled());
    const ClrSpaceTraiangleCoords& taken = tab.target()->targetCoords;
    EXPECT_FLOAT_EQ(static_cast<float>(taken.RedX1), 0.7F);
    EXPECT_FLOAT_EQ(static_cast<float>(taken.GreenY2), 0.7F);
    EXPECT_FLOAT_EQ(static_cast<float>(taken.BlueY3), 0.06F);

    // Blue moved onto green leaves no area: refused, the triangle stays.
    type("m_BlueXValue", "0.2");
    EXPECT_EQ(type("m_BlueYValue", "0.7"), QStringLiteral("0.0600"));
    EXPECT_TRUE(start->mbIsEnabled());
    EXPECT_FLOAT_EQ(static_cast<float>(tab.target()->targetCoords.BlueX3), 0.2F);
    EXPECT_FLOAT_EQ(static_cast<float>(tab.target()->targetCoords.BlueY3), 0.06F);
}

}  // namespace
