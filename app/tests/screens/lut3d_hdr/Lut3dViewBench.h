#pragma once

#include <memory>
#include <string>
#include <utility>

#include <QString>
#include <QTest>

#include "TabFixtures.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "widgets/KestTextField.h"

namespace lut3d_hdr_tests {

inline constexpr std::int32_t kUIState3DLUTTab = 9;
inline constexpr std::int32_t kUIStateHDRTab = 10;

// A model whose contrast menu offers Maximum (1200:1), 500:1 and Manual.
inline void offerContrast(FakeWorld& world) {
    using Option = app::models::T_E_CONTRAST_RATIO_OPTION;
    world.model.stContrastRatioInfo.listContrastRatio = {Option(0), Option(2), Option(7)};
    world.model.stContrastRatioInfo.dWhiteContrastRatio = {{Option(0), 1200}, {Option(2), 500}};
}

// The 3D LUT tab on the world's ports, with the brightness slider of the model "27LVP01".
inline std::unique_ptr<app::lut3d_hdr::_3DLUTCalibrationViewController> make3DLUTTab(FakeWorld& world) {
    app::setup::BrightnessSliderPorts slider;
    slider.center = &world.center;
    slider.edidModelName = [] { return std::string("27LVP01"); };
    return std::make_unique<app::lut3d_hdr::_3DLUTCalibrationViewController>(world.ports(), std::move(slider));
}

// The 3D LUT tab of `model` on a fake world with one instrument, shown as
// the current screen (`uiState`); every chromaticity field takes keys (manual
// gamut and manual white point).
struct Lut3dViewBench {
    explicit Lut3dViewBench(std::int32_t state = kUIState3DLUTTab, T_S_MONITOR_MODEL_INFORMATION model = fullModel())
        : uiState(state) {
        world.model = std::move(model);
        world.instruments.push_back(instrument("i1Display Pro"));
        offerContrast(world);
        SetupTabPorts ports = world.ports();
        ports.currentUIState = [this] { return uiState; };
        app::setup::BrightnessSliderPorts slider;
        slider.center = &world.center;
        slider.edidModelName = [] { return std::string("27LVP01"); };
        tab = std::make_unique<app::lut3d_hdr::_3DLUTCalibrationViewController>(std::move(ports), std::move(slider));
        tab->state().primaryFieldsEnabled = true;
        tab->state().useManualWhitePointXYEnableDisable(true);
        tab->refreshView();
    }
    app::widgets::KestTextField* field(const char* name) const {
        return tab->view()->findChild<app::widgets::KestTextField*>(QString::fromLatin1(name));
    }
    // Types `keys` into an emptied field, key by key as the keyboard sends them.
    QString type(const char* name, const QString& keys) const {
        app::widgets::KestTextField* target = field(name);
        target->clear();
        QTest::keyClicks(target, keys);
        return target->text();
    }
    // Keys without a Latin-1 form go as key events carrying their text.
    static void typeText(app::widgets::KestTextField& target, const QString& keys) {
        for (const QChar key : keys) QTest::sendKeyEvent(QTest::Click, &target, Qt::Key_unknown, QString(key), Qt::NoModifier);
    }
    QString finish(const char* name) const {
        app::widgets::KestTextField* target = field(name);
        QTest::keyClick(target, Qt::Key_Return);
        return target->text();
    }
    const MainViewData& target() const { return *tab->state().target(); }

    std::int32_t uiState;
    FakeWorld world;
    std::unique_ptr<app::lut3d_hdr::_3DLUTCalibrationViewController> tab;
};

}  // namespace lut3d_hdr_tests
