#pragma once

#include <lcms2.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace app::profiles::testing {

// Every tag of a profile as Little CMS reads it raw, by signature; empty when
// Little CMS cannot open the bytes.
inline std::map<std::string, std::vector<std::uint8_t>> lcmsTagTable(const std::vector<std::uint8_t>& bytes) {
    std::map<std::string, std::vector<std::uint8_t>> tags;
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    if (profile == nullptr) return tags;
    const cmsInt32Number count = cmsGetTagCount(profile);
    for (cmsInt32Number i = 0; i < count; ++i) {
        const cmsTagSignature signature = cmsGetTagSignature(profile, static_cast<cmsUInt32Number>(i));
        std::string name(4, ' ');
        for (int k = 0; k < 4; ++k) name[static_cast<std::size_t>(k)] = static_cast<char>(signature >> (24 - 8 * k));
        std::vector<std::uint8_t> data(cmsReadRawTag(profile, signature, nullptr, 0));
        cmsReadRawTag(profile, signature, data.data(), static_cast<cmsUInt32Number>(data.size()));
        tags[name] = data;
    }
    cmsCloseProfile(profile);
    return tags;
}

}  // namespace app::profiles::testing
