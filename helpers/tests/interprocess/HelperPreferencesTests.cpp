/*
 * Checks the helpers' preference access against a real file in a home folder of the test's own.
 * Each test lays the file down, calls read or write, and then judges by the file and the log as
 * well as by the returned value. Together they fix that reads follow outside changes, that a write
 * keeps the other keys, and that a write without a filled dictionary to change fails.
 */
#include "helpers/HelperPreferences.h"

#include <string>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "helpers/ProgramMessages.h"
#include "platform/Logger.h"
#include "platform/plist/PropertyListFile.h"

namespace {

namespace preferences = helpers::preferences;
namespace keys = helpers::preference_keys;
using platform::Value;

class HelperCommonPreferences : public helpers_test::HomeFolderTest {};

// Nothing is cached: each read sees what another program wrote since.
TEST_F(HelperCommonPreferences, EveryReadSeesTheFileAsItIsNow) {
    writePreferences("<key>SchedulerEnableFlag</key><true/>");
    EXPECT_TRUE(preferences::boolean(preferences::read(), keys::kSchedulerEnabled));
    writePreferences("<key>SchedulerEnableFlag</key><false/>");
    EXPECT_FALSE(preferences::boolean(preferences::read(), keys::kSchedulerEnabled));
    // The stored type counts: an integer 1 is not converted to true.
    writePreferences("<key>SchedulerEnableFlag</key><integer>1</integer>");
    EXPECT_FALSE(preferences::boolean(preferences::read(), keys::kSchedulerEnabled)) << "no boolean";
    // A missing file reads as false, not as an error the caller must handle.
    std::filesystem::remove(preferenceFile());
    EXPECT_FALSE(preferences::boolean(preferences::read(), keys::kSchedulerEnabled));
}

// A helper's write changes its own key; what other programs stored stays,
// including a value the helpers do not read (data).
TEST_F(HelperCommonPreferences, AWriteChangesOnlyItsOwnKey) {
    // The flag starts as true, so the false read back below can come only from the write.
    writePreferences("<key>IsSystemFileDeleted</key><true/><key>CalibrationHours</key><integer>15</integer>"
                     "<key>Blob</key><data>AAEC</data>");
    ASSERT_TRUE(preferences::write(keys::kSystemFileDeleted, false));

    const std::string text = readText(preferenceFile());
    // Looked for in the raw text, because data is a type the helpers do not read.
    EXPECT_NE(text.find("<data>"), std::string::npos) << text;
    const auto read = preferences::read();
    // Must hold before the lookups below, as at() throws for a key that is missing.
    ASSERT_TRUE(read.isRead());
    EXPECT_EQ(read.dictionary.at(keys::kSystemFileDeleted), Value(false));
    EXPECT_EQ(read.dictionary.at(keys::kCalibrationHours).toInteger(), 15);
}

// No helper creates the preference file, nor the folder it lies in.
TEST_F(HelperCommonPreferences, AWriteToAMissingOrEmptyFileIsSkippedAndLogged) {
    struct Case {
        const char* why;
        // No value means neither file nor folder; an empty string means a file of zero bytes.
        std::optional<std::string> content;
    };
    const Case cases[] = {
        {"no folder", std::nullopt},
        {"an empty dictionary", "<dict/>"},
        {"an empty file", ""},
        {"no property list", "not a property list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each round starts without the folder, so no case finds the file of the one before.
        std::filesystem::remove_all(dataFolder());
        if (c.content) {
            // Text that starts with '<' is wrapped, so "<dict/>" becomes a valid property list
            // with nothing in it. The other two go in as they are and stay unreadable as property
            // lists.
            writeText(preferenceFile(), c.content->empty() || c.content->front() != '<'
                                            ? *c.content
                                            : "<?xml version=\"1.0\"?><plist version=\"1.0\">" + *c.content + "</plist>");
        }
        const std::string before = c.content ? readText(preferenceFile()) : "";
        std::vector<std::string> log;
        // The observer refers to this round's log, so it has to be taken off before the round
        // ends.
        platform::log::setObserver([&](std::string_view line) { log.emplace_back(line); });

        EXPECT_FALSE(preferences::write(keys::kSystemFileDeleted, true));

        // Taken off ahead of the checks, since a failing ASSERT leaves the test at once and would
        // leave the observer pointing at a dead vector.
        platform::log::setObserver({});
        ASSERT_EQ(log.size(), 1U);
        EXPECT_NE(log.front().find("IsSystemFileDeleted"), std::string::npos) << log.front();
        if (c.content) {
            EXPECT_EQ(readText(preferenceFile()), before);
        } else {
            EXPECT_FALSE(std::filesystem::exists(dataFolder())) << "the data folder was made";
        }
    }
}

}  // namespace
