/*
 * Checks how the settings screen opens the help pages and the maker's upgrade page. Help is copied
 * from an installed tree into a cache folder, the chosen language is written there, and the cached
 * page is opened. The fixture gives each test its own installed tree and points the screen's ports
 * at it, while a record collects what would have been opened. The tests set the preferred
 * languages, call the action, and then look at the record, the cache and the installed tree.
 */
#include <fstream>
#include <map>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "SettingsScreenFixture.h"
#include "screen/HelpLanguages.h"
#include "widgets/PreferredLanguage.h"

namespace settings_test {
namespace {

namespace fs = std::filesystem;
using app::settings::screen::helpLanguageFolder;

TEST(SettingsHelpLanguages, ExactOrPrefixRulesOfTheTable) {
    struct Case {
        const char* language;
        const char* folder;  // nullptr: no row
    };
    // Letter case counts: "EN" has a row, "En-gb" has none. Portuguese needs its region, so "pt"
    // and "pt-AO" find nothing, while a longer tag such as "pt-BR-x" still matches by its
    // beginning. An empty language is English.
    const Case cases[] = {
        {"en-GB", "English"},   {"EN", "English"},        {"En-gb", nullptr},
        {"pt-BR", "Portuguese_Brazil"}, {"pt-BR-x", "Portuguese_Brazil"}, {"pt-PT", "Portuguese"},
        {"pt-PT-x", "Portuguese"}, {"pt", nullptr},       {"pt-AO", nullptr},
        {"zh-Hans-CN", "Chinese_Simplified"}, {"zh-Hant-TW", "Chinese_Traditional"}, {"zh-HK", nullptr},
        {"fr-CA", "French"},    {"nl", "Dutch"},           {"", "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const auto folder = helpLanguageFolder(QString::fromLatin1(c.language));
        EXPECT_EQ(folder.value_or(QStringLiteral("none")), QString::fromLatin1(c.folder ? c.folder : "none"));
    }
}

// Every file of a tree with its contents and permissions.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // The permissions lead the recorded text, so a changed mode shows up even if the contents
        // are the same. Folders are recorded with their permissions alone.
        std::string contents = std::to_string(static_cast<int>(entry.status().permissions()));
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            contents += std::string(std::istreambuf_iterator<char>(in), {});
        }
        files[fs::relative(entry.path(), root).string()] = contents;
    }
    return files;
}

// Works on a copy of the built help pages, because its tests delete parts of the tree and take
// away write permission.
class SettingsHelp : public SettingsScreenTest {
protected:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        installed = home() / "installed" / "WebPages";
        // The recursive copy creates the last folder itself but not the folders above it.
        fs::create_directories(installed.parent_path());
        fs::copy(LUMIVANE_HELP_BUILD_FOLDER, installed, fs::copy_options::recursive);
    }
    void TearDown() override {
        // The override is set through a free function and is not tied to the fixture, so it is
        // cleared here to keep it from reaching the next test.
        app::widgets::setPreferredLanguagesOverride(std::nullopt);
        // Entries cannot be removed from a folder without write permission, so the owner's rights
        // are given back before the base class cleans up.
        for (const auto& entry : fs::recursive_directory_iterator(home()))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        SettingsScreenTest::TearDown();
    }
    SettingsViewController& makeHelpScreen() {
        SettingsPorts ports = recordingPorts();
        ports.helpPagesFolder = [this] { return QString::fromStdString(installed.string()); };
        ports.helpCacheFolder = [this] { return QString::fromStdString((cacheFolder() / "Lumivane" / "Help").string()); };
        return makeScreen(std::move(ports));
    }
    void makeInstalledTreeReadOnly() {
        for (const auto& entry : fs::recursive_directory_iterator(installed)) {
            // Takes away just the write bits. Read and search permission stay, so the tree can
            // still be walked and copied.
            fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
        // The iterator visits what is inside the folder but not the folder itself.
        fs::permissions(installed, fs::perms::owner_write, fs::perm_options::remove);
    }
    std::string openedLanguage() {
        return readText(cacheFolder() / "Lumivane" / "Help" / "Language.js");
    }

    fs::path installed;
};

