/*
 * Gives each test a data folder, a settings folder and a time zone of its own by changing
 * environment variables, and puts the former values back afterwards. It also offers plain file
 * access and a reader that runs plistutil, so the tests judge written files without the program's
 * own parser. A class that overrides SetUp or TearDown has to call these, or the test would work
 * on the user's real folders.
 */
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

// A data and a settings folder of the test's own, in a time zone of nine hours
// east of UTC without daylight saving, so local midnights are known.
class PreferenceTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() /
                   ("lumivane-shell-" + std::to_string(::getpid()) + "-" + test->name());
        // A run that ended early may have left a folder of the same name, whose files would look
        // like saved preferences.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        remember("XDG_DATA_HOME", (m_folder / "data").string());
        remember("XDG_CONFIG_HOME", (m_folder / "config").string());
        // In this notation the sign counts westward, so -9 means nine hours east: 15:00 UTC is
        // local midnight. The C library takes the change over with tzset.
        remember("TZ", "JST-9");
        tzset();
    }

    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            // An empty optional means the variable was not set before, which differs from being
            // set to an empty text.
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        tzset();
        std::filesystem::remove_all(m_folder);
    }

    const std::filesystem::path& folder() const { return m_folder; }

    static void writeText(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // when the method returns.
        std::ofstream(file, std::ios::binary) << text;
    }

    static std::string readText(const std::filesystem::path& file) {
        std::ifstream stream(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

    // The key and value elements of a property list as plistutil reads and
    // writes it again: "key", "<element>", "text" for each entry of the root.
    struct Entry {
        std::string key;
        std::string element;
        std::string text;
        bool operator==(const Entry&) const = default;
        friend void PrintTo(const Entry& entry, std::ostream* out) {
            *out << entry.key << " <" << entry.element << "> " << entry.text;
        }
    };
    // Lets plistutil turn the file into XML and reads its output line by line. Keys nested in a
    // value have more than one tab in front and are skipped. Texts stay as they stand in the XML,
    // so "<" remains "&lt;".
    static std::vector<Entry> entriesByPlistutil(const std::filesystem::path& file) {
        const std::string plistutil = LUMIVANE_PLISTUTIL;
        EXPECT_FALSE(plistutil.empty()) << "plistutil (libplist-utils) is needed";
        const std::string command = plistutil + " -f xml -i '" + file.string() + "' -o -";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::string output;
        char buffer[4096];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
        // Root entries sit one tab deep: "\t<key>K</key>" then "\t<type>text</type>" or "\t<type/>" or "\t<dict>".
        std::vector<Entry> entries;
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("\t<key>", 0) != 0) continue;
            Entry entry;
            // The tab and "<key>" are 6 characters. In "\t<key>K</key>" the end tag is found at 7,
            // which gives a length of 1.
            entry.key = line.substr(6, line.find("</key>") - 6);
            std::getline(lines, line);
            const auto open = line.find('<');
            // Stops at the slash as well, so "<true/>" gives "true".
            const auto close = line.find_first_of(">/ ", open + 1);
            entry.element = line.substr(open + 1, close - open - 1);
            const auto textBegin = line.find('>') + 1;
            const auto textEnd = line.find("</");
            // "<true/>" and an opening "<dict>" have no end tag on their line, so their text stays
            // empty.
            if (textEnd != std::string::npos && textEnd > textBegin) entry.text = line.substr(textBegin, textEnd - textBegin);
            entries.push_back(entry);
        }
        return entries;
    }

private:
    void remember(const std::string& name, const std::string& value) {
        const char* previous = std::getenv(name.c_str());
        // The old value is copied before setenv, which may make the pointer from getenv invalid.
        m_saved.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    std::filesystem::path m_folder;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};
