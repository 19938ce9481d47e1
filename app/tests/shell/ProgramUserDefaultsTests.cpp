/*
 * Checks that the program's stored texts come back unchanged, that they lie in one property list
 * file in the settings folder, and that a missing or mistyped value reads as the empty text.
 */
#include <string>

#include <gtest/gtest.h>

#include "PreferenceTestFolder.h"
#include "shell/ProgramUserDefaults.h"

namespace {

using namespace app::shell::program_defaults;

class ProgramUserDefaults : public PreferenceTestFolder {};

TEST_F(ProgramUserDefaults, TextsAreKeptInTheProgramsDomainFile) {
    EXPECT_EQ(readStringFromUserDefaults("LastMonitor"), "") << "a key never stored";

    saveStringToUserDefaults("LastMonitor", "Model <A> & B");
    saveStringToUserDefaults("Other", "2");

    EXPECT_EQ(readStringFromUserDefaults("LastMonitor"), "Model <A> & B");
    const auto entries = entriesByPlistutil(folder() / "config" / "Lumivane" / "org.lumivane.Lumivane.plist");
    ASSERT_EQ(entries.size(), 2u);
    // The reader does not undo XML escapes, so the file shows the escaped form of the text that
    // was read back plainly above.
    EXPECT_EQ(entries[0], (Entry{"LastMonitor", "string", "Model &lt;A&gt; &amp; B"}));
    EXPECT_EQ(entries[1], (Entry{"Other", "string", "2"}));
}

TEST_F(ProgramUserDefaults, AValueOfAnotherKindReadsAsTheEmptyText) {
    // Written directly, since the save function used here stores only texts.
    writeText(folder() / "config" / "Lumivane" / "org.lumivane.Lumivane.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>LastMonitor</key><integer>3</integer>"
              "</dict></plist>");
    EXPECT_EQ(readStringFromUserDefaults("LastMonitor"), "");
}

}  // namespace
