/*
 * Checks that a dictionary of values survives being written to an XML property list and read back,
 * and that nothing is lost or half written on the way. A read answers with a status, a dictionary
 * and an error. An update hands the current state to a callback, which changes the dictionary and
 * returns true to have it saved. The tests look at the values and also at the raw text on disk.
 * The last one runs two writer programs against one file while this process reads it.
 */
#include "platform/plist/PropertyListFile.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed on to the writer programs, so that they run with this process's environment.
extern char** environ;

namespace {

using platform::UserInfo;
using platform::Value;
using platform::plist::PropertyListFile;
using platform::plist::PropertyListRead;
using namespace std::chrono_literals;

// Gives each test a path of its own. Neither the file nor its folder exists at first, so a test
// that writes raw text must create the folder before.
class PropertyListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        m_folder = std::filesystem::temp_directory_path() /
                   ("lumivane-plist-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path file() const { return m_folder / "Lumivane" / "Shared.plist"; }

    // Replaces the whole file, and the stream closes before the function returns. Binary mode
    // keeps the bytes as given.
    void writeText(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }

    // A file that cannot be opened gives an empty string, which the test with two writers takes to
    // mean that there is no file yet.
    static std::string readText(const std::filesystem::path& path) {
        std::ifstream stream(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_folder;
};

TEST_F(PropertyListFileTest, KeepsEveryKindOfValueTheProgramsUse) {
    // Past 2069 a date no longer fits the 32-bit seconds libplist hands out.
    const platform::Date farDate{std::chrono::sys_days{std::chrono::year{2212} / 12 / 12}};
    // A date before 1970 has a negative count of seconds, which must not be lost or wrap round.
    const platform::Date pastDate{std::chrono::sys_days{std::chrono::year{1969} / 7 / 20} + 20h + 17min};
    // One value of each kind, with those that are easily damaged: 5000000000 does not fit in 32
    // bits, the text needs XML escapes, and the empty dictionary must not vanish.
    const UserInfo values = {
        {"Flag", Value(true)},
        {"Negative", Value(std::int64_t{-7})},
        {"Large", Value(std::int64_t{5000000000})},
        {"Real", Value(0.1)},
        {"Text", Value("a <b> & \"c\"")},
        {"Far", Value(farDate)},
        {"Past", Value(pastDate)},
        {"Nested", Value(Value::Array{Value(Value::Array{Value(1), Value(2.5)}), Value(UserInfo{{"k", Value(false)}})})},
        {"Empty", Value(UserInfo{})},
    };
    PropertyListFile list(file());
    ASSERT_TRUE(list.update([&](const PropertyListRead& current, UserInfo& dictionary) {
                        // The callback also runs when there is no file yet, and is told so by the
                        // status.
                        EXPECT_EQ(current.status, PropertyListRead::Status::Missing);
                        dictionary = values;
                        return true;
                    }).written);

    const PropertyListRead read = list.read();
    ASSERT_TRUE(read.isRead()) << read.error;
    UserInfo expected = values;
    // The plain int 1 comes back as a 64-bit integer, so the expected value is spelled that way.
    expected["Nested"] = Value(Value::Array{Value(Value::Array{Value(std::int64_t{1}), Value(2.5)}),
                                            Value(UserInfo{{"k", Value(false)}})});  // the format keeps no width
    EXPECT_EQ(read.dictionary, expected);
    const std::string text = readText(file());
    // The text is checked as well, because a writer and reader with the same date error would
    // still agree with each other.
    EXPECT_NE(text.find("<date>2212-12-12T00:00:00Z</date>"), std::string::npos) << text;
    EXPECT_NE(text.find("<date>1969-07-20T20:17:00Z</date>"), std::string::npos) << text;
    EXPECT_NE(text.find("<integer>-7</integer>"), std::string::npos) << text;
}

TEST_F(PropertyListFileTest, RefusesValuesTheFormatCannotHoldAndWritesNothing) {
    // The string is built with its length, as it would otherwise end at the NUL. In the last case
    // the empty value sits in a dictionary inside an array, so the check has to go down through
    // both.
    const UserInfo cases[] = {
        {{"NotANumber", Value(std::nan(""))}},
        {{"Infinite", Value(-std::numeric_limits<double>::infinity())}},
        {{"Nul", Value(std::string("a\0b", 3))}},
        {{"Empty", Value()}},
        {{"Deep", Value(Value::Array{Value(UserInfo{{"x", Value()}})})}},
    };
    PropertyListFile list(file());
    for (const UserInfo& values : cases) {
        const auto write = list.update([&](const PropertyListRead&, UserInfo& dictionary) {
            dictionary = values;
            return true;
        });
        EXPECT_FALSE(write.written);
        EXPECT_FALSE(write.error.empty());
        // Refusal has to come before the file is created, even though the callback asked for a
        // save.
        EXPECT_FALSE(std::filesystem::exists(file()));
    }
}

// A value its writer refuses is not read either; it stays in the file when
// another key is written.
TEST_F(PropertyListFileTest, ReadsNoValueItsWriterRefuses) {
    std::filesystem::create_directories(file().parent_path());
    // Written by hand, since the writer would refuse these values. 2e308 lies above the largest
    // double, about 1.8e308, and the NUL is added as a character because a literal would end
    // there.
    writeText(std::string("<plist version=\"1.0\"><dict><key>Kept</key><real>1.5</real>"
                          "<key>NotANumber</key><real>nan</real><key>Huge</key><real>2e308</real>"
                          "<key>Nul</key><string>a") +
              '\0' + "b</string></dict></plist>");
    PropertyListFile list(file());
    const PropertyListRead read = list.read();
    ASSERT_TRUE(read.isRead()) << read.error;
    // The three bad values are left out one by one, and the good one beside them is still read.
    EXPECT_EQ(read.dictionary, (UserInfo{{"Kept", Value(1.5)}}));

    // The callback sees only Kept. The entries that were not read have to be carried over from the
    // file, or saving Added would delete them.
    ASSERT_TRUE(list.update([](const PropertyListRead&, UserInfo& dictionary) {
                        dictionary["Added"] = Value(2);
                        return true;
                    }).written);
    const std::string text = readText(file());
    for (const char* key : {"<key>NotANumber</key>", "<key>Huge</key>", "<key>Nul</key>", "<key>Added</key>"}) {
        EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;
    }
}

// Containers nested deeper than any list the programs write make the file
// unreadable, however deep (the deepest is about the file size limit allows).
TEST_F(PropertyListFileTest, RefusesAFileNestedDeeperThanAnyTheProgramsWrite) {
    std::filesystem::create_directories(file().parent_path());
    // Builds a list with the given number of arrays inside one another. Each takes 15 characters
    // for its two tags, so 25000 of them make about 375000 bytes.
    const auto nested = [](std::size_t arrays) {
        std::string text = "<plist version=\"1.0\"><dict><key>Deep</key>";
        for (std::size_t i = 0; i < arrays; ++i) text += "<array>";
        for (std::size_t i = 0; i < arrays; ++i) text += "</array>";
        return text + "</dict></plist>";
    };
    // The root dictionary is the first level.
    const std::pair<std::size_t, bool> cases[] = {{31, true}, {32, false}, {25000, false}};
    // The limit is 32 levels: the root and 31 arrays are just within it, and one more array makes
    // 33. The deepest case must end in the same orderly error and not exhaust the stack.
    for (const auto& [arrays, readable] : cases) {
        SCOPED_TRACE(arrays);
        writeText(nested(arrays));
        const PropertyListRead read = PropertyListFile(file()).read();
        EXPECT_EQ(read.isRead(), readable);
        if (!readable) {
            EXPECT_EQ(read.status, PropertyListRead::Status::Invalid);
            EXPECT_NE(read.error.find("nests deeper"), std::string::npos) << read.error;
        }
    }
}

TEST_F(PropertyListFileTest, MakesItsFolderForTheUserAlone) {
    PropertyListFile list(file());
    EXPECT_EQ(list.read().status, PropertyListRead::Status::Missing);
    EXPECT_FALSE(std::filesystem::exists(file().parent_path())) << "a read makes nothing";

    ASSERT_TRUE(list.update([](const PropertyListRead&, UserInfo& dictionary) {
                        dictionary["Key"] = Value(1);
                        return true;
                    }).written);
    struct stat folder {};
    ASSERT_EQ(::stat(file().parent_path().c_str(), &folder), 0);
    // Only the permission bits are compared. The usual defaults would let others read the folder,
    // so 0700 has to be asked for.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

// Two programs load, set and save a key each, many times over, while a third
// reads the file without any lock: no key is lost and no read finds half a file.
TEST_F(PropertyListFileTest, ConcurrentWritersInTwoProcessesLoseNoKeys) {
    constexpr int kWrites = 300;
    const std::string count = std::to_string(kWrites);
    const std::string path = file().string();
    std::vector<pid_t> writers;
    for (const char* key : {"FromFirst", "FromSecond"}) {
        // The list ends with a null pointer, as posix_spawn requires. The strings behind path and
        // count live until the end of the test.
        const char* arguments[] = {LUMIVANE_PLIST_WRITER, path.c_str(), key, count.c_str(), nullptr};
        pid_t writer = 0;
        // posix_spawn returns the error number itself, so 0 means that the writer was started.
        ASSERT_EQ(posix_spawn(&writer, LUMIVANE_PLIST_WRITER, nullptr, nullptr, const_cast<char**>(arguments), environ),
                  0);
        writers.push_back(writer);
    }
    int wholeReads = 0;
    // -1 stands for a writer that is still running; an exit status lies between 0 and 255 and
    // cannot be confused with it.
    std::vector<int> exitStatuses(writers.size(), -1);
    for (std::size_t running = writers.size(); running > 0;) {
        const std::string text = readText(file());
        // Before the first save there is no file, and such a read is not counted. Any other read
        // must have both the start and the end of a list.
        if (!text.empty()) {
            EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text;
            EXPECT_NE(text.find("</plist>"), std::string::npos) << text;
            ++wholeReads;
        }
        for (std::size_t i = 0; i < writers.size(); ++i) {
            int status = 0;
            // WNOHANG makes waitpid return 0 at once while the writer runs, so the reading goes
            // on. The test for -1 comes first, so that a writer already collected is not waited
            // for again.
            if (exitStatuses[i] == -1 && ::waitpid(writers[i], &status, WNOHANG) == writers[i]) {
                // A writer ended by a signal has no exit status; 128 makes the comparison below
                // fail for it.
                exitStatuses[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
                --running;
            }
        }
    }
    EXPECT_EQ(exitStatuses, (std::vector<int>{0, 0}));

    const PropertyListRead read = PropertyListFile(file()).read();
    ASSERT_TRUE(read.isRead()) << read.error;
    // Both keys must hold the last count, 300; one overwritten by the other writer's older state
    // would be missing or lower.
    EXPECT_EQ(read.dictionary.at("FromFirst"), Value(std::int64_t{kWrites}));
    EXPECT_EQ(read.dictionary.at("FromSecond"), Value(std::int64_t{kWrites}));
    // Without a single complete read during the run, the checks in the loop would have proved
    // nothing.
    EXPECT_GT(wholeReads, 0);
}

}  // namespace
