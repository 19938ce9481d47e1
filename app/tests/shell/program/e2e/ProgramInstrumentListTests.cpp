#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "lab/harness/LabApplication.h"
#include "metrova/CalibratorTypes.h"
#include "shell/hub/HubTypes.h"
#include "shell/program/Program.h"
#include "shell/window/MainWindowController.h"
#include "usb/InstrumentList.h"
#include "usb/LabInstrumentDevices.h"
#include "widgets/KestPopUpButton.h"

// The instrument list of the program on the default lab, as the 1D LUT tab shows it.
namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

class ProgramInstrumentList : public screen_test::ProgramE2ETest {
protected:
    // The 1D LUT tab's instrument pop-up, once the main window is shown as the user sees it.
    app::widgets::KestPopUpButton* openInstrumentPopUp() {
        std::string why;
        if (!ProgramHarness::waitForEngine(1min, &why)) {
            ADD_FAILURE() << why;
            return nullptr;
        }
        app::window::MainWindowController* window = ProgramHarness::mainWindow();
        if (window == nullptr) return nullptr;
        window->showWindow();
        if (window->isTutorialViewOpen()) window->closeTutorialViewController();
        if (ProgramHarness::openSetupTab(QStringLiteral("1DLUT"), eUIState1DLUTTab, &why) == nullptr) {
            ADD_FAILURE() << why;
            return nullptr;
        }
        return qobject_cast<app::widgets::KestPopUpButton*>(ProgramHarness::findNamed(QStringLiteral("m_CalibratorListPopUp")));
    }

    static std::map<std::string, int> counted(const std::vector<std::string>& names) {
        std::map<std::string, int> counts;
        for (const std::string& name : names) ++counts[name];
        return counts;
    }
};

// Each instrument the lab plugs in is listed once, in the program's list and
// in the pop-up, also once the watcher's report of the devices present at its
// start has been handled.
TEST_F(ProgramInstrumentList, ListsEachInstrumentOfTheLabOnce) {
    app::widgets::KestPopUpButton* popUp = openInstrumentPopUp();
    ASSERT_NE(popUp, nullptr);
    const std::size_t plugged = app::usb::labInstruments(harness->lab()->description()).devices.size();
    ASSERT_GE(plugged, 10U);
    app::usb::InstrumentList& list = harness->program().instrumentList();
    const auto names = [&list] {
        std::vector<std::string> listed;
        for (const auto& entry : list.calibratorsList().entries()) listed.emplace_back(entry.strCalibratorName);
        return listed;
    };
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<std::string> listed = names();
        EXPECT_EQ(listed.size(), plugged + 1) << "the header and each plugged device";
        for (const auto& [name, count] : counted(listed)) EXPECT_EQ(count, 1) << name;
        std::map<QString, int> items;
        for (int index = 1; index < popUp->numberOfItems(); ++index) ++items[popUp->itemTitleAtIndex(index)];
        for (const auto& [title, count] : items) EXPECT_EQ(count, 1) << title.toStdString();
    };
    ASSERT_TRUE(ProgramHarness::waitFor([&] { return names().size() >= plugged + 1; }, 30s));
    // The watcher's reports and the announcements they post are handled meanwhile.
    ProgramHarness::waitFor([] { return false; }, 3s);
    check("after the start");

}

// The instrument of the stored target is the one the tab starts on after a restart.
class ProgramInstrumentListWithStoredTarget : public ProgramInstrumentList {
protected:
    void beforeStart() override {
        writePreferences("<key>CalibrationData</key><dict><key>calibratorInfo</key><integer>" +
                         std::to_string(static_cast<int>(e_CALIBRATOR_SPYDER5)) + "</integer></dict>");
    }
};

TEST_F(ProgramInstrumentListWithStoredTarget, StartsOnTheStoredInstrument) {
    app::widgets::KestPopUpButton* popUp = openInstrumentPopUp();
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(ProgramHarness::waitFor([popUp] { return popUp->title() == QStringLiteral("Spyder5"); }, 20s))
        << "the tab starts on " << popUp->title().toStdString();
    EXPECT_EQ(harness->program().instrumentList().readSelectedCalibrator(), "Spyder5");
}

}  // namespace
