#include <memory>

#include <QLabel>

#include <gtest/gtest.h>

#include "ScreenProbes.h"
#include "TabFixtures.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "widgets/KestPopUpButton.h"

namespace {

using namespace app::lut3d_hdr;
using app::models::T_E_PICTUREMODE;
using lut3d_hdr_tests::FakeWorld;

// Either tab, made on the world's model and shown.
struct TabOf {
    std::unique_ptr<app::window::ISetupScreenController> tab;
    SetupTabState* state = nullptr;
    SetupTabView* view = nullptr;

    explicit TabOf(FakeWorld& world) {
        if (world.menuType == kMenuType3DLUT) {
            app::setup::BrightnessSliderPorts slider;
            slider.center = &world.center;
            auto lut3d = std::make_unique<_3DLUTCalibrationViewController>(world.ports(), std::move(slider));
            state = &lut3d->state();
            view = &lut3d->tabView();
            tab = std::move(lut3d);
        } else {
            auto hdr = std::make_unique<HDRCalibrationViewController>(world.ports());
            state = &hdr->state();
            view = &hdr->tabView();
            tab = std::move(hdr);
        }
    }
};

// Without picture-mode selection the picture-mode pull-down is hidden, the
// gamut pull-down takes its place (both spacings 0) and the target's picture
// mode is left alone; with it, the pull-down is shown with the spacings 16 and
// 130, and a default of 0 is shown as it is (no mode of the list is taken in its place).
TEST(Screens, TabGamutPictureModeMenuFollowsTheMonitor) {
    constexpr int kPictureModeColumn = 24;
    constexpr int kGamutColumnAfterPictureModes = 24 + 260 + 16;
    const struct {
        const char* name;
        std::int64_t menu;
        bool pictureModeMonitor;
        T_E_PICTUREMODE defaultMode;
        bool shown;
        std::int32_t pictureMode;  // the target's after the tab opened
        int gamutLeft;
    } rows[] = {
        {"3D LUT, picture modes", kMenuType3DLUT, true, T_E_PICTUREMODE(12), true, 12, kGamutColumnAfterPictureModes},
        {"HDR, picture modes", kMenuTypeHDR, true, T_E_PICTUREMODE(6), true, 6, kGamutColumnAfterPictureModes},
        {"3D LUT, none", kMenuType3DLUT, false, T_E_PICTUREMODE(12), false, 0, kPictureModeColumn},
        {"HDR, none", kMenuTypeHDR, false, T_E_PICTUREMODE(6), false, 0, kPictureModeColumn},
        {"3D LUT, default 0", kMenuType3DLUT, true, T_E_PICTUREMODE(0), true, 0, kGamutColumnAfterPictureModes},
        {"HDR, default 0", kMenuTypeHDR, true, T_E_PICTUREMODE(0), true, 0, kGamutColumnAfterPictureModes},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeWorld world;
        world.menuType = row.menu;
        world.model.bIsSelectPictureModeSupported = row.pictureModeMonitor;
        world.model.st3DLUTPictureModeInfo.e3DLUTDefaultPictureMode = row.defaultMode;
        world.model.stHDRPictureModeInfo.eHDRDefaultPictureMode = row.defaultMode;
        TabOf tab(world);
        const SetupTabState& state = *tab.state;
        EXPECT_EQ(state.pictureModeShown, row.shown);
        EXPECT_DOUBLE_EQ(state.colorGamutLeadingSpacing, row.shown ? 16.0 : 0.0);
        EXPECT_DOUBLE_EQ(state.pictureModeLabelWidth, row.shown ? 130.0 : 0.0);
        EXPECT_EQ(state.target()->PictureMode, row.pictureMode);
        if (row.shown) {
            EXPECT_EQ(state.pictureModePopUp.title, QStringLiteral("Mode %1").arg(row.pictureMode));
        }

        SetupTabView& view = *tab.view;
        EXPECT_EQ(view.pictureModePopUp->isVisibleTo(&view), row.shown);
        EXPECT_EQ(view.colorGamutPopUp->x(), row.gamutLeft);
        EXPECT_EQ(view.colorGamutLabel->x(), row.gamutLeft);
    }
}

}  // namespace
