#include <lcms2.h>
#include <lcms2_plugin.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QFileDialog>
#include <QPointer>

#include <gtest/gtest.h>

#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "TargetTabProgram.h"
#include "engine/values/GamutTable.h"
#include "engine/values/PictureModeTable.h"
#include "lab/harness/LabApplication.h"
#include "lab/harness/LabUsbBus.h"
#include "platform/NotificationCenter.h"
#include "platform/kits/KitScript.h"
#include "profiles/DefaultProfileFolders.h"
#include "report/GraphAxes.h"
#include "report/KestCIChartView.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "usb/InstrumentIdentity.h"
#include "usb/LabInstrumentDevices.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestTextField.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;
using app::lut3d_hdr::_3DLUTCalibrationViewController;
using app::lut3d_hdr::SetupTabView;
namespace fs = std::filesystem;

// The lab monitor whose model offers the 3D LUT tab (the default lab's model
// has none), its 3D LUT picture modes in menu order, and its instrument.
constexpr const char* kLut3dLab = "scaler-6.json";
constexpr std::int32_t kLabPictureModes[] = {1, 4, 8, 9, 10, 11};
constexpr std::int32_t kSrgbPictureMode = 9;
constexpr std::int32_t kSrgbGamut = 3;
const QString kLabInstrument = QStringLiteral("i1Display Pro");

QStringList popUpRows(const app::widgets::KestPopUpButton& popUp) {
    QStringList rows;
    for (int i = 1; i < popUp.numberOfItems(); ++i) rows.append(popUp.itemTitleAtIndex(i));
    return rows;
}

// Picks the pop-up's row `title` as its menu does.
void pick(app::widgets::KestPopUpButton& popUp, const QString& title) {
    ASSERT_NE(popUp.indexOfItemWithTitle(title), -1) << title.toStdString();
    popUp.selectItemWithTitle(title);
    Q_EMIT popUp.actionTriggered();
}

// The QTest click on the 3D LUT tab button opens a tab built for the lab's
// monitor: its picture modes, its instrument, and (the monitor mapping its
// gamut) a picture-mode choice that brings the mode's gamut.
TEST_F(E2E, Tab3DLUTShowsTheLabMonitorsPictureModesAndInstrument) {
    ASSERT_NO_FATAL_FAILURE(startOn(withGamutMapping(kLut3dLab)));
    platform::NotificationCenter::defaultCenter().post("CalibratorListUpdated");
    auto* tab = openTab<_3DLUTCalibrationViewController>("3DLUT", eUIState3DLUTTab);
    ASSERT_NE(tab, nullptr);
    SetupTabView& view = tab->tabView();
    ASSERT_TRUE(view.isVisible());

    QStringList modes;
    for (const std::int32_t mode : kLabPictureModes) modes.append(app::values::findStringForPictureMode(mode));
    EXPECT_TRUE(view.pictureModePopUp->isVisible());
    EXPECT_EQ(popUpRows(*view.pictureModePopUp), modes);
    EXPECT_EQ(view.pictureModePopUp->title(), modes.front()) << "the model's default 3D LUT picture mode";

    EXPECT_TRUE(view.calibratorPopUp->isEnabled());
    // The lab's USB bus carries its instrument under every vendor kit; the engine's active one is chosen.
    EXPECT_TRUE(popUpRows(*view.calibratorPopUp).contains(kLabInstrument));
    EXPECT_EQ(view.calibratorPopUp->title(), kLabInstrument);
    EXPECT_TRUE(view.calibrateButton->mbIsEnabled());

    pick(*view.pictureModePopUp, app::values::findStringForPictureMode(kSrgbPictureMode));
    EXPECT_EQ(tab->state().target()->PictureMode, kSrgbPictureMode);
    EXPECT_EQ(tab->state().target()->colorGamut, kSrgbGamut);
    EXPECT_EQ(view.colorGamutPopUp->title(), app::values::findStringForGamutEnum(kSrgbGamut));
    EXPECT_FALSE(view.colorGamutPopUp->isEnabled()) << "a standard picture mode fixes its gamut";
}

// The lab's instrument answers through the kit `kept` alone (set before the
// program starts, whose lab bus then carries that kit's device only).
void attachTheLabsInstrumentThroughOneKit(std::string_view kept) {
    for (const app::usb::InstrumentRow& row : app::usb::instrumentTable()) {
        const std::string_view kit = row.labKit;
        if (!kit.empty() && kit != kept) platform::kits::script().setNumber(std::string(kit) + ".attached", 0);
    }
}

