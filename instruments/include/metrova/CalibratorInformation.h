#pragma once

#include <cstdint>

// The information block of one instrument. Fixed-size fields only: the main
// program and the library exchange it, so field order and widths stay as they are.
// Texts are NUL-terminated within their arrays. Copies are complete copies.
struct CalibratorInformation {
    std::int64_t spareValue1 = 0;
    std::int64_t spareValue2 = 0;
    std::int16_t spareShort = 0;
    char deviceType[256] = {};
    std::uint16_t identification1 = 0;
    std::uint16_t identification2 = 0;
    std::int32_t spareInt = 0;
    char hardwareRevision[16] = {};
    char spareText16[16] = {};
    char serialNumber[256] = {};
    char spareText256[256] = {};
    std::uint16_t spareBlockValue1 = 0;
    std::uint16_t spareBlockValue2 = 0;
    char spareBlockText[256] = {};
    char textTable[16][256] = {};
    // i1Studio kit: serial number, supplier, SDK version, major, minor, revision, build, suffix.
    char kitInfoTexts[8][256] = {};
    // i1Display3: serial number, toolkit version.
    char identityTexts[2][256] = {};
};
