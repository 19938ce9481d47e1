#include "lab/monitor/EdidBlock.h"

#include <algorithm>
#include <string>

#include "lab/description/LabDescription.h"
#include "platform/NumericConversion.h"

namespace lab {

namespace {

using Edid = std::array<std::uint8_t, 128>;

std::uint16_t tenBitCoordinate(double value) {
    return platform::roundClamped<std::uint16_t>(value * 1024.0, 0, 1023).value_or(0);
}

void putChromaticity(Edid& edid, const PanelDescription& panel) {
    const std::uint16_t c[8] = {tenBitCoordinate(panel.red.x),   tenBitCoordinate(panel.red.y),
                                tenBitCoordinate(panel.green.x), tenBitCoordinate(panel.green.y),
                                tenBitCoordinate(panel.blue.x),  tenBitCoordinate(panel.blue.y),
                                tenBitCoordinate(panel.white.x), tenBitCoordinate(panel.white.y)};
    // Bytes 25 and 26 hold the two low bits of each value, bytes 27..34 the high eight.
    edid[25] = static_cast<std::uint8_t>(((c[0] & 3) << 6) | ((c[1] & 3) << 4) | ((c[2] & 3) << 2) | (c[3] & 3));
    edid[26] = static_cast<std::uint8_t>(((c[4] & 3) << 6) | ((c[5] & 3) << 4) | ((c[6] & 3) << 2) | (c[7] & 3));
    for (int i = 0; i < 8; ++i) edid[27 + i] = static_cast<std::uint8_t>(c[i] >> 2);
}

// A display descriptor of `tag` holding text, ended by a line feed and padded with spaces.
void putTextDescriptor(Edid& edid, int offset, std::uint8_t tag, const std::string& text) {
    edid[offset + 3] = tag;
    std::string field = text.substr(0, 13);
    if (field.size() < 13) field += '\n';
    field.resize(13, ' ');
    std::copy(field.begin(), field.end(), edid.begin() + offset + 5);
}

}  // namespace

std::array<std::uint8_t, 128> buildEdid(const LabDescription& description) {
    Edid edid{};
    const std::uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(std::begin(header), std::end(header), edid.begin());
    // "QXR", the monitor maker's id: three five-bit letters (A = 1), big-endian.
    const std::uint16_t manufacturer = ('Q' - '@') << 10 | ('X' - '@') << 5 | ('R' - '@');
    edid[8] = static_cast<std::uint8_t>(manufacturer >> 8);
    edid[9] = static_cast<std::uint8_t>(manufacturer & 0xFF);
    // Product code, little-endian: scaler type and monitor id.
    edid[10] = static_cast<std::uint8_t>(description.monitorId);
    edid[11] = static_cast<std::uint8_t>(description.scalerType);
    edid[16] = 1;     // week of manufacture
    edid[17] = 34;    // 2024
    edid[18] = 1;     // EDID 1.4
    edid[19] = 4;
    edid[20] = 0xA5;  // digital input, 8 bits per colour, DisplayPort
    edid[21] = 60;    // 60 x 34 cm
    edid[22] = 34;
    edid[23] = 120;   // gamma 2.2
    edid[24] = 0x02;  // RGB 4:4:4; the preferred timing is the native format
    putChromaticity(edid, description.panel);
    for (int i = 38; i < 54; ++i) edid[i] = 0x01;  // no standard timings

    // 1920x1080 at 60 Hz: 148.5 MHz, blanking 280 x 45, sync 88/44 and 4/5, 600 x 340 mm.
    const std::uint8_t preferredTiming[18] = {0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x58,
                                              0x2C, 0x45, 0x00, 0x58, 0x54, 0x21, 0x00, 0x00, 0x1E};
    std::copy(std::begin(preferredTiming), std::end(preferredTiming), edid.begin() + 54);
    // Range limits only: 56..75 Hz, 30..83 kHz, 170 MHz.
    const std::uint8_t rangeLimits[18] = {0x00, 0x00, 0x00, 0xFD, 0x00, 0x38, 0x4B, 0x1E, 0x53,
                                          0x11, 0x01, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
    std::copy(std::begin(rangeLimits), std::end(rangeLimits), edid.begin() + 72);
    putTextDescriptor(edid, 90, 0xFC, "Lumivane Lab");
    putTextDescriptor(edid, 108, 0xFF, description.serialNumber);

    unsigned sum = 0;
    for (int i = 0; i < 127; ++i) sum += edid[i];
    edid[127] = static_cast<std::uint8_t>((256 - sum % 256) % 256);
    return edid;
}

}  // namespace lab