// A second instrument plugged into the lab's USB bus while the program runs
// reaches the tab through the program's own watcher and list: listed in the
// tab's order, with the chosen instrument kept; unplugged, it goes again.
TEST_F(E2E, Tab3DLUTListsASecondInstrumentPluggedThroughTheLab) {
    constexpr std::string_view kLabKit = "i1Display3";
    constexpr std::string_view kSecondKit = "GS1160B";
    const QString secondInstrument = QStringLiteral("GS1160B");
    platform::kits::ScopedKitScript scripted;
    attachTheLabsInstrumentThroughOneKit(kLabKit);
    // The lab attaches the two kit instruments only, not its protocol ones.
    std::ifstream shipped(lab::labDataFolder() / kLut3dLab);
    std::string description{std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()};
    description.insert(description.find('{') + 1, R"("instruments": ["i1Display Pro", "GS1160B"],)");
    const std::filesystem::path labFile = home() / "two-kit-instruments.json";
    std::ofstream(labFile) << description;
    ASSERT_NO_FATAL_FAILURE(startOn(labFile.string()));
    auto* tab = openTab<_3DLUTCalibrationViewController>("3DLUT", eUIState3DLUTTab);
    ASSERT_NE(tab, nullptr);
    SetupTabView& view = tab->tabView();
    app::widgets::KestPopUpButton& instruments = *view.calibratorPopUp;
    ASSERT_EQ(popUpRows(instruments), QStringList{kLabInstrument});
    ASSERT_EQ(instruments.title(), kLabInstrument);

    auto updates = std::make_shared<std::atomic<int>>(0);
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    const auto observer =
        center.addObserver("CalibratorListUpdated", [updates](const platform::Notification&) { ++*updates; });
    // Plugged in: the lab's instrument answers through the second kit too, and
    // that kit's device arrives on the lab's bus.
    lab::LabUsbBus& bus = program->lab()->usbBus();
    const auto plugged = app::usb::labKitInstrumentDevice(kSecondKit, static_cast<int>(bus.devices().size()) + 1);
    ASSERT_TRUE(plugged);
    platform::kits::script().setNumber(std::string(kSecondKit) + ".attached", 1);
    ASSERT_TRUE(bus.plug(*plugged));
    // Case-insensitive order: "GS1160B" before "i1Display Pro".
    const QStringList both{secondInstrument, kLabInstrument};
    EXPECT_TRUE(ProgramHarness::waitFor([&] { return popUpRows(instruments) == both; }, 20s))
        << popUpRows(instruments).join(u',').toStdString();
    EXPECT_GT(updates->load(), 0) << "the program announced the new list";
    EXPECT_EQ(instruments.title(), kLabInstrument) << "the chosen instrument stays chosen";
    EXPECT_TRUE(instruments.isEnabled());
    EXPECT_TRUE(view.calibrateButton->mbIsEnabled());

    const int announced = updates->load();
    ASSERT_TRUE(bus.unplug(plugged->location));
    platform::kits::script().setNumber(std::string(kSecondKit) + ".attached", 0);
    EXPECT_TRUE(ProgramHarness::waitFor([&] { return popUpRows(instruments) == QStringList{kLabInstrument}; }, 20s))
        << popUpRows(instruments).join(u',').toStdString();
    EXPECT_GT(updates->load(), announced);
    EXPECT_EQ(instruments.title(), kLabInstrument);
    center.removeObserver(observer);
}

struct Chromaticity {
    double x = 0.0;
    double y = 0.0;
};

// The primaries Little CMS reads from a matrix profile: each colorant taken
// back through the inverse of the profile's chromatic adaptation.
std::optional<std::array<Chromaticity, 3>> colorantsOf(const fs::path& file) {
    cmsHPROFILE profile = cmsOpenProfileFromFile(file.c_str(), "r");
    if (profile == nullptr) return std::nullopt;
    std::optional<std::array<Chromaticity, 3>> primaries;
    const auto* chad = static_cast<const cmsFloat64Number*>(cmsReadTag(profile, cmsSigChromaticAdaptationTag));
    cmsMAT3 adaptation;
    cmsMAT3 back;
    if (chad != nullptr) {
        for (int row = 0; row < 3; ++row) _cmsVEC3init(&adaptation.v[row], chad[3 * row], chad[3 * row + 1], chad[3 * row + 2]);
    }
    if (chad != nullptr && _cmsMAT3inverse(&adaptation, &back)) {
        std::array<Chromaticity, 3> found{};
        const cmsTagSignature tags[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
        std::size_t read = 0;
        for (; read < 3; ++read) {
            const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tags[read]));
            if (xyz == nullptr) break;
            cmsVEC3 adapted;
            cmsVEC3 source;
            _cmsVEC3init(&adapted, xyz->X, xyz->Y, xyz->Z);
            _cmsMAT3eval(&source, &back, &adapted);
            const double sum = source.n[VX] + source.n[VY] + source.n[VZ];
            found[read] = {source.n[VX] / sum, source.n[VY] / sum};
        }
        if (read == 3) primaries = found;
    }
    cmsCloseProfile(profile);
    return primaries;
}

