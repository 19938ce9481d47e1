/*
 * Checks what the screen's radio actions store, post and display. Tests call the actions with a
 * tag, 1 for the first button and 0 for the second, or click the buttons themselves, and then
 * compare the preference file, the recorded port calls and the state of the widgets. The
 * preferences must be written before the screen is made, which is why SetUp does it.
 */
#include <functional>
#include <regex>

#include <QLabel>
#include <QPushButton>

#include "SettingsScreenFixture.h"

namespace settings_test {
namespace {

// The XML without the white space between elements.
std::string compact(const std::string& xml) { return std::regex_replace(xml, std::regex(R"(>\s+<)"), "><"); }

class SettingsRadios : public SettingsScreenTest {
protected:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        // Each key starts at the value its second button stores, so a first call with tag 1 is a
        // real change. ValidationAlgoType, for example, goes from 2 to 1.
        writePreferences(
            "<key>AutoStartEnableFlag</key><false/><key>AutoUpdateEnableFlag</key><false/>"
            "<key>ReservationEnableState</key><false/><key>CalibrationProfileVersion</key><integer>0</integer>"
            "<key>CalibrationProfileFormat</key><integer>0</integer><key>ValidationAlgoType</key><integer>2</integer>");
    }
};

TEST_F(SettingsRadios, EachEffectiveClickWritesItsKeyOnceAndAReclickWritesNothing) {
    ASSERT_STRNE(LUMIVANE_PLISTUTIL, "") << "plistutil is needed";
    SettingsViewController& settings = makeScreen();
    using Action = void (SettingsViewController::*)(int);
    // One radio pair: its preference key, the action behind it, and the XML values stored for tags
    // 1 and 0.
    struct Case {
        const char* key;
        Action action;
        const char* firstValue;
        const char* secondValue;
    };
    const Case cases[] = {
        {"AutoStartEnableFlag", &SettingsViewController::autoStartAction, "<true/>", "<false/>"},
        {"AutoUpdateEnableFlag", &SettingsViewController::autoUpdateAction, "<true/>", "<false/>"},
        {"ReservationEnableState", &SettingsViewController::onConfigureReservationRadioBtnClicked, "<true/>",
         "<false/>"},
        {"CalibrationProfileVersion", &SettingsViewController::setProfileVersion, "<integer>1</integer>",
         "<integer>0</integer>"},
        {"CalibrationProfileFormat", &SettingsViewController::setProfileFormat, "<integer>1</integer>",
         "<integer>0</integer>"},
        // The ISO 12646 patch set is stored as 2.
        {"ValidationAlgoType", &SettingsViewController::setColorPatchOption, "<integer>1</integer>",
         "<integer>2</integer>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string key = std::string("<key>") + c.key + "</key>";
        (settings.*c.action)(1);
        EXPECT_NE(compact(preferenceXml()).find(key + c.firstValue), std::string::npos);
        // With the file gone, any write shows up as a new file. The repeated call must leave it
        // missing, and the next real change must bring it back with the second value.
        std::filesystem::remove(preferenceFile());
        (settings.*c.action)(1);
        EXPECT_FALSE(std::filesystem::exists(preferenceFile())) << "a click on the chosen button wrote the file";
        (settings.*c.action)(0);
        EXPECT_NE(compact(preferenceXml()).find(key + c.secondValue), std::string::npos);
    }
    // Auto start went through the auto-launch helper's login item, on then off.
    EXPECT_EQ(record.loginItemCalls, (std::vector<bool>{true, false}));
}

TEST_F(SettingsRadios, ReservationClickPostsEveryTimeAndPatchLabelsFollowTheSet) {
    SettingsViewController& settings = makeScreen();
    // From the stored false, just the first 1 and the first 0 change the choice, yet all four
    // calls must post.
    for (int tag : {1, 1, 0, 0}) settings.onConfigureReservationRadioBtnClicked(tag);
    EXPECT_EQ(record.localPosts, std::vector<std::string>(4, "CONFIGURE_RESERVATION_NOTIFICATION"));

    // SetUp stored patch set 2, which shows 141 and 120 Patches. Clicking the first button below
    // selects set 1, with 45.
    EXPECT_EQ(view().m_cValidationPatchLabel->text(), QStringLiteral("141"));
    EXPECT_EQ(view().m_cValidationColorLabel->text(), QStringLiteral("120 Patches"));
    view().colorPatch.first()->click();
    EXPECT_EQ(view().m_cValidationPatchLabel->text(), QStringLiteral("45"));
    EXPECT_EQ(preferences->getUserPreference().eValidationMethod, 1);
}

TEST_F(SettingsRadios, AStoredVersionOtherThanZeroAndOneShowsBothOffWithTheVersion2Image) {
    // 5 belongs to neither button, so both states are off while the image still marks the second
    // button. Tag 0 then leaves the 5 alone, and tag 1 replaces it with 1.
    writePreferences("<key>CalibrationProfileVersion</key><integer>5</integer>");
    SettingsViewController& settings = makeScreen();
    EXPECT_FALSE(view().profileVersion.state(1));
    EXPECT_FALSE(view().profileVersion.state(0));
    EXPECT_EQ(view().profileVersion.image(0), QStringLiteral("Radio_on"));
    settings.setProfileVersion(0);
    EXPECT_EQ(preferences->getUserPreference().eICCProfileVersion, 5) << "version 2 acts only while 4 is chosen";
    settings.setProfileVersion(1);
    EXPECT_EQ(preferences->getUserPreference().eICCProfileVersion, 1);
}

TEST_F(SettingsRadios, WithoutAPreferenceStoreEverythingShowsOffAndNothingIsWritten) {
    // Built directly, because makeScreen() would create a preference store. The null pointer
    // stands for having none.
    screen = std::make_unique<SettingsViewController>(recordingPorts(), nullptr, dispatcher);
    EXPECT_EQ(view().autoStart.image(0), QStringLiteral("Radio_on"));
    EXPECT_EQ(view().profileFormat.image(0), QStringLiteral("Radio_on"));
    EXPECT_EQ(view().m_cValidationPatchLabel->text(), QStringLiteral("141"));
    screen->autoUpdateAction(1);
    // The click still moves the image to the first button, although there is no store to keep the
    // choice.
    EXPECT_EQ(view().autoUpdate.image(1), QStringLiteral("Radio_on"));
}

}  // namespace
}  // namespace settings_test