TEST_F(SettingsHelp, PagesOpenFromTheCacheWithTheLanguageAndTheInstalledTreeStaysAsItWas) {
    // Done before the snapshot, so the missing write bits are part of what must still be there at
    // the end.
    makeInstalledTreeReadOnly();
    const auto before = snapshot(installed);
    SettingsViewController& settings = makeHelpScreen();
    const QString page = QString::fromStdString((cacheFolder() / "Lumivane" / "Help" / "Overview.html").string());
    struct Case {
        QStringList languages;
        const char* folder;
    };
    // The first language decides, so French wins over English. An empty list is still an override
    // and gives English, whereas std::nullopt would remove the override.
    const Case cases[] = {
        {{QStringLiteral("pt-BR")}, "Portuguese_Brazil"},
        {{QStringLiteral("zh-Hant")}, "Chinese_Traditional"},
        {{QStringLiteral("fr-CA"), QStringLiteral("en-US")}, "French"},
        {{}, "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        app::widgets::setPreferredLanguagesOverride(c.languages);
        // Emptied for each language, so the comparison below means exactly one page opened for
        // this call.
        record.openedFiles.clear();
        settings.helpAction();
        ASSERT_EQ(record.openedFiles, std::vector<QString>{page});
        EXPECT_NE(openedLanguage().find(std::string("\"") + c.folder + "\""), std::string::npos) << openedLanguage();
        EXPECT_TRUE(fs::is_regular_file(cacheFolder() / "Lumivane" / "Help" / "Images" / "help-logo.svg"));
        // The cache holds one language's files at its top level, and the folder with all the
        // languages is not copied along.
        EXPECT_FALSE(fs::exists(cacheFolder() / "Lumivane" / "Help" / "lang"));
    }
    EXPECT_EQ(snapshot(installed), before);
}

TEST_F(SettingsHelp, AMissingSourceOrAnUnknownLanguageKeepsThePreviousCopy) {
    SettingsViewController& settings = makeHelpScreen();
    app::widgets::setPreferredLanguagesOverride(QStringList{QStringLiteral("de-DE")});
    settings.helpAction();
    ASSERT_NE(openedLanguage().find("\"German\""), std::string::npos);

    // The Italian folder is still there but incomplete. The copy must then be given up as a whole:
    // the German language file and the images both stay, and the page opens from that earlier
    // copy.
    fs::remove_all(installed / "lang" / "Italian" / "Images");
    app::widgets::setPreferredLanguagesOverride(QStringList{QStringLiteral("it-IT")});
    settings.helpAction();
    EXPECT_NE(openedLanguage().find("\"German\""), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(cacheFolder() / "Lumivane" / "Help" / "Images" / "help-logo.svg"));
    EXPECT_EQ(record.openedFiles.size(), 2u);

    // This language has no row in the table, which ends the same way as a missing source: the
    // German copy stays and is opened a third time.
    app::widgets::setPreferredLanguagesOverride(QStringList{QStringLiteral("pt-AO")});
    settings.helpAction();
    EXPECT_NE(openedLanguage().find("\"German\""), std::string::npos);
    EXPECT_EQ(record.openedFiles.size(), 3u);
}

// Unlike the test before, there is no earlier copy to fall back on.
TEST_F(SettingsHelp, WithoutInstalledPagesNothingOpens) {
    fs::remove_all(installed);
    SettingsViewController& settings = makeHelpScreen();
    settings.helpAction();
    EXPECT_TRUE(record.openedFiles.empty());
}

TEST_F(SettingsHelp, SoftwareUpgradeOpensTheMakersPageOnlyWithASiteSet) {
    struct Case {
        const char* base;
        const char* opened;  // nullptr: nothing
    };
    // A slash at the end of the base is not doubled. An empty base or one with another scheme,
    // such as javascript or file, opens nothing.
    const Case cases[] = {
        {"", nullptr},
        {"https://maker.example", "https://maker.example/common/index.jsp"},
        {"https://maker.example/", "https://maker.example/common/index.jsp"},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        SettingsPorts ports = recordingPorts();
        ports.makerSiteBase = [&c] { return QString::fromLatin1(c.base); };
        // The record is shared by all cases, so it is emptied to keep an earlier address from
        // counting for this one.
        record = {};
        makeScreen(std::move(ports)).softwareUpgradeOption();
        if (c.opened) {
            EXPECT_EQ(record.openedUrls, std::vector<QString>{QString::fromLatin1(c.opened)});
        } else {
            EXPECT_TRUE(record.openedUrls.empty());
        }
    }
}

}  // namespace
}  // namespace settings_test
