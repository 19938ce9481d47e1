/*
 * Copies a single tag out of one ICC profile and puts it into another, working on the bytes alone.
 * Little CMS, an independent reader and writer, makes the source profile and reads the curves back
 * from the result. Both operations return an optional that is empty when the input is not a whole
 * profile, or when the tag to copy is absent.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <lcms2.h>

#include "ProfileBytes.h"
#include "icc/IccTagSplice.h"

namespace {

using namespace tintor;
using profile_bytes::Bytes;
using profile_bytes::bigEndian;
using profile_bytes::entryOf;
using profile_bytes::putBigEndian;
using profile_bytes::tagOffset;

// A profile written by Little CMS with a video-card gamma of exponent 1.8, 2.0 and 2.2.
Bytes profileWithVideoCardGamma() {
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    // Three different exponents, so that swapped or repeated channels would show in the curves
    // read back.
    cmsToneCurve* curves[3] = {cmsBuildGamma(nullptr, 1.8), cmsBuildGamma(nullptr, 2.0), cmsBuildGamma(nullptr, 2.2)};
    EXPECT_TRUE(cmsWriteTag(profile, cmsSigVcgtTag, curves));
    // Little CMS keeps its own copy of a written tag, so the curves can be freed before the
    // profile is saved.
    cmsFreeToneCurveTriple(curves);
    return profile_bytes::savedByLittleCms(profile);
}

// Reads the tag through its directory entry, offset at +4 and size at +8, without checking the
// range. It is meant for whole profiles that contain the signature.
Bytes tagBytes(const Bytes& profile, const char* signature) {
    const std::size_t entry = entryOf(profile, signature);
    const std::size_t offset = bigEndian(profile, entry + 4);
    return Bytes(profile.begin() + static_cast<std::ptrdiff_t>(offset),
                 profile.begin() + static_cast<std::ptrdiff_t>(offset + bigEndian(profile, entry + 8)));
}

// The vcgt of one profile moved into another maker's profile: Little CMS reads
// the curves from the result, every other tag keeps its bytes, the shared tone
// curve stays shared and the header describes the new bytes.
TEST(IccTagSplice, MovesTheVideoCardGammaIntoAnotherProfile) {
    const Bytes source = profileWithVideoCardGamma();
    const auto videoCardGamma = icc::copyTag(source, "vcgt");
    ASSERT_TRUE(videoCardGamma.has_value());
    EXPECT_EQ(*videoCardGamma, tagBytes(source, "vcgt"));

    const Bytes target = profile_bytes::referenceProfile("sRGB.icm");
    const auto combined = icc::withTag(target, "vcgt", *videoCardGamma);
    ASSERT_TRUE(combined.has_value());
    const Bytes& result = *combined;
    EXPECT_EQ(bigEndian(result, 0), result.size());
    EXPECT_EQ(result.size() % 4, 0U);
    EXPECT_EQ(bigEndian(result, 128), bigEndian(target, 128) + 1);
    // Bytes 84 to 99 hold the profile ID, a checksum of the contents. An ID taken over from the
    // target would no longer match the new bytes; zeros mean that none was computed.
    EXPECT_TRUE(std::all_of(result.begin() + 84, result.begin() + 100, [](unsigned char b) { return b == 0; }));
    EXPECT_TRUE(std::equal(result.begin() + 4, result.begin() + 84, target.begin() + 4)) << "the header's fields";
    // Goes through the target's directory, not the result's, so a tag lost in the splice is
    // noticed.
    for (std::uint32_t i = 0; i < bigEndian(target, 128); ++i) {
        const std::string signature(target.begin() + 132 + 12 * i, target.begin() + 136 + 12 * i);
        SCOPED_TRACE(signature);
        EXPECT_EQ(tagBytes(result, signature.c_str()), tagBytes(target, signature.c_str()));
    }
    // Equal bytes would not reveal a curve stored three times, so the offsets themselves are
    // compared.
    EXPECT_EQ(tagOffset(result, "gTRC"), tagOffset(result, "rTRC"));
    EXPECT_EQ(tagOffset(result, "bTRC"), tagOffset(result, "rTRC"));

    cmsHPROFILE profile = cmsOpenProfileFromMem(result.data(), static_cast<cmsUInt32Number>(result.size()));
    ASSERT_NE(profile, nullptr);
    // The curves belong to the open profile: they must not be freed here and are valid only until
    // it is closed.
    const auto* curves = static_cast<cmsToneCurve* const*>(cmsReadTag(profile, cmsSigVcgtTag));
    ASSERT_NE(curves, nullptr);
    const double exponents[3] = {1.8, 2.0, 2.2};
    for (int channel = 0; channel < 3; ++channel) {
        // At half input the expected values are about 0.287, 0.250 and 0.218, far further apart
        // than the tolerance.
        EXPECT_NEAR(cmsEvalToneCurveFloat(curves[channel], 0.5F), std::pow(0.5, exponents[channel]), 1e-3);
    }
    cmsCloseProfile(profile);
}

// A profile that has the tag gets the new data in its place, not a second entry.
TEST(IccTagSplice, ReplacesATagTheProfileHas) {
    const Bytes source = profileWithVideoCardGamma();
    // Eleven bytes, not a multiple of 4: the directory must give the true length, without any
    // filler.
    const Bytes replacement = {'v', 'c', 'g', 't', 0, 0, 0, 0, 1, 2, 3};
    const auto result = icc::withTag(source, "vcgt", replacement);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(bigEndian(*result, 128), bigEndian(source, 128));
    EXPECT_EQ(tagBytes(*result, "vcgt"), replacement);
    EXPECT_EQ(icc::copyTag(*result, "vcgt"), replacement);
}

// Bytes that are no whole profile give nothing, to copy from or to splice into.
TEST(IccTagSplice, RefusesDamagedProfiles) {
    using Damage = void (*)(Bytes&);
    struct Case {
        const char* what;
        Damage damage;
    };
    // The first entry occupies bytes 132 to 143, so a cut at 140 and an offset of 136 both fall
    // inside it. The two huge numbers test the arithmetic: 12 × (2^32 - 1) does not fit 32 bits,
    // and 0xFFFFFFF0 plus a size of 16 or more wraps round to a small number.
    const Case cases[] = {
        {"cut inside the directory", [](Bytes& b) { b.resize(140); }},
        {"one byte short", [](Bytes& b) { b.pop_back(); }},
        {"no acsp signature", [](Bytes& b) { b.at(36) = 'x'; }},
        {"tag count 2^32 - 1", [](Bytes& b) { putBigEndian(b, 128, 0xFFFFFFFF); }},
        {"an entry past the end", [](Bytes& b) { putBigEndian(b, entryOf(b, "cprt") + 4, 0xFFFFFFF0); }},
        {"an entry inside the directory", [](Bytes& b) { putBigEndian(b, entryOf(b, "vcgt") + 4, 136); }},
    };
    const Bytes good = profileWithVideoCardGamma();
    const Bytes data = {'v', 'c', 'g', 't', 0, 0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = good;
        c.damage(bytes);
        // Some cases damage only the cprt entry or the file's length, yet copying vcgt must fail
        // too: the whole profile is checked, not just the tag asked for.
        EXPECT_FALSE(icc::copyTag(bytes, "vcgt").has_value());
        EXPECT_FALSE(icc::withTag(bytes, "vcgt", data).has_value());
    }
    EXPECT_FALSE(icc::copyTag(profile_bytes::referenceProfile("sRGB.icm"), "vcgt").has_value()) << "no such tag";
}

}  // namespace
