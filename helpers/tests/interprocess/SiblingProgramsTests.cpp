/*
 * Checks in which folder the helpers look for one another and how they start a program from it.
 * The folder comes from LUMIVANE_BIN_DIR or from the running executable, and a launch is proved by
 * the run its stub records.
 */
#include "helpers/SiblingPrograms.h"

#include <string>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"

namespace {

class HelperCommonSiblingPrograms : public helpers_test::HomeFolderTest {};

TEST_F(HelperCommonSiblingPrograms, TheFolderIsTheOverrideWhenAbsoluteOtherwiseTheExecutablesOwn) {
    // /proc/self/exe links to the running test binary, so its real folder is the expected
    // fallback.
    const auto ownFolder = std::filesystem::canonical("/proc/self/exe").parent_path();
    struct Case {
        const char* why;
        std::optional<std::string> override;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"an absolute override", "/opt/stubs", "/opt/stubs"},
        {"a relative override is ignored", "stubs", ownFolder},
        {"an empty override is ignored", "", ownFolder},
        {"no override", std::nullopt, ownFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Set anew each round: no value clears the variable, while "" keeps it present but empty,
        // and both must lead to the fallback.
        setVariable("LUMIVANE_BIN_DIR", c.override);
        EXPECT_EQ(helpers::programFolder(), c.expected);
        EXPECT_EQ(helpers::siblingProgram("Lumivane"), c.expected / "Lumivane");
    }
}

// The launched program runs on its own; a program that is not there is a failure with its path.
TEST_F(HelperCommonSiblingPrograms, LaunchesDetachedAndReportsAMissingProgram) {
    writeStubProgram("Lumivane");
    EXPECT_TRUE(helpers::launchSibling("Lumivane"));
    EXPECT_TRUE(helpers_test::processEventsUntil([&] { return stubRuns("Lumivane") == 1; }));

    std::string why;
    // No stub was written under this name, so the launch has nothing to run.
    EXPECT_FALSE(helpers::launchDetached(binFolder() / "Tidewatch", {}, &why));
    EXPECT_NE(why.find((binFolder() / "Tidewatch").string()), std::string::npos) << why;
    EXPECT_FALSE(helpers::launchSibling("Nudgelet"));
}

}  // namespace
