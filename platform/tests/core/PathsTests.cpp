/*
 * Checks how paths written with ~ are mapped to the user's folders, and how free text becomes a
 * file name. The results depend on environment variables, so each test sets those it needs through
 * a scoped guard that puts the old values back. HOME is a made-up folder, and the expected paths
 * are plain strings that need not exist.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace paths = platform::paths;

// Sets or, for a null value, unsets a variable until the end of the scope. Guards on the same
// variable nest, because they are destroyed in reverse order and each restores what it found.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        // The old value is copied, since the pointer from getenv may not survive the setenv below.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1); else ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(Paths, LibraryFolderFollowsXdgDataHome) {
    ScopedEnvironment home("HOME", "/home/tester");
    {
        ScopedEnvironment data("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(paths::resolve("~/Library/Lumivane/MCCProfiles"), "/srv/data/Lumivane/MCCProfiles");
    }
    ScopedEnvironment unset("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(paths::resolve("~/Library/Lumivane"), "/home/tester/.local/share/Lumivane");
    ScopedEnvironment relative("XDG_DATA_HOME", "relative/dir");
    EXPECT_EQ(paths::lumivaneData(), "/home/tester/.local/share/Lumivane") << "relative XDG paths are ignored";
}

TEST(Paths, DocumentsComeFromUserDirs) {
    const auto config = std::filesystem::temp_directory_path() / "lumivane-paths-test";
    std::filesystem::create_directories(config);
    // The temporary stream closes at the end of this statement, so the file is complete before any
    // path is resolved.
    std::ofstream(config / "user-dirs.dirs") << "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    ScopedEnvironment home("HOME", "/home/tester");
    ScopedEnvironment configHome("XDG_CONFIG_HOME", config.c_str());
    ScopedEnvironment documents("XDG_DOCUMENTS_DIR", nullptr);

    EXPECT_EQ(paths::reportFolder(), "/home/tester/Dokumente/Lumivane/Report");
    EXPECT_EQ(paths::resolve("~/Documents/Lumivane/Report"), "/home/tester/Dokumente/Lumivane/Report");
    std::filesystem::remove_all(config);
}

TEST(Paths, OtherPathsPassThrough) {
    ScopedEnvironment home("HOME", "/home/tester");
    // The folder rule applies to the whole component "Library", not to names that begin with it;
    // here only ~ is replaced.
    EXPECT_EQ(paths::resolve("~/LibraryX"), "/home/tester/LibraryX");
    EXPECT_EQ(paths::resolve("/etc/x"), "/etc/x");
}

TEST(Paths, SafeFileNameKeepsOneComponent) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    // Separators and line breaks become underscores while dots stay, so "../../etc/passwd" turns
    // into the single component ".._.._etc_passwd". Text that leaves no usable name, such as "..",
    // blanks or a lone slash, gives no value.
    const Case cases[] = {
        {"CG2700X_12345", "CG2700X_12345"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"a/b", "a_b"},
        {"line\nbreak", "line_break"},
        {"  padded  ", "padded"},
        {"..", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"/", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(paths::safeFileName(c.text), c.expected);
    }
}

}  // namespace
