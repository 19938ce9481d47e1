/*
 * Saves a built and published profile under a name and folder given as UTF-16 and checks the
 * result on disk. One test expects the exact bytes of the profile, the other a refusal of names
 * and folders that are malformed or lead elsewhere.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SrgbLikeDisplay.h"
#include "icc/ProfileBuffer.h"
#include "icc/ProfileBuilder.h"
#include "icc/ProfileFile.h"

namespace {

using namespace tintor;

class ProfileFile : public SrgbLikeDisplayTest {
protected:
    // The base fixture has to be set up first, since the build measures its display. Publishing
    // comes after the build because it hands on the result.
    void SetUp() override {
        SrgbLikeDisplayTest::SetUp();
        _SProfilingParam param;
        param.fBrightness = 250.0F;
        param.fColorTemperature = 6500.0F;
        param.fGamma = 2.2F;
        ASSERT_EQ(Kest_VEDU_GenerateProfile(&param, _mIccProfile, &sizeProfile, {}), 0);
        publishBuiltProfile();
    }
    bool write(const std::u16string& name, const std::u16string& folder) {
        return WriteProfile(name.data(), static_cast<int>(name.size()), folder.data(), static_cast<int>(folder.size()));
    }
    std::vector<unsigned char> read(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};

TEST_F(ProfileFile, WritesTheBuiltProfileAndReplacesAnOldFile) {
    const auto folder = dataHome / "Profiles";
    std::filesystem::create_directories(folder);
    // The old file is opened by its UTF-8 name and the save uses the UTF-16 one; both must reach
    // the same file, whose old text must be gone.
    std::ofstream(folder / u8"Écran 27.icc") << "an older profile";
    ASSERT_TRUE(write(u"\u00C9cran 27.icc", folder.u16string()));
    const std::vector<unsigned char> expected(_mIccProfile, _mIccProfile + sizeProfile);
    EXPECT_EQ(read(folder / u8"Écran 27.icc"), expected);
}

TEST_F(ProfileFile, RefusesNamesAndFoldersThatLeaveTheirFolder) {
    const std::u16string folder = (dataHome / "Profiles").u16string();
    struct Case {
        const char* why;
        std::u16string name;
        std::u16string folder;
    };
    const Case cases[] = {
        {"separator in the name", u"../escape.icc", folder},
        {"parent as name", u"..", folder},
        {"empty name", u"", folder},
        {"control character", u"a\nb.icc", folder},
        {"parent in the folder", u"x.icc", folder + u"/../.."},
        {"empty folder", u"x.icc", u""},
        {"unpaired surrogate", std::u16string(1, char16_t{0xD800}) + u"x.icc", folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(write(c.name, c.folder));
    }
    // These are the places the bad paths resolve to: "../escape.icc" from Profiles is the data
    // home, and "/../.." is its parent.
    EXPECT_FALSE(std::filesystem::exists(dataHome / "escape.icc"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dataHome).parent_path() / "x.icc"));
}

}  // namespace
