/*
 * Checks how the handler saves a calibrated profile: the engine's writer puts a file in the
 * profile folder, the handler replaces its vcgt with that of a reference profile, and the save is
 * then noted in the handler and in files beside the profiles. A lambda plays the engine, steered
 * and counted through the fixture's fields. The tests follow a successful save, the content of the
 * generated reference, saves that are refused, and saves where the vcgt cannot be replaced.
 * Profiles are compared tag by tag or byte by byte, depending on whether the handler is meant to
 * change them.
 */
#include <lcms2.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "LcmsTagTable.h"
#include "ProfileTestSupport.h"
#include "platform/testing/LcmsProfiles.h"

namespace {

using app::profiles::testing::Bytes;
using app::profiles::testing::HandlerProfileTest;
using app::profiles::testing::lcmsTagTable;

std::filesystem::path generatedReference() {
    return std::filesystem::path(LUMIVANE_GENERATED_PROFILES) / "TestProfileReference.icc";
}

// The engine's writer stands in: it writes `written` under the name asked for,
// or answers `code` without writing.
class ProfileSave : public HandlerProfileTest {
protected:
    void SetUp() override {
        HandlerProfileTest::SetUp();
        // The lambda captures the fixture, not copies of its fields, so a test can set written or
        // code after SetUp and the next save uses the new value.
        handler->setEngineProfileWriter([this](const std::u16string& folderName, const std::u16string& name) {
            // Counted before the code is looked at, so a call that answers an error counts as one
            // write too.
            ++writes;
            if (code != 0) return code;
            writeFile(std::filesystem::path(folderName) / std::filesystem::path(name), written);
            return 0;
        });
    }
    std::filesystem::path recordFile() const { return lumivaneFolder() / "MCCProfiles" / "M1_S123.mcc"; }
    std::filesystem::path modeInfo() const { return lumivaneFolder() / "MCCLastCalibrationMode.info"; }

    // The argument gives this profile a vcgt that is not the identity; the profile made without an
    // argument serves further down as the one with no vcgt.
    Bytes written = platform::testing::lcmsSrgbProfile(1.8);
    int code = 0;
    int writes = 0;
};

TEST_F(ProfileSave, GivesTheEngineProfileTheReferenceVcgtAndKeepsEveryOtherTag) {
    const auto reference = lcmsTagTable(readFile(generatedReference()));
    // The at calls below throw on a missing tag, so its presence is settled first.
    ASSERT_TRUE(reference.count("vcgt"));
    const auto engine = lcmsTagTable(written);
    ASSERT_NE(engine.at("vcgt"), reference.at("vcgt")) << "the engine's vcgt differs, so the test sees a change";

    ASSERT_EQ(handler->saveICMProfileWithName("20240305_1407_M1_S123.icc", app::records::testing::exampleRecord(), 0, 1),
              app::records::kHandlerDone);
    auto saved = lcmsTagTable(readFile(profileFolder() / "20240305_1407_M1_S123.icc"));
    ASSERT_EQ(saved.size(), engine.size());
    EXPECT_EQ(saved.at("vcgt"), reference.at("vcgt"));
    // With vcgt taken out of both tables, one map comparison covers the names and raw bytes of all
    // other tags. Whole files are not compared, since a new vcgt may shift the offsets of the
    // other tags.
    saved.erase("vcgt");
    auto others = engine;
    others.erase("vcgt");
    EXPECT_EQ(saved, others);

    EXPECT_EQ(handler->lastSavedProfileName(), "20240305_1407_M1_S123.icc");
    EXPECT_EQ(handler->lastSavedProfileType(), 1);
    EXPECT_EQ(readFile(modeInfo()), Bytes{'1'});
    EXPECT_EQ(handler->getAllCalibratedPictureModes()->size(), 1U);
}

// The profile the build generates as the reference: Adobe RGB (1998) primaries
// as its published D50 colorants, gamma 563/256 and an identity vcgt, read by
// Little CMS.
TEST_F(ProfileSave, TheGeneratedReferenceIsAnAdobeRgbProfileWithAnIdentityVcgt) {
    const Bytes bytes = readFile(generatedReference());
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    ASSERT_NE(profile, nullptr);
    struct Colorant {
        cmsTagSignature tag;
        double X, Y, Z;
    };
    // Adobe RGB (1998) Color Image Encoding, the D50-adapted colorants.
    const Colorant colorants[] = {{cmsSigRedColorantTag, 0.6097, 0.3111, 0.0195},
                                  {cmsSigGreenColorantTag, 0.2053, 0.6257, 0.0609},
                                  {cmsSigBlueColorantTag, 0.1492, 0.0632, 0.7446}};
    for (const auto& c : colorants) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, c.tag));
        ASSERT_NE(xyz, nullptr);
        // ICC files store these numbers in steps of 1/65536, about 0.000015, so the rounding stays
        // far inside the tolerance.
        EXPECT_NEAR(xyz->X, c.X, 1e-3);
        EXPECT_NEAR(xyz->Y, c.Y, 1e-3);
        EXPECT_NEAR(xyz->Z, c.Z, 1e-3);
    }
    const auto* tone = static_cast<const cmsToneCurve*>(cmsReadTag(profile, cmsSigRedTRCTag));
    ASSERT_NE(tone, nullptr);
    // cmsEstimateGamma answers -1 when the curve strays too far from a single exponent for the
    // given 0.01, so a curve of another shape fails as well. The expected value is about 2.199.
    EXPECT_NEAR(cmsEstimateGamma(tone, 0.01), 563.0 / 256.0, 0.01);
    // Little CMS hands out a vcgt as an array of three curve pointers, one for each channel, hence
    // the pointer to pointers.
    const auto* vcgt = static_cast<cmsToneCurve* const*>(cmsReadTag(profile, cmsSigVcgtTag));
    ASSERT_NE(vcgt, nullptr);
    for (int channel = 0; channel < 3; ++channel) EXPECT_TRUE(cmsIsToneCurveLinear(vcgt[channel]));
    // The pointers from cmsReadTag belong to the profile: they are not freed here, and the profile
    // is closed only after their last use.
    cmsCloseProfile(profile);
}

