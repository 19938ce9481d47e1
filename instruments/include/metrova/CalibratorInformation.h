#pragma once

#include <cstdint>
#include <cstring>

// The information block of one instrument. Fixed-size fields only: the main
// program and the library exchange it, so field order and widths stay as they are.
// Texts are NUL-terminated within their arrays. A default block is all zero.
struct CalibratorInformation {
    CalibratorInformation() = default;
    // Every field of the source but three: spareInt is 0, hardwareRevision and
    // spareText16 are empty.
    CalibratorInformation(const CalibratorInformation& other);
    // Takes the source's fields but spareInt, hardwareRevision, spareText16 and
    // the spare block, which the target keeps; deviceType as a text (the bytes
    // after its end stay the target's).
    CalibratorInformation& operator=(const CalibratorInformation& other);
    // Clears the block.
    ~CalibratorInformation();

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

namespace metrova::records::detail {

// The fields a copy and an assignment both take.
inline void copyCommonFields(CalibratorInformation& to, const CalibratorInformation& from) {
    to.spareValue1 = from.spareValue1;
    to.spareValue2 = from.spareValue2;
    to.spareShort = from.spareShort;
    to.identification1 = from.identification1;
    to.identification2 = from.identification2;
    std::memcpy(to.serialNumber, from.serialNumber, sizeof to.serialNumber);
    std::memcpy(to.spareText256, from.spareText256, sizeof to.spareText256);
    std::memcpy(to.textTable, from.textTable, sizeof to.textTable);
    std::memcpy(to.kitInfoTexts, from.kitInfoTexts, sizeof to.kitInfoTexts);
    std::memcpy(to.identityTexts, from.identityTexts, sizeof to.identityTexts);
}

}  // namespace metrova::records::detail

inline CalibratorInformation::CalibratorInformation(const CalibratorInformation& other) {
    metrova::records::detail::copyCommonFields(*this, other);
    std::memcpy(deviceType, other.deviceType, sizeof deviceType);
    spareBlockValue1 = other.spareBlockValue1;
    spareBlockValue2 = other.spareBlockValue2;
    std::memcpy(spareBlockText, other.spareBlockText, sizeof spareBlockText);
}

inline CalibratorInformation& CalibratorInformation::operator=(const CalibratorInformation& other) {
    if (this == &other) return *this;
    metrova::records::detail::copyCommonFields(*this, other);
    // As a text, its end included, within the field.
    const std::size_t length = strnlen(other.deviceType, sizeof deviceType - 1);
    std::memcpy(deviceType, other.deviceType, length);
    deviceType[length] = '\0';
    return *this;
}

inline CalibratorInformation::~CalibratorInformation() {
    spareValue1 = spareValue2 = 0;
    spareShort = 0;
    identification1 = identification2 = 0;
    spareInt = 0;
    spareBlockValue1 = spareBlockValue2 = 0;
    for (char* text : {deviceType, serialNumber, spareText256, spareBlockText}) std::memset(text, 0, 256);
    std::memset(hardwareRevision, 0, sizeof hardwareRevision);
    std::memset(spareText16, 0, sizeof spareText16);
    std::memset(textTable, 0, sizeof textTable);
    std::memset(kitInfoTexts, 0, sizeof kitInfoTexts);
    std::memset(identityTexts, 0, sizeof identityTexts);
}
