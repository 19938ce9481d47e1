#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <lcms2.h>

#include "icc/ProfileBuffer.h"
#include "platform/testing/DisplayProfileTest.h"
#include "platform/testing/LcmsProfiles.h"

// The engine's test-profile files in a data folder of their own, with profiles
// made and read back by Little CMS.
class TestProfileTest : public platform::testing::DisplayProfileTest {
protected:
    using Bytes = std::vector<std::uint8_t>;

    void TearDown() override {
        tintor::clearPublishedProfile();
        DisplayProfileTest::TearDown();
    }

    // "~/Library/Lumivane" of the engine's paths.
    std::filesystem::path lumivaneFolder() const { return folder() / "Lumivane"; }
    std::filesystem::path testProfile() const { return lumivaneFolder() / "Profiles" / "Display" / "test.icc"; }
    std::filesystem::path referenceProfile() const {
        return lumivaneFolder() / "Profiles" / "TestProfileReference.icc";
    }

    // Makes `profile` the engine's last built profile.
    static void publish(const Bytes& profile) {
        ASSERT_LE(profile.size(), tintor::kIccProfileCapacity);
        std::copy(profile.begin(), profile.end(), tintor::_mIccProfile);
        tintor::sizeProfile = static_cast<std::int32_t>(profile.size());
        tintor::publishBuiltProfile();
    }

    // The "TestProfile" list the main program writes, naming display `id`.
    void writeDisplayList(const std::string& dictionary) {
        const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<plist version=\"1.0\">\n" + dictionary + "\n</plist>\n";
        writeFile("Lumivane/TestProfile", Bytes(text.begin(), text.end()));
    }
    void writeDisplayId(int id) {
        writeDisplayList("<dict><key>DisplayID</key><integer>" + std::to_string(id) + "</integer></dict>");
    }

    static Bytes lcmsProfile(std::optional<double> videoCardGamma = std::nullopt) {
        return platform::testing::lcmsSrgbProfile(videoCardGamma);
    }

    // Every tag of the profile as Little CMS reads it raw, by signature; nothing
    // when Little CMS does not open the bytes as a profile.
    static std::optional<std::vector<std::pair<cmsTagSignature, Bytes>>> rawTags(const Bytes& bytes) {
        cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
        if (profile == nullptr) return std::nullopt;
        std::vector<std::pair<cmsTagSignature, Bytes>> tags;
        for (cmsInt32Number i = 0; i < cmsGetTagCount(profile); ++i) {
            const cmsTagSignature signature = cmsGetTagSignature(profile, static_cast<cmsUInt32Number>(i));
            Bytes data(cmsReadRawTag(profile, signature, nullptr, 0));
            cmsReadRawTag(profile, signature, data.data(), static_cast<cmsUInt32Number>(data.size()));
            tags.emplace_back(signature, data);
        }
        cmsCloseProfile(profile);
        std::sort(tags.begin(), tags.end());
        return tags;
    }

    static std::optional<Bytes> rawTag(const Bytes& bytes, cmsTagSignature signature) {
        const auto tags = rawTags(bytes);
        if (!tags) return std::nullopt;
        for (const auto& [tag, data] : *tags) {
            if (tag == signature) return data;
        }
        return std::nullopt;
    }
};
