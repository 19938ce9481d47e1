#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QString>
#include <QWidget>

#include "HelperTestSupport.h"
#include "LabMeasurements.h"
#include "ProgramHarness.h"
#include "screens/setup/CalibrationViewController.h"

namespace standard_e2e {

// The panel-information bits of sRGB gamut mapping and signed colour-matrix words.
inline constexpr int kGamutMappingPanel = 0x1080;
// The lab's wide-gamut panel (it holds sRGB and Adobe RGB), run with gamut mapping.
inline constexpr const char* kWideGamutLab = "scaler-6-wide-gamut.json";
// A run stops adjusting the brightness within 1 % of its target (measured
// here 1 % off); the reading afterwards adds the instrument's noise.
inline constexpr double kRunTolerance = 0.015;

// The program in this process on a lab monitor, on its main view's standard
// tab, driven as the user drives it.
class StandardTabProgram : public helpers_test::HomeFolderTest {
protected:
    // Starts the program on a copy of the lab description `labFile` with the
    // bits `panelInformation` added to its panel-information word, and opens
    // the standard tab.
    void startOn(const std::string& labFile, int panelInformation);
    void TearDown() override;

    // Opens the standard tab through its tab button.
    void reopenTab();
    // Leaves the calibration result for the main view with its Main button.
    void backToMainView();

    // The tab's widget of that object name, or null.
    template <class T>
    T* child(const char* name) const {
        return tab != nullptr ? tab->view()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    // Types `text` into the emptied field key by key, then leaves it with Tab.
    void type(const char* field, const QString& text);
    // Picks the gamut pop-up's entry of `title` as its menu does.
    void pickGamut(const QString& title);
    // Picks the gamut list's load entry and answers the chooser it opens with `file`.
    void loadThroughChooser(const std::filesystem::path& file);
    // The six primaries' fields: red x, y, green x, y, blue x, y.
    std::array<QString, 6> primaryTexts() const;
    // Presses the tab's Start as the pointer does; answers whether the run screen opened.
    bool pressStart();
    // Runs the calibration to its result screen, then reads the monitor
    // through the lab's instrument.
    std::optional<screen_test::AfterRunMeasurements> runAndMeasure(std::string* why);

    std::unique_ptr<screen_test::ProgramHarness> program;
    // The program's own standard tab (its main view owns it).
    app::setup::CalibrationViewController* tab = nullptr;
};

}  // namespace standard_e2e

// One fixture for the whole test program.
using E2E = standard_e2e::StandardTabProgram;
