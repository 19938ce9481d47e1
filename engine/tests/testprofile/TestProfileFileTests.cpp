/*
 * Checks how the engine writes and deletes the test profile on disk. Saving takes the last
 * published profile, adds the reference's "vcgt" tag when it can be read, and replaces the old
 * file. Results are compared as whole files or as sorted lists of raw tags.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TestProfileTest.h"
#include "icc/TestProfile.h"

namespace {

using namespace tintor;

class TestProfileFile : public TestProfileTest {};

TEST_F(TestProfileFile, DeletingRemovesTheFileAndSucceedsWithoutOne) {
    EXPECT_TRUE(deleteTestProfile()) << "no file";
    writeFile("Lumivane/Profiles/Display/test.icc", lcmsProfile());
    EXPECT_TRUE(deleteTestProfile());
    EXPECT_FALSE(std::filesystem::exists(testProfile()));
    // Writing a file below test.icc turns that name into a folder with something in it, which a
    // plain file removal refuses.
    writeFile("Lumivane/Profiles/Display/test.icc/inside", {1});
    EXPECT_FALSE(deleteTestProfile()) << "a folder in its place cannot be removed";
}

// The test profile is the last built profile; with the reference profile's
// "vcgt" tag added when there is one. Little CMS opens the result and finds
// the reference's tag byte for byte beside the built profile's own tags.
TEST_F(TestProfileFile, SavingWritesTheBuiltProfileWithTheReferenceVideoCardGamma) {
    // The built profile is made without a video card gamma, so the tag can reach the result only
    // from the reference.
    const Bytes built = lcmsProfile();
    const Bytes reference = lcmsProfile(1.8);
    const auto referenceTag = rawTag(reference, cmsSigVcgtTag);
    ASSERT_TRUE(referenceTag);
    publish(built);
    writeFile("Lumivane/Profiles/TestProfileReference.icc", reference);
    writeFile("Lumivane/Profiles/Display/test.icc", {'o', 'l', 'd'});

    ASSERT_TRUE(saveTestICCProfile());
    const Bytes saved = readFile(testProfile());
    const auto savedTags = rawTags(saved);
    ASSERT_TRUE(savedTags) << "Little CMS opens the test profile";
    auto expected = *rawTags(built);
    expected.emplace_back(cmsSigVcgtTag, *referenceTag);
    // rawTags returns its list sorted, so the appended tag has to be sorted into place before the
    // two can be compared.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(*savedTags, expected);
}

TEST_F(TestProfileFile, WithoutAUsableReferenceTheBuiltProfileIsSavedAsItIs) {
    const Bytes built = lcmsProfile();
    Bytes truncated = lcmsProfile(2.0);
    // Half the bytes are gone while the header still gives the full size.
    truncated.resize(truncated.size() / 2);
    struct Case {
        const char* why;
        std::optional<Bytes> reference;
    };
    const Case cases[] = {
        {"no reference profile", std::nullopt},
        {"a reference without vcgt", lcmsProfile()},
        {"a truncated reference", truncated},
        {"a reference that is no profile", Bytes(300, 0x20)},
    };
    publish(built);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The reference of the case before must go first, or "no reference profile" would hold
        // only while it is the first case.
        std::filesystem::remove(referenceProfile());
        if (c.reference) writeFile("Lumivane/Profiles/TestProfileReference.icc", *c.reference);
        ASSERT_TRUE(saveTestICCProfile());
        EXPECT_EQ(readFile(testProfile()), built);
    }
}

TEST_F(TestProfileFile, SavingFailsWithoutABuiltProfileOrWhenTheOldFileStays) {
    EXPECT_FALSE(saveTestICCProfile()) << "no profile built";
    EXPECT_FALSE(std::filesystem::exists(testProfile()));

    publish(lcmsProfile());
    // With a profile published, the folder in the way is the only thing left that can make saving
    // fail.
    writeFile("Lumivane/Profiles/Display/test.icc/inside", {1});
    EXPECT_FALSE(saveTestICCProfile()) << "the old test profile cannot be deleted";
}

}  // namespace
