#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lcms2.h>

// Byte-level access to ICC profiles for tests that read, write or damage them.
namespace profile_bytes {

using Bytes = std::vector<unsigned char>;

inline std::uint32_t bigEndian(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes.at(at)} << 24 | std::uint32_t{bytes.at(at + 1)} << 16 |
           std::uint32_t{bytes.at(at + 2)} << 8 | bytes.at(at + 3);
}

inline void putBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes.at(at + k) = static_cast<unsigned char>(value >> (24 - 8 * k));
}

// Offset of the directory entry of the first tag with the signature.
inline std::size_t entryOf(const Bytes& bytes, const char* signature) {
    for (std::uint32_t i = 0; i < bigEndian(bytes, 128); ++i) {
        if (std::memcmp(&bytes.at(132 + 12 * i), signature, 4) == 0) return 132 + 12 * i;
    }
    ADD_FAILURE() << signature << " not found";
    return 0;
}

inline std::size_t tagOffset(const Bytes& bytes, const char* signature) {
    return bigEndian(bytes, entryOf(bytes, signature) + 4);
}

// The profiles copied from ArgyllCMS's reference files (see data/README.md).
inline Bytes referenceProfile(const std::string& name) {
    const auto path = std::filesystem::path(__FILE__).parent_path() / "data" / name;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "missing test profile " << path;
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// The profile as Little CMS saves it; the profile is closed.
inline Bytes savedByLittleCms(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    EXPECT_TRUE(cmsSaveProfileToMem(profile, nullptr, &size));
    Bytes bytes(size);
    EXPECT_TRUE(cmsSaveProfileToMem(profile, bytes.data(), &size));
    cmsCloseProfile(profile);
    return bytes;
}

// McCamy's approximation of the colour temperature as published:
// n = (x − 0.3320) / (0.1858 − y).
inline double mcCamy(double x, double y) {
    const double n = (x - 0.3320) / (0.1858 - y);
    return 449.0 * n * n * n + 3525.0 * n * n + 6823.3 * n + 5520.33;
}

}  // namespace profile_bytes
