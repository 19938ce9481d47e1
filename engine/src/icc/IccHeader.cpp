/*
 * Prepares a profile header with the version and the local time, and writes it as the 128-byte
 * block that opens an ICC profile. The fields are put one after another without offsets, so the
 * order and width of each put decide where all later fields land.
 */
#include "icc/IccHeader.h"

#include <cmath>
#include <ctime>

#include "icc/IccBytes.h"

namespace tintor::icc {
namespace {

constexpr float kD50X = 0.9642F;
constexpr float kD50Y = 1.0F;
constexpr float kD50Z = 0.82491F;

IccDateTime localDateTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become January 2024.
    return IccDateTime{static_cast<std::uint16_t>(local.tm_year + 1900), static_cast<std::uint16_t>(local.tm_mon + 1),
                       static_cast<std::uint16_t>(local.tm_mday), static_cast<std::uint16_t>(local.tm_hour),
                       static_cast<std::uint16_t>(local.tm_min), static_cast<std::uint16_t>(local.tm_sec)};
}

}  // namespace

std::int32_t Kest_VEDU_InitializeHeader(IccHeader* header, float version) {
    if (header == nullptr) return 0;
    *header = IccHeader{};
    // Only two major versions come out: 4.3 gives 4, while 3.9 gives 2.
    header->majorVersion = version >= 4.0F ? 4 : 2;
    header->dateTime = localDateTimeNow();
    return 0;
}

void writeIccHeader(IccByteSink& sink, const IccHeader& header) {
    // The header goes to the start of the buffer wherever the sink stood before.
    sink.seek(0);
    sink.putUInt32(header.profileSize);
    sink.putSignature("APPL");
    sink.putUInt8(header.majorVersion);
    sink.putUInt8(0);
    sink.putUInt16(0);
    sink.putSignature("mntr");
    sink.putSignature("RGB ");
    sink.putSignature("XYZ ");
    // Six 16-bit numbers, filling bytes 24 to 35.
    for (const std::uint16_t part : {header.dateTime.year, header.dateTime.month, header.dateTime.day,
                                     header.dateTime.hours, header.dateTime.minutes, header.dateTime.seconds}) {
        sink.putUInt16(part);
    }
    sink.putSignature("acsp");
    sink.putSignature("APPL");
    sink.putUInt32(0);  // flags: not embedded, may be used independently
    sink.putUInt32(0);  // device manufacturer
    sink.putUInt32(0);  // device model
    sink.putZeros(8);   // device attributes
    sink.putUInt32(0);  // perceptual rendering intent
    sink.putS15Fixed16(kD50X);
    sink.putS15Fixed16(kD50Y);
    sink.putS15Fixed16(kD50Z);
    sink.putSignature("QEM ");
    // Brings the total from 84 to 128 bytes, where the sink is left.
    sink.putZeros(44);  // profile ID and reserved bytes
}

}  // namespace tintor::icc
