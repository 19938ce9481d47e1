/*
 * Checks the list of paths that a clean-up would remove, without removing anything. The tests
 * change HOME and the XDG variables through setVariable() and look at the returned folders, or at
 * the refusal and the reason written to the optional string.
 */
#include "UninstallTargets.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"

namespace {

using helpers::sweepcraft::uninstallTargets;

class SweepcraftTargets : public helpers_test::HomeFolderTest {};

TEST_F(SweepcraftTargets, ListsTheProgramsFoldersAndTheThreeAutostartEntries) {
    std::string why;
    const auto targets = uninstallTargets(&why);
    ASSERT_TRUE(targets) << why;
    // Vectors compare element by element, so the order counts too: data, config, cache, and below
    // it Tidewatch, Wakeling, Sweepcraft.
    EXPECT_EQ(targets->folders, (std::vector<std::filesystem::path>{dataFolder() / "Lumivane", configFolder() / "Lumivane",
                                                                    cacheFolder() / "Lumivane"}));
    const auto autostart = configFolder() / "autostart";
    EXPECT_EQ(targets->autostartEntries,
              (std::vector<std::filesystem::path>{autostart / "Tidewatch.desktop", autostart / "Wakeling.desktop",
                                                  autostart / "Sweepcraft.desktop"}));
}

TEST_F(SweepcraftTargets, UnsetXdgFoldersMeanTheDefaultsUnderHome) {
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) setVariable(name, "");
    const auto targets = uninstallTargets(nullptr);
    ASSERT_TRUE(targets);
    // These are the XDG defaults below HOME, which still points at the test's folder.
    EXPECT_EQ(targets->folders, (std::vector<std::filesystem::path>{home() / ".local/share/Lumivane",
                                                                    home() / ".config/Lumivane", home() / ".cache/Lumivane"}));
}

TEST_F(SweepcraftTargets, RefusesWhenHomeIsUnsetOrAFolderVariableIsRelative) {
    struct Case {
        const char* variable;
        std::optional<std::string> value;
    };
    // Each case spoils one variable. "~/.cache" counts as relative because the tilde is expanded
    // by a shell, not by the file system.
    const Case cases[] = {
        {"HOME", std::nullopt},
        {"HOME", ""},
        {"HOME", "home/user"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CONFIG_HOME", "./config"},
        {"XDG_CACHE_HOME", "~/.cache"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value.value_or("(unset)"));
        // The value is copied into a string because a later change of the environment may
        // invalidate getenv()'s pointer. Putting it back at the end of each round keeps a spoilt
        // HOME from causing the refusals of the XDG cases.
        const auto saved = std::getenv(c.variable) ? std::optional<std::string>(std::getenv(c.variable)) : std::nullopt;
        setVariable(c.variable, c.value);
        std::string why;
        EXPECT_FALSE(uninstallTargets(&why));
        // The reason must name the variable at fault: for XDG_DATA_HOME=data it has to contain
        // "XDG_DATA_HOME".
        EXPECT_NE(why.find(c.variable), std::string::npos) << why;
        setVariable(c.variable, saved);
    }
}

}  // namespace
