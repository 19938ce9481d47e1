#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TestProfileTest.h"
#include "icc/TestProfile.h"

namespace {

using namespace tintor;

class TemporaryInstallation : public TestProfileTest {
protected:
    void SetUp() override {
        TestProfileTest::SetUp();
        publish(lcmsProfile());
        writeFile("Lumivane/Profiles/TestProfileReference.icc", lcmsProfile(2.0));
        ASSERT_TRUE(saveTestICCProfile());
    }

    bool iccFolderIsEmpty() const {
        return !std::filesystem::exists(iccFolder()) || std::filesystem::is_empty(iccFolder());
    }
};

// The display comes from the main program's list; a list that names no
// display installs nothing anywhere, rather than changing the first display.
TEST_F(TemporaryInstallation, InstallsNothingWhenTheListNamesNoDisplay) {
    LUMIVANE_REQUIRE_X_SERVER();
    struct Case {
        const char* why;
        std::optional<std::string> dictionary;
    };
    const Case cases[] = {
        {"no list", std::nullopt},
        {"no DisplayID", "<dict><key>Display</key><integer>1</integer></dict>"},
        {"a DisplayID that is text", "<dict><key>DisplayID</key><string>1</string></dict>"},
        {"a negative DisplayID", "<dict><key>DisplayID</key><integer>-2</integer></dict>"},
        {"a DisplayID beyond 32 bits", "<dict><key>DisplayID</key><integer>4294967296</integer></dict>"},
        {"a malformed list", "<dict><key>DisplayID</key><integer>1</integer>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove(lumivaneFolder() / "TestProfile");
        if (c.dictionary) writeDisplayList(*c.dictionary);
        EXPECT_FALSE(installTemporalProfile());
        EXPECT_TRUE(iccFolderIsEmpty());
        EXPECT_EQ(rootProperty("_ICC_PROFILE"), std::nullopt);
        EXPECT_EQ(rootProperty("_ICC_PROFILE_1"), std::nullopt);
    }
}

// The named display shows the test profile (the file's bytes, "vcgt" tag
// included); the undo gives it back the profile it had, or none.
TEST_F(TemporaryInstallation, SetsTheNamedDisplaysProfileAndTheUndoRestoresIt) {
    LUMIVANE_REQUIRE_X_SERVER();
    struct Case {
        const char* why;
        int display;
        std::string property;
        std::optional<Bytes> before;
    };
    const Case cases[] = {
        {"display 0 without a profile", 0, "_ICC_PROFILE", std::nullopt},
        {"display 2 with a profile", 2, "_ICC_PROFILE_2", lcmsProfile(1.4)},
    };
    const Bytes testBytes = readFile(testProfile());
    ASSERT_TRUE(rawTag(testBytes, cmsSigVcgtTag));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.before) setRootProperty(c.property, *c.before);
        writeDisplayId(c.display);

        EXPECT_TRUE(installTemporalProfile());
        EXPECT_EQ(rootProperty(c.property), testBytes);
        EXPECT_EQ(readFile(iccFolder() / "test.icc"), testBytes);
        EXPECT_TRUE(installTemporalProfile()) << "installing again";

        EXPECT_TRUE(restoreTemporalProfile());
        EXPECT_EQ(rootProperty(c.property), c.before);
        EXPECT_TRUE(iccFolderIsEmpty());
        EXPECT_TRUE(restoreTemporalProfile()) << "nothing left to undo";
    }
}

// Without an X display or colord the copy in the ICC folder changes nothing on
// the screen: the installation fails, and the undo removes the copy.
TEST_F(TemporaryInstallation, FailsWhenNoPublisherTakesTheProfile) {
    writeDisplayId(0);
    EXPECT_FALSE(installTemporalProfile());
    EXPECT_EQ(readFile(iccFolder() / "test.icc"), readFile(testProfile()));
    EXPECT_TRUE(restoreTemporalProfile());
    EXPECT_TRUE(iccFolderIsEmpty());
}

TEST_F(TemporaryInstallation, FailsWithoutATestProfile) {
    LUMIVANE_REQUIRE_X_SERVER();
    writeDisplayId(0);
    ASSERT_TRUE(deleteTestProfile());
    EXPECT_FALSE(installTemporalProfile());
    EXPECT_EQ(rootProperty("_ICC_PROFILE"), std::nullopt);
    EXPECT_TRUE(iccFolderIsEmpty());
}

}  // namespace
