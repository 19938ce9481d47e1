#include <algorithm>
#include <initializer_list>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "shell/Ports.h"
#include "lab/description/LabDescription.h"
#include "shell/hub/HubTypes.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += "\n  " + name;
    return text;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Opens each set-up tab the lab's monitor offers, the 1D LUT tab last.
void openEveryShownTab() {
    const std::pair<const char*, std::int32_t> tabs[] = {
        {"DICOM", eUIStateDICOMTab}, {"3DLUT", eUIState3DLUTTab}, {"HDR", eUIStateHDRTab},
        {"Settings", eUIStateSettingsTab}, {"1DLUT", eUIState1DLUTTab},
    };
    for (const auto& [button, state] : tabs) {
        QWidget* shown = ProgramHarness::findNamed(QString::fromLatin1(button));
        if (shown == nullptr || !shown->isVisible()) continue;
        std::string why;
        EXPECT_NE(ProgramHarness::openSetupTab(QString::fromLatin1(button), state, &why), nullptr) << why;
    }
}

// Fails, naming them, for every required port the program left empty, and
// for each of `records` that was never handed over.
void expectEveryPortSet(std::initializer_list<const char*> records) {
    EXPECT_TRUE(app::ports::auditedMissingPorts().empty())
        << "required ports the program left empty:" << joined(app::ports::auditedMissingPorts());
    const std::vector<std::string> audited = app::ports::auditedRecords();
    for (const char* record : records) {
        EXPECT_TRUE(contains(audited, record)) << record << " was not handed over; records seen:" << joined(audited);
    }
}

using ProgramPorts = screen_test::ProgramE2ETest;

// Every ports record the assembled program hands to a screen or to the
// engine facade has its required ports set: the program on the default lab,
// through each set-up tab the lab's monitor offers, a calibration and a
// validation to their results.
TEST_F(ProgramPorts, EveryRecordTheProgramFillsHasItsRequiredPorts) {
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    openEveryShownTab();
    ProgramHarness::setTarget(screen_test::labWhiteTarget());
    ASSERT_TRUE(ProgramHarness::calibrateThenValidate(6min, &why)) << why;
    expectEveryPortSet({"FacadeEnvironment", "AutoTestEnginePorts", "AutoCalibrationPorts", "WindowPorts",
                        "MainViewPorts", "setup::SetupTabPorts", "BrightnessSliderPorts", "SettingsPorts",
                        "RunScreenPorts", "PreparationPorts", "PreparationScreen", "CorrectionPorts",
                        "ChannelPanelPorts", "UserCalibrationPorts", "ProgramResultHooks", "CompletionPorts",
                        "CalibratedProfileSaving::Ports", "ResultScreenPorts", "ValidationScreenPorts",
                        "ValidationResultPorts"});
}

// The 3D LUT and HDR tabs, with the HDR tab's peak-brightness list, on a monitor that offers them.
class ProgramPortsOnHdr : public screen_test::ProgramE2ETest {
protected:
    void beforeStart() override {
        setVariable("LUMIVANE_LAB", (lab::labDataFolder() / "hdr-pq-1000.json").string());
    }
};

TEST_F(ProgramPortsOnHdr, TheTargetTabsGetEveryRequiredPort) {
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    openEveryShownTab();
    expectEveryPortSet({"lut3d_hdr::SetupTabPorts", "PeakBrightnessPorts"});
}

}  // namespace
