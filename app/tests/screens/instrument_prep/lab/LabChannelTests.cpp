#include "LabTestBench.h"

#include "../PrepTestKit.h"
#include "screens/instrument_prep/CAChannelPanel.h"
#include "screens/instrument_prep/InstrumentPreparation.h"
#include "widgets/KestPopUpButton.h"

namespace {

// The channel panel over the bench's manager, filled; the step buttons are two flags.
std::unique_ptr<app::prep::CAChannelPanel> panel(app::prep::ManagerSource manager, bool& initializeOn, bool& nextOn) {
    app::prep::ChannelPanelPorts ports = app::prep::managerChannelPanelPorts(std::move(manager), prep_test::postToGui);
    ports.enableInitialize = [&initializeOn](bool on) { initializeOn = on; };
    ports.enableNext = [&nextOn](bool on) { nextOn = on; };
    auto channels = std::make_unique<app::prep::CAChannelPanel>(ports);
    channels->retrieveAllChannelInfo();
    EXPECT_TRUE(prep_test::settleUntil([&] { return channels->isFilled(); }));
    return channels;
}

// Initialize of a CA-410 run screen over the bench's manager, with the panel's
// shown title and the screen's two step buttons as flags; the instruction
// texts set are collected. Returns once the instrument's answer is in.
void initializeCA410(app::prep::ManagerSource manager, const app::prep::CAChannelPanel& channels, bool& initializeOn,
                     bool& nextOn, std::vector<std::string>* texts = nullptr) {
    app::prep::PreparationScreen screen;
    screen.channelTitle = [&channels] { return channels.channelTitle().toStdString(); };
    screen.enableInitialize = [&initializeOn](bool on) { initializeOn = on; };
    screen.enableNext = [&nextOn](bool on) { nextOn = on; };
    if (texts != nullptr) screen.setInfoKey = [texts](const std::string& key) { texts->push_back(key); };
    screen.post = prep_test::postToGui;
    app::prep::InstrumentPreparation preparation(
        app::prep::RunScreenKind::Calibration,
        app::prep::managerPreparationPorts(std::move(manager), [] { return std::int32_t{18}; }, {}), screen, {});
    preparation.initialize(app::prep::InstrumentPreparation::kNoDiskPosition);
    EXPECT_TRUE(prep_test::settleUntil([&] { return !preparation.isBusy(); }));
}

}  // namespace

TEST_F(Screens, PreparationLabChannelPanelReadsTheInstrumentsChannels) {
    bool initializeOn = false;
    bool nextOn = false;
    ASSERT_NO_FATAL_FAILURE(selectCA410OnChannel5());
    auto channels = panel(managerSource(), initializeOn, nextOn);
    const app::widgets::KestPopUpButton& popUp = *channels->popUpButton();
    ASSERT_EQ(popUp.numberOfItems(), 101);
    EXPECT_TRUE(popUp.itemTitleAtIndex(1).startsWith("00"));
    EXPECT_TRUE(popUp.itemTitleAtIndex(100).startsWith("99"));
    EXPECT_EQ(popUp.indexOfSelectedItem(), 6) << "channel 5 in use";
    EXPECT_TRUE(initializeOn);
    EXPECT_FALSE(nextOn);
}

// A pick, then Initialize: the instrument uses the picked channel and is
// zero-calibrated; Next comes on only then.
TEST_F(Screens, PreparationLabInitializeSetsThePickedChannel) {
    bool initializeOn = false;
    bool nextOn = false;
    ASSERT_NO_FATAL_FAILURE(selectCA410OnChannel5());
    auto channels = panel(managerSource(), initializeOn, nextOn);
    app::widgets::KestPopUpButton& popUp = *channels->popUpButton();
    popUp.selectItemAtIndex(13);
    channels->btnCAChannelsDropdownClicked();
    EXPECT_TRUE(initializeOn);
    EXPECT_FALSE(nextOn);
    const int zerosBefore = ca410->zeroCalibrationCount();

    initializeCA410(managerSource(), *channels, initializeOn, nextOn);
    EXPECT_EQ(ca410->selectedChannel(), 12);
    EXPECT_EQ(ca410->zeroCalibrationCount(), zerosBefore + 1);
    EXPECT_FALSE(initializeOn);
    EXPECT_TRUE(nextOn);
}

// The instrument names the channel in use "120": no channel of the list is
// selected, and Initialize stays off. Initialize made all the same hands the
// empty title to the instrument, which refuses it: the channel in use stays,
// no zero calibration is made and Next stays off, with the sensor text shown.
TEST_F(Screens, PreparationLabChannelInUseOutsideTheListSelectsNothing) {
    bool initializeOn = true;
    bool nextOn = true;
    ASSERT_NO_FATAL_FAILURE(selectCA410OnChannel5());
    ca410->setChannelName(5, "120");
    auto channels = panel(managerSource(), initializeOn, nextOn);
    const app::widgets::KestPopUpButton& popUp = *channels->popUpButton();
    ASSERT_EQ(popUp.numberOfItems(), 101);
    EXPECT_EQ(popUp.indexOfSelectedItem(), -1);
    EXPECT_TRUE(channels->channelTitle().isEmpty());
    EXPECT_FALSE(initializeOn);
    EXPECT_FALSE(nextOn);

    const int zerosBefore = ca410->zeroCalibrationCount();
    std::vector<std::string> texts;
    initializeCA410(managerSource(), *channels, initializeOn, nextOn, &texts);
    EXPECT_EQ(ca410->selectedChannel(), 5);
    EXPECT_EQ(ca410->zeroCalibrationCount(), zerosBefore);
    EXPECT_FALSE(nextOn);
    EXPECT_EQ(texts, std::vector<std::string>{"T_ALIGN_METER_SENSOR_CLICK_NEXT"});
}

// The channel texts cannot be read (the instrument answers garbage): the list
// stays empty, nothing is selected and neither step button comes on.
TEST_F(Screens, PreparationLabFailedChannelFetchLeavesAnEmptyList) {
    bool initializeOn = true;
    bool nextOn = true;
    ASSERT_NO_FATAL_FAILURE(selectCA410OnChannel5());
    ca410->setBehaviour(lab::simulators::CA410Simulator::Behaviour::Garbage);
    auto channels = panel(managerSource(), initializeOn, nextOn);
    EXPECT_TRUE(channels->channels().empty());
    const app::widgets::KestPopUpButton& popUp = *channels->popUpButton();
    EXPECT_EQ(popUp.numberOfItems(), 1) << "the separator only";
    EXPECT_EQ(popUp.indexOfSelectedItem(), -1);
    EXPECT_FALSE(popUp.isEnabled());
    EXPECT_FALSE(initializeOn);
    EXPECT_FALSE(nextOn);
}
