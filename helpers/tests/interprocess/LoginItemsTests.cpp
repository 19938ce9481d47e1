/*
 * Checks the autostart entries that login_items writes, removes and refuses, and the program start
 * that comes with turning one on. Stub programs take the place of the real ones and their runs are
 * counted, while a BusPeer that owns a program's bus name makes it look as if it were running.
 * Launched programs run on their own, so the tests process events until a run shows up instead of
 * checking at once.
 */
#include "helpers/LoginItems.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "HelperTestSupport.h"
#include "helpers/SiblingPrograms.h"

namespace {

namespace login_items = helpers::login_items;

class HelperCommonLoginItems : public helpers_test::HomeFolderTest {};

TEST_F(HelperCommonLoginItems, TheEntryRunsTheProgramBesideTheOthers) {
    writeStubProgram("Sweepcraft");
    ASSERT_TRUE(login_items::enable("Sweepcraft"));
    // Compares the whole file, so the order of the keys and the last line break count as well. The
    // path in Exec is quoted.
    EXPECT_EQ(readText(configFolder() / "autostart" / "Sweepcraft.desktop"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Sweepcraft\n"
              "Exec=\"" + (binFolder() / "Sweepcraft").string() + "\"\n"
              "NoDisplay=true\n"
              "X-GNOME-Autostart-enabled=true\n");
    EXPECT_TRUE(login_items::disable("Sweepcraft"));
    EXPECT_FALSE(std::filesystem::exists(configFolder() / "autostart" / "Sweepcraft.desktop"));
    EXPECT_TRUE(login_items::disable("Sweepcraft")) << "no entry is no failure";
}

// Turning an entry on starts the program unless its bus name has an owner.
TEST_F(HelperCommonLoginItems, EnablingStartsTheProgramOnlyWhenItDoesNotRun) {
    writeStubProgram("Tidewatch");
    ASSERT_TRUE(login_items::enable("Tidewatch"));
    // Nobody owns the bus name yet, so this first call launches the stub; its one run is the
    // baseline for the last check.
    ASSERT_TRUE(helpers_test::processEventsUntil([&] { return stubRuns("Tidewatch") == 1; }));

    helpers_test::BusPeer running;
    ASSERT_TRUE(running.own("org.lumivane.Tidewatch"));
    writeStubProgram("Sentinel");
    ASSERT_TRUE(login_items::enable("Tidewatch"));
    // A launch started after the enable call ends after any launch it made.
    ASSERT_TRUE(helpers::launchSibling("Sentinel"));
    ASSERT_TRUE(helpers_test::processEventsUntil([&] { return stubRuns("Sentinel") == 1; }));
    // Still the run of the first call: a launch made despite the owned name would have raised this
    // to 2.
    EXPECT_EQ(stubRuns("Tidewatch"), 1);
}

// The main program's start-up step writes the uninstaller's entry.
TEST_F(HelperCommonLoginItems, TheUninstallerIsTurnedOnAtStartUp) {
    writeStubProgram("Sweepcraft");
    // Takes no program name, so the entry's file name shows which program it picked.
    login_items::turnUninstallerOn();
    EXPECT_TRUE(std::filesystem::exists(configFolder() / "autostart" / "Sweepcraft.desktop"));
}

// GLib's own reading of the entry (gio launch) runs the program from a folder
// whose name holds every character the entry must escape.
TEST_F(HelperCommonLoginItems, AnotherReaderRunsTheProgramFromAnAwkwardFolder) {
    if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty()) GTEST_SKIP() << "gio is not installed";
    // Space, double quote, dollar sign, backquote and, once C++ has read the literal, a single
    // backslash.
    const auto folder = home() / "odd \"name\" $HOME `x` back\\slash";
    setVariable("LUMIVANE_BIN_DIR", folder.string());
    std::filesystem::create_directories(folder);
    // The marker's path is in single quotes, so the shell takes it literally. Each run appends one
    // line.
    writeText(folder / "Wakeling", "#!/bin/sh\necho ran >> '" + stubMarker("Wakeling").string() + "'\n");
    std::filesystem::permissions(folder / "Wakeling", std::filesystem::perms::owner_all);
    // The name stays owned to the end of the test, so the single run counted last can only be the
    // one gio made.
    helpers_test::BusPeer running;
    ASSERT_TRUE(running.own("org.lumivane.Wakeling")) << "so that enabling starts nothing itself";
    ASSERT_TRUE(login_items::enable("Wakeling"));

    QProcess gio;
    gio.start(QStringLiteral("gio"),
              {QStringLiteral("launch"), QString::fromStdString((configFolder() / "autostart" / "Wakeling.desktop").string())});
    ASSERT_TRUE(gio.waitForFinished(10000));
    // The exit code speaks for gio alone; the wait after it shows that the escaped path led to the
    // right program.
    EXPECT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().toStdString();
    EXPECT_TRUE(helpers_test::processEventsUntil([&] { return stubRuns("Wakeling") == 1; }));
}

TEST_F(HelperCommonLoginItems, APathWithAControlCharacterOrAPercentSignIsRefused) {
    // A line break would end the Exec line early, and the rest of the path would be read as a key
    // of its own.
    EXPECT_FALSE(login_items::entryText("Wakeling", "/opt/a\nExec=/bin/evil").has_value());
    // In an Exec line a percent sign starts a field code, so "%c" would be replaced instead of
    // being kept as part of the path.
    EXPECT_FALSE(login_items::entryText("Wakeling", "/opt/100%c/Wakeling").has_value());
    // The same refusal by way of enable(), which takes its path from the folder override. It must
    // give a reason and leave no entry behind.
    setVariable("LUMIVANE_BIN_DIR", "/opt/a\nb");
    std::string why;
    EXPECT_FALSE(login_items::enable("Wakeling", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(std::filesystem::exists(configFolder() / "autostart" / "Wakeling.desktop"));
}

}  // namespace