// Each failure leaves the profile folder, the record file and the mode file as they were.
TEST_F(ProfileSave, RefusedSavesChangeNothing) {
    writeFile("Lumivane/Profiles/Display/Existing.icc", {'e'});
    struct Case {
        const char* why;
        std::string name;
        int engineCode;
        bool initialised;
        std::int32_t result;
        int writes;
    };
    // The last column tells how far a save gets: a bad name, a taken name or a handler that is not
    // initialised stops it before the engine is called, so 0 writes, while engine code 3 comes
    // from a call that was made, so 1.
    const Case cases[] = {
        {"name exists", "Existing.icc", 0, true, app::records::kHandlerFileExists, 0},
        {"engine wrote nothing", "New.icc", 3, true, app::records::kHandlerFailed, 1},
        {"not initialised", "New.icc", 0, false, app::records::kHandlerNotInitialized, 0},
        {"name with a folder", "../New.icc", 0, true, app::records::kHandlerFailed, 0},
        {"empty name", "", 0, true, app::records::kHandlerFailed, 0},
    };
    // Compared with a snapshot, as this test does not itself decide what the mode file holds at
    // the start.
    const Bytes modeBefore = readFile(modeInfo());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (!c.initialised) handler->unInitializePM();
        code = c.engineCode;
        writes = 0;
        EXPECT_EQ(handler->saveICMProfileWithName(c.name, app::records::testing::exampleRecord(), 0, 1), c.result);
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(readFile(profileFolder() / "Existing.icc"), Bytes{'e'});
        EXPECT_FALSE(std::filesystem::exists(profileFolder() / "New.icc"));
        // From the profile folder, ../New.icc would end up here, one level higher.
        EXPECT_FALSE(std::filesystem::exists(defaultProfileFolder() / "New.icc"));
        EXPECT_FALSE(std::filesystem::exists(recordFile()));
        EXPECT_EQ(readFile(modeInfo()), modeBefore);
        // Initialised again so that the two rows after this one are refused for their names and
        // not with kHandlerNotInitialized.
        if (!c.initialised) handler->initWithType(1, "S123", "M1");
    }
}

// Without a usable reference, or with an engine file Little CMS cannot open,
// the profile stays as the engine wrote it and the record is stored.
TEST_F(ProfileSave, KeepsTheEngineFileWhenThereIsNoVcgtToGiveOrTheFileIsNoProfile) {
    struct Case {
        const char* why;
        std::optional<Bytes> userReference;
        Bytes engineFile;
    };
    const Case cases[] = {
        {"the user's reference has no vcgt", platform::testing::lcmsSrgbProfile(), platform::testing::lcmsSrgbProfile(1.8)},
        {"the engine's file is no profile", std::nullopt, Bytes{'n', 'o', 't'}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A reference in the user's folder is preferred to the generated one. The generated one
        // has a vcgt, so if it were used in the first case, the saved file would differ from what
        // the engine wrote.
        if (c.userReference) writeFile("Lumivane/Profiles/TestProfileReference.icc", *c.userReference);
        app::records::ProfileManagementHandler fresh(&monitor);
        fresh.initWithType(1, "S123", "M1");
        // The lambda refers to the loop's c, which is fine because fresh, which holds the lambda,
        // ends with the same pass of the loop.
        fresh.setEngineProfileWriter([&](const std::u16string& folderName, const std::u16string& name) {
            writeFile(std::filesystem::path(folderName) / std::filesystem::path(name), c.engineFile);
            return 0;
        });
        // The names are Case1.icc and Case2.icc, since the first file stays in the folder and a
        // second save under its name would answer kHandlerFileExists.
        const std::string name = "Case" + std::to_string(++n) + ".icc";
        EXPECT_EQ(fresh.saveICMProfileWithName(name, app::records::testing::exampleRecord(), 0, 1),
                  app::records::kHandlerDone);
        EXPECT_EQ(readFile(profileFolder() / name), c.engineFile);
        EXPECT_EQ(fresh.lastSavedProfileName(), name);
        // Without this the second case would still find the first one's reference. Where no such
        // file exists, remove returns false and does not throw.
        std::filesystem::remove(defaultProfileFolder() / "TestProfileReference.icc");
    }
}

}  // namespace
