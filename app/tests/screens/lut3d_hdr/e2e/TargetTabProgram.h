#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "ProgramHarness.h"
#include "lab/description/LabDescription.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestCustomButton.h"

// The program on a lab, its main window shown with the tutorial closed, for
// the 3D LUT and HDR tabs' end-to-end tests (one fixture for every file of
// this test program: a test suite has one fixture class).
namespace lut3d_hdr_e2e {

// The lab monitor's brightness and picture-mode registers.
inline constexpr std::uint8_t kBrightnessRegister = 0x10;
inline constexpr std::uint8_t kPictureModeRegister = 0x15;

class TargetTabProgram : public helpers_test::HomeFolderTest {
protected:
    // Starts the program on "default" or on a shipped lab description file.
    void startOn(const std::string& labFile) {
        using namespace std::chrono_literals;
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        setVariable("LUMIVANE_LAB", labFile == "default" ? labFile : (lab::labDataFolder() / labFile).string());
        program = std::make_unique<screen_test::ProgramHarness>();
        program->start();
        ASSERT_NE(program->lab(), nullptr);
        std::string why;
        ASSERT_TRUE(screen_test::ProgramHarness::waitForEngine(60s, &why)) << why;
        ASSERT_TRUE(screen_test::ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    }
    // A copy of the shipped lab description `labFile` (in the test's home) whose
    // monitor reports sRGB gamut mapping (bit 7 of 0xE9): its tabs offer the
    // model's gamuts and recent profiles, which a monitor without it does not.
    std::string withGamutMapping(const std::string& labFile) {
        std::ifstream shipped(lab::labDataFolder() / labFile);
        const std::string text{std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()};
        std::smatch found;
        static const std::regex field(R"("panelInformation": ([0-9]+))");
        if (!std::regex_search(text, found, field)) {
            ADD_FAILURE() << labFile << " names no panelInformation";
            return labFile;
        }
        const int mapped = std::stoi(found[1].str()) | 0x80;
        const std::filesystem::path copy = home() / ("gamut-mapping-" + labFile);
        std::ofstream(copy) << found.prefix().str() << "\"panelInformation\": " << mapped << found.suffix().str();
        return copy.string();
    }

    void TearDown() override {
        program.reset();
        HomeFolderTest::TearDown();
    }

    // The tab of `state` the main window made when its tab button was pressed.
    template <class Tab>
    Tab* openTab(const char* button, std::int32_t state) {
        std::string why;
        auto* tab = dynamic_cast<Tab*>(screen_test::ProgramHarness::openSetupTab(QString::fromLatin1(button), state, &why));
        if (tab == nullptr) ADD_FAILURE() << "no tab: " << why;
        return tab;
    }

    // Presses the tab's Calibrate as the pointer does, once the button is enabled.
    static bool pressCalibrate(app::lut3d_hdr::SetupTabView& tab) {
        return screen_test::ProgramHarness::pressToRunScreen(*tab.calibrateButton);
    }

    std::unique_ptr<screen_test::ProgramHarness> program;
};

}  // namespace lut3d_hdr_e2e

// One fixture for the whole test program.
using E2E = lut3d_hdr_e2e::TargetTabProgram;
