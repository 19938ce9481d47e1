#include <chrono>
#include <string>

#include <QLabel>

#include <gtest/gtest.h>

#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "shell/ProgramUserDefaults.h"
#include "shell/window/MainWindowController.h"

// The Settings tab of the program on the default lab: what its update row says.
namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

// The base address of the update server, "" for none.
class ProgramSettingsUpdate : public screen_test::ProgramE2ETest, public testing::WithParamInterface<const char*> {
protected:
    void beforeStart() override {
        if (GetParam()[0] != '\0') app::shell::program_defaults::saveStringToUserDefaults("UpdateServerURL", GetParam());
    }

    // Presses the Settings tab as the pointer does; false without the screen.
    static bool openSettings(std::string* why) {
        if (!ProgramHarness::waitForEngine(1min, why)) return false;
        app::window::MainWindowController* window = ProgramHarness::mainWindow();
        if (window == nullptr) return false;
        window->showWindow();
        if (window->isTutorialViewOpen()) window->closeTutorialViewController();
        QWidget* tab = nullptr;
        if (!ProgramHarness::waitFor([&] { return (tab = ProgramHarness::findNamed(QStringLiteral("Settings"))) != nullptr; }, 10s)) {
            *why = "no Settings tab button";
            return false;
        }
        return ProgramHarness::press(
            *tab, [] { return ProgramHarness::findNamed(QStringLiteral("SettingsViewController")) != nullptr; }, 10s);
    }
};

// Without a usable server the row says that nothing is checked, whatever the stored choice.
TEST_P(ProgramSettingsUpdate, TheUpdateRowSaysWhetherUpdatesAreChecked) {
    const bool serverSet = std::string(GetParam()).starts_with("https://");
    std::string why;
    ASSERT_TRUE(openSettings(&why)) << why;
    auto* on = ProgramHarness::findNamed(QStringLiteral("m_autoUpdateRadioBtnOn"));
    ASSERT_NE(on, nullptr);
    const auto* state = qobject_cast<QLabel*>(ProgramHarness::findNamed(QStringLiteral("autoUpdateState")));
    if (serverSet) {
        EXPECT_EQ(state, nullptr) << "shown: " << state->text().toStdString();
    } else {
        ASSERT_NE(state, nullptr) << "no word that updates are not checked";
        EXPECT_EQ(state->text().toStdString(), "No update server is set: updates are not checked.");
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, ProgramSettingsUpdate,
                         testing::Values("", "ftp://updates.example.com/", "https://127.0.0.1:1/"));

}  // namespace
