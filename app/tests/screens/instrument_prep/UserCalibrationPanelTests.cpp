#include <gtest/gtest.h>

#include "screens/instrument_prep/UserCalibrationPanel.h"
#include "widgets/CustomImageCheckButton.h"
#include "widgets/KestPopUpButton.h"

namespace {

using app::prep::UserCalibrationPanel;

struct CR100Bench {
    int mode = 1;
    int modeCode = 30;
    int currentMatrix = 7;
    std::vector<CR100Matrix> matrices{{3, "Lab A"}, {7, "Lab B"}, {7, "Lab B copy"}};
    std::vector<CR100Match> matches{{1, "Panel X"}};
    int nextEnabled = 0;

    std::unique_ptr<UserCalibrationPanel> make() {
        app::prep::UserCalibrationPorts ports;
        ports.getUserCalibModeInfo = [this](int& m) {
            if (modeCode == 30) m = mode;
            return modeCode;
        };
        ports.getCurrentMatrixInfo = [this](int& n) {
            n = currentMatrix;
            return 30;
        };
        ports.getCurrentMatchInfo = [](int& n) {
            n = 1;
            return 30;
        };
        ports.getUserMatrixInfo = [this](std::vector<CR100Matrix>& list) {
            list = matrices;
            return 30;
        };
        ports.getUserMatchInfo = [this](std::vector<CR100Match>& list) {
            list = matches;
            return 30;
        };
        ports.enableNext = [this](bool on) { nextEnabled += on ? 1 : 0; };
        return std::make_unique<UserCalibrationPanel>(ports);
    }
};

}  // namespace

TEST(Screens, PreparationUserCalibrationPanelStaysDormantUntilFilled) {
    CR100Bench bench;
    auto panel = bench.make();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(bench.nextEnabled, 0);
}

TEST(Screens, PreparationUserCalibrationPanelShowsTheInstrumentsChoice) {
    CR100Bench bench;
    auto panel = bench.make();
    panel->retrieveDataFromCR100();
    panel->updateUIForUserCalibration();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(panel->radio(UserCalibrationPanel::kUserMatrix)->mbIsSelected());
    EXPECT_FALSE(panel->radio(UserCalibrationPanel::kNone)->mbIsSelected());
    EXPECT_TRUE(panel->matrixPopUp()->isEnabled());
    EXPECT_FALSE(panel->matchPopUp()->isEnabled());
    // The last record with the current number is shown.
    EXPECT_EQ(panel->matrixPopUp()->indexOfSelectedItem(), 3);
    EXPECT_EQ(panel->matrixPopUp()->title(), "Lab B copy");
    EXPECT_EQ(bench.nextEnabled, 1);

    panel->handleMatchRadioButtonClickEvent();
    EXPECT_TRUE(panel->radio(UserCalibrationPanel::kUserMatch)->mbIsSelected());
    EXPECT_TRUE(panel->matchPopUp()->isEnabled());
    EXPECT_FALSE(panel->matrixPopUp()->isEnabled());
    EXPECT_EQ(panel->userCalibMode(), UserCalibrationPanel::kUserMatrix);  // the radios change no mode

    panel->handleMatrixDropdownClickEvent("Lab A");
    EXPECT_EQ(panel->matrixPopUp()->indexOfSelectedItem(), 1);
    panel->handleMatrixDropdownClickEvent("Unknown");
    EXPECT_EQ(panel->matrixPopUp()->indexOfSelectedItem(), 1);
}

TEST(Screens, PreparationUserCalibrationPanelUnreadableModeShowsNone) {
    CR100Bench bench;
    bench.modeCode = 33;
    auto panel = bench.make();
    panel->retrieveDataFromCR100();
    panel->updateUIForUserCalibration();
    EXPECT_TRUE(panel->radio(UserCalibrationPanel::kNone)->mbIsSelected());
    EXPECT_FALSE(panel->matrixPopUp()->isEnabled());
    EXPECT_FALSE(panel->matchPopUp()->isEnabled());
}