// How dark the darkest pixel around a chromaticity's point on the tab's CIE
// chart is, as its largest channel: a drawn (black) triangle corner is low,
// the saturated chart picture high.
int darkestAt(const QImage& render, QWidget& view, Chromaticity at) {
    const QRect chart = screen_test::rectOf(view, QStringLiteral("m_CIEChartView"));
    const QPoint point = chart.topLeft() + QPoint(static_cast<int>(app::report::axes::chartViewX(at.x)),
                                                  chart.height() - static_cast<int>(app::report::axes::chartViewY(at.y)));
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor colour = render.pixelColor(point + QPoint(dx, dy));
            darkest = std::min(darkest, std::max({colour.red(), colour.green(), colour.blue()}));
        }
    }
    return darkest;
}

// A profile chosen through the gamut menu's dialog (on a monitor that maps
// its gamut): the six primary fields show its colorants as Little CMS reads
// them, to four decimals, and the CIE chart draws its triangle.
TEST_F(E2E, TabGamutProfileChosenThroughTheDialogFillsThePrimariesAndTheChart) {
    ASSERT_NO_FATAL_FAILURE(startOn(withGamutMapping(kLut3dLab)));
    auto* tab = openTab<_3DLUTCalibrationViewController>("3DLUT", eUIState3DLUTTab);
    ASSERT_NE(tab, nullptr);
    SetupTabView& view = tab->tabView();
    // Written by the project's profile writer when the program is built.
    const auto written = app::profiles::findDefaultProfile("Lumivane_LinearGamut_AdobeRGB.icc");
    ASSERT_TRUE(written);
    const fs::path folder = home() / "chosen";
    fs::create_directories(folder);
    const fs::path profile = folder / "Office.icc";
    fs::copy_file(*written, profile);
    const auto primaries = colorantsOf(profile);
    ASSERT_TRUE(primaries);

    const QSize size(SetupTabView::kWidth, SetupTabView::kHeight);
    const int before = darkestAt(screen_test::renderScreen(view, size), view, (*primaries)[0]);
    // The dialog as a widget the test drives, whatever the platform offers.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    app::widgets::KestPopUpButton& gamuts = *view.colorGamutPopUp;
    ASSERT_TRUE(gamuts.isVisible() && gamuts.isEnabled()) << "the gamut menu of the calibration picture mode";
    gamuts.selectItemAtIndex(gamuts.numberOfItems() - 1);
    Q_EMIT gamuts.actionTriggered();
    // The tab's window-modal dialog over the main window.
    QPointer<QFileDialog> chooser;
    ProgramHarness::waitFor([&] { return (chooser = view.window()->findChild<QFileDialog*>()) && chooser->isVisible(); }, 10s);
    ASSERT_FALSE(chooser.isNull()) << "the load entry opened no dialog";
    chooser->selectFile(QString::fromStdString(profile.string()));
    static_cast<QDialog*>(chooser.data())->accept();  // as its Open button does
    ProgramHarness::waitFor([&chooser] { return chooser.isNull() || !chooser->isVisible(); }, 5s);

    EXPECT_EQ(tab->state().target()->colorGamut, 11);
    EXPECT_EQ(gamuts.title(), QStringLiteral("Office.icc"));
    const char* fields[] = {"m_RedXValue", "m_RedYValue", "m_GreenXValue", "m_GreenYValue", "m_BlueXValue", "m_BlueYValue"};
    for (std::size_t c = 0; c < 3; ++c) {
        auto* x = view.findChild<app::widgets::KestTextField*>(QString::fromLatin1(fields[2 * c]));
        auto* y = view.findChild<app::widgets::KestTextField*>(QString::fromLatin1(fields[2 * c + 1]));
        ASSERT_TRUE(x != nullptr && y != nullptr);
        EXPECT_EQ(x->text(), QString::asprintf("%0.4f", (*primaries)[c].x)) << fields[2 * c];
        EXPECT_EQ(y->text(), QString::asprintf("%0.4f", (*primaries)[c].y)) << fields[2 * c + 1];
    }
    const QImage after = screen_test::renderScreen(view, size);
    screen_test::saveScreenshot(after, "Lut3dTab", "profile-gamut");
    EXPECT_GT(before, 200) << "no triangle corner at the profile's red before";
    EXPECT_LT(darkestAt(after, view, (*primaries)[0]), 160) << "the triangle's corner at the profile's red";
}

}  // namespace
