/*
 * Follows an uninstall from a file moved to the trash to the question, the flag and the removal.
 * TrashWatch reports real folder changes to UninstallTrigger::onChange(), and the trigger then
 * waits on a fake timer that the tests advance by hand. Callbacks count questions, quits, reports
 * and flag writes, which the tests compare together with the paths on disk. A test has to wait for
 * the watch's report in real time before it moves the fake clock, as settle() does.
 */
#include "UninstallTrigger.h"

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "SweepcraftFixtureTree.h"
#include "TrashWatch.h"
#include "UninstallRemoval.h"
#include "helpers/HelperPreferences.h"
#include "helpers/ProgramMessages.h"
#include "platform/qt/testing/FakeDelayTimer.h"

namespace {

using helpers::sweepcraft::TrashWatch;
using helpers::sweepcraft::UninstallTrigger;
using platform::qt::testing::FakeDelayTimer;
using namespace std::chrono_literals;
namespace keys = helpers::preference_keys;

// Sweepcraft's logic on the fixture tree: the real folder watch, flag and
// removal, a fake clock and a fake confirmation.
class SweepcraftTrigger : public SweepcraftFixtureTree {
protected:
    // `consents` is the answer the fake confirmation gives each time it is asked. Files that
    // should count as present from the beginning have to be written before this call.
    void startSweepcraft(bool consents) {
        m_trigger = std::make_unique<UninstallTrigger>(helpers::sweepcraft::UninstallServices{
            .isMainProgramPresent = [this] { return std::filesystem::exists(binFolder() / "Lumivane"); },
            .readDeletedFlag = [] { return helpers::preferences::boolean(helpers::preferences::read(), keys::kSystemFileDeleted); },
            .writeDeletedFlag =
                [this](bool deleted) {
                    // Noted as well as stored, because the order of the writes cannot be read from
                    // the preferences file, which a clean-up deletes anyway.
                    m_flagWrites.push_back(deleted);
                    helpers::preferences::write(keys::kSystemFileDeleted, deleted);
                },
            .confirm =
                [this, consents] {
                    ++m_questions;
                    return consents;
                },
            .removeFiles = [] { return helpers::sweepcraft::removeLumivaneFiles(*helpers::sweepcraft::uninstallTargets(nullptr)).succeeded(); },
            .quit = [this] { ++m_quits; },
            .timer = m_timer,
        });
        m_trigger->start();
        // Created after the trigger, since its callback calls through m_trigger.
        m_watch = std::make_unique<TrashWatch>(binFolder(), trashFiles(), [this](bool hasTrashArrival) {
            ++m_changes;
            m_arrivals += hasTrashArrival ? 1 : 0;
            m_trigger->onChange(hasTrashArrival);
        });
        // The reset is checked here and then cleared, so the lists in the tests begin with the
        // first write after the start. On a failure ASSERT leaves just this helper, not the test.
        ASSERT_EQ(m_flagWrites, std::vector<bool>{false}) << "every start resets the flag";
        m_flagWrites.clear();
    }

    // A rename keeps the file name, so bin/Lumivane becomes data/Trash/files/Lumivane. Both
    // folders lie under the same home, which a rename needs, as it cannot cross file systems.
    void moveToTrash(const std::filesystem::path& file) {
        std::filesystem::rename(file, trashFiles() / file.filename());
    }

    // Lets the watch report, then runs the batch and the wait after it.
    void settle(const std::function<bool()>& reported) {
        // `reported` should look at m_changes or m_arrivals, which the watch's callback raises.
        ASSERT_TRUE(helpers_test::processEventsUntil(reported));
        // Two steps, because the second wait begins after the batch has been handled.
        m_timer->advance(helpers::sweepcraft::kBatchLatency);
        m_timer->advance(helpers::sweepcraft::kSettleWait);
    }

    void expectNothingHappened() {
        EXPECT_EQ(m_questions, 0);
        EXPECT_EQ(m_quits, 0);
        EXPECT_TRUE(m_flagWrites.empty());
        EXPECT_TRUE(std::filesystem::exists(dataFolder() / "Lumivane" / "MCCProfiles" / "M1_S123.mcc"));
    }

