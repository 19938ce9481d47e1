/*
 * Checks the search for installed programs that conflict with this one, from the folders it looks
 * in to the window that reports the finds. Desktop entries in fixture folders stand for installed
 * software, and names must match exactly, including case. The found names become a message, and
 * the window shows it modally, or does not appear if nothing was found.
 */
#include "shell/program/IncompatibleSoftware.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTimer>

#include "HelperTestSupport.h"
#include "shell/program/SoftwareIncompatibleWindowController.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"

namespace {

namespace fs = std::filesystem;
using namespace app::program;

const fs::path kFixtures = LUMIVANE_PROGRAM_FIXTURES;

std::vector<fs::path> fixtureFolders() {
    return {kFixtures / "user-applications", kFixtures / "system-applications", kFixtures / "no-such-folder"};
}

TEST(IncompatibleSoftware, ListsExactNamesInTheListsOrderEachOnce) {
    // Fixtures: "i1Display Pro", "I1PUBLISH" and "I1PUBLISH PRO" as entries' names;
    // "i1Profiler" (a case variant), a localised "Name[de]=I1PROFILER", a hidden
    // "I1IO", "I1MATCH" as an action's name, "I1ISIS" in a file that is no
    // desktop entry and "I1BASICPRO" one folder too deep.
    const auto folders = fixtureFolders();
    // The expected order is neither alphabetical nor that of a case-blind sort, so sorting the
    // result would fail here.
    EXPECT_EQ(incompatible::installedApplications(folders),
              (std::vector<std::string>{"I1PUBLISH", "i1Display Pro", "I1PUBLISH PRO"}));
}

TEST(IncompatibleSoftware, AnswersEachNameByExactComparison) {
    const auto folders = fixtureFolders();
    struct Case {
        const char* name;
        bool installed;
    };
    // "i1Profiler" is found because an entry has just that spelling, although the list above
    // leaves it out. "I1PUBLISH PR" is the start of an installed name and guards against matching
    // by prefix.
    const Case cases[] = {
        {"i1Display Pro", true}, {"I1DISPLAY PRO", false}, {"I1PROFILER", false}, {"i1Profiler", true},
        {"I1IO", false},         {"I1MATCH", false},       {"I1ISIS", false},     {"I1BASICPRO", false},
        {"I1PUBLISH", true},     {"I1PUBLISH PR", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(incompatible::isApplicationInstalled(each.name, folders), each.installed);
    }
}

// Every name ends with a line break, the last one too. Without names there is no message at all,
// not the introduction alone.
TEST(IncompatibleSoftware, MessageIsTheIntroductionThenEveryNameOnItsOwnLine) {
    EXPECT_EQ(incompatible::message("Intro.", {"I1PUBLISH", "I1PUBLISH PRO"}), "Intro.\nI1PUBLISH\nI1PUBLISH PRO\n");
    EXPECT_EQ(incompatible::message("Intro.", {}), std::nullopt);
}

TEST(IncompatibleSoftware, FoldersFollowTheXdgDataVariables) {
    platform::testing::EnvironmentOverrides environment;
    {
        environment.set("XDG_DATA_HOME", "/home/user/data");
        // The relative and the empty part are dropped, and the closing slash of the last part
        // leaves no trace in the result.
        environment.set("XDG_DATA_DIRS", "/opt/share:relative/share::/usr/share/");
        EXPECT_EQ(incompatible::applicationFolders(),
                  (std::vector<fs::path>{"/home/user/data/applications", "/opt/share/applications",
                                         "/usr/share/applications"}));
    }
    {
        environment.set("HOME", "/home/someone");
        // The same overrides object serves both blocks, so the value set above has to be removed
        // explicitly. The data folder then comes from HOME as .local/share.
        environment.set("XDG_DATA_HOME", std::nullopt);
        environment.set("XDG_DATA_DIRS", "");
        EXPECT_EQ(incompatible::applicationFolders(),
                  (std::vector<fs::path>{"/home/someone/.local/share/applications", "/usr/local/share/applications",
                                         "/usr/share/applications"}));
    }
}

TEST(SoftwareIncompatibleWindow, ShowsTheNamesModallyUntilConfirmed) {
    SoftwareIncompatibleWindowController window(fixtureFolders());
    bool wasModalWhenShown = false;
    // Queued before the blocking call, so it runs inside the window's own event loop. Without this
    // press showWindowAndReturnStatus would not return.
    QTimer::singleShot(0, &window, [&] {
        wasModalWhenShown = window.isVisible() && window.isModal();
        window.okButton()->actionTriggered();
    });
    window.showWindowAndReturnStatus();
    EXPECT_TRUE(wasModalWhenShown);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.descriptionField()->text().toStdString(),
              std::string(incompatible::kIntroductionKey) + "\nI1PUBLISH\ni1Display Pro\nI1PUBLISH PRO\n");
}

TEST(SoftwareIncompatibleWindow, ReturnsAtOnceWithoutAWindowWhenNothingIsInstalled) {
    SoftwareIncompatibleWindowController window({kFixtures / "system-applications" / "vendor" / "none"});
    bool wasShown = false;
    // A repeating timer that only fires if an event loop runs. Should a window open after all, it
    // is recorded and rejected, so the test fails instead of hanging.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        wasShown = wasShown || window.isVisible();
        window.reject();
    });
    timer.start(0);
    window.showWindowAndReturnStatus();
    EXPECT_FALSE(wasShown);
    EXPECT_TRUE(window.installedIncompatibleSoftware().empty());
}

}  // namespace