    // Members are destroyed in reverse order, so the watch goes before the trigger that its
    // callback uses, and this reference to the timer goes last of the three.
    std::shared_ptr<FakeDelayTimer> m_timer = std::make_shared<FakeDelayTimer>();
    std::unique_ptr<UninstallTrigger> m_trigger;
    std::unique_ptr<TrashWatch> m_watch;
    std::vector<bool> m_flagWrites;
    int m_questions = 0;
    int m_quits = 0;
    int m_changes = 0;
    int m_arrivals = 0;
};

TEST_F(SweepcraftTrigger, TheMainProgramMovedToTheTrashRemovesExactlyTheListOnConsent) {
    startSweepcraft(true);
    moveToTrash(binFolder() / "Lumivane");
    settle([&] { return m_arrivals > 0; });
    EXPECT_EQ(m_questions, 1);
    EXPECT_EQ(m_quits, 1);
    EXPECT_EQ(pathsInHome().count("bin/Lumivane"), 0U);
    // The move itself is the test's doing, so the expected set is corrected by hand: the program
    // leaves bin and turns up in the trash.
    auto expected = pathsAfterCleanUp();
    expected.erase("bin/Lumivane");
    expected.insert("data/Trash/files/Lumivane");
    EXPECT_EQ(pathsInHome(), expected);
    EXPECT_EQ(m_flagWrites, (std::vector<bool>{true, true}));
    EXPECT_FALSE(std::filesystem::exists(dataFolder() / "Lumivane")) << "the flag's write made the folder again";
}

TEST_F(SweepcraftTrigger, ARefusalRemovesNothingAndSetsTheFlagBack) {
    startSweepcraft(false);
    moveToTrash(binFolder() / "Lumivane");
    settle([&] { return m_arrivals > 0; });
    EXPECT_EQ(m_questions, 1);
    EXPECT_EQ(m_quits, 1);
    // The false can only be written once the answer is known, so the first write, true, belongs to
    // the time before it. On consent the second write is true instead.
    EXPECT_EQ(m_flagWrites, (std::vector<bool>{true, false}));
    EXPECT_FALSE(helpers::preferences::boolean(helpers::preferences::read(), keys::kSystemFileDeleted));
    auto expected = m_before;
    expected.erase("bin/Lumivane");
    expected.insert("data/Trash/files/Lumivane");
    EXPECT_EQ(pathsInHome(), expected);
}

TEST_F(SweepcraftTrigger, EmptyingTheTrashDoesNothingWhetherOrNotTheProgramIsThere) {
    // Both notes lie in the trash before the watch starts, so they must not count as arrivals.
    writeText(trashFiles() / "old-note.txt", "trashed before");
    writeText(trashFiles() / "older-note.txt", "trashed before");
    startSweepcraft(true);
    std::filesystem::remove(trashFiles() / "old-note.txt");
    settle([&] { return m_changes > 0; });
    expectNothingHappened();

    // Now the program is missing as well, yet the trash only loses a file. A missing program and a
    // change in the trash are not enough without an arrival.
    std::filesystem::remove(binFolder() / "Lumivane");
    std::filesystem::remove(trashFiles() / "older-note.txt");
    settle([&] { return m_changes > 1; });
    expectNothingHappened();
    EXPECT_EQ(m_arrivals, 0);
}

TEST_F(SweepcraftTrigger, DeletingTheProgramWithoutTheTrashDoesNothing) {
    startSweepcraft(true);
    std::filesystem::remove(binFolder() / "Lumivane");
    // Waits for a report of some kind, since m_arrivals stays at zero when nothing enters the
    // trash.
    settle([&] { return m_changes > 0; });
    expectNothingHappened();
}

// An upgrade moves the old program away and puts the new one in place within
// the wait: the program is there when it is looked for.
TEST_F(SweepcraftTrigger, AnUpgradeThatReplacesTheProgramDoesNothing) {
    startSweepcraft(true);
    moveToTrash(binFolder() / "Lumivane");
    // The steps of settle() are written out here so that the new program can be put in place
    // between the two waits. That no flag is written shows that the look for the program comes
    // after the second wait.
    ASSERT_TRUE(helpers_test::processEventsUntil([&] { return m_arrivals > 0; }));
    m_timer->advance(helpers::sweepcraft::kBatchLatency);
    writeStubProgram("Lumivane");
    m_timer->advance(helpers::sweepcraft::kSettleWait);
    expectNothingHappened();
}

// A user who never trashed anything has no Trash folder yet: the first arrival makes it.
TEST_F(SweepcraftTrigger, TheFirstArrivalInATrashThatDidNotExistCounts) {
    // SetUp() made this folder, so it is taken away before the watch starts.
    std::filesystem::remove_all(dataFolder() / "Trash");
    startSweepcraft(true);
    // The test runs no events between making the folder and moving the program in, so the watch
    // must also notice a file that is already there when it learns of the folder.
    std::filesystem::create_directories(trashFiles());
    moveToTrash(binFolder() / "Lumivane");
    settle([&] { return m_arrivals > 0; });
    EXPECT_EQ(m_questions, 1);
    EXPECT_FALSE(std::filesystem::exists(dataFolder() / "Lumivane"));
}

}  // namespace
