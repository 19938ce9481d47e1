#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What a monitor holds after a transfer: its 1D LUTs per channel as the scaler
// stores them, the 3D LUT values, the colour matrix and the HDR blocks.
namespace lab::transfers {

// Each family has its own entry layout (see `GammaTable`).
enum class GammaFrameFamily {
    RealtekWords,         // 257 entries: t[0..255] at input code k, then the end word 1023
    NovatekDeltas,        // 32 samples: t[8k + 7]
    QuarnetDeltas,        // 32 samples: t[8k + 7]
    MStarDeltas,          // 128 samples: e[8k + 7] of the 1024-entry expansion
    MStarUncompressed,    // 1024 entries: e[j], e[4i] = t[i]
    QuarnetUncompressed,  // 256 entries: t[k]
    RealtekPostOcg,       // 1025 entries: e[j], e[4i] = t[i]
    RealtekPostPcm,       // 1091 entries: 14-bit output code per PCM post-LUT position
    RealtekPre,           // 129 samples: p[k] = t[2k], p[128] = t[255]; one table for all channels
    Stm,                  // 1024 entries of 14 bits: e[j] >> 2
};

struct GammaTable {
    GammaFrameFamily family = GammaFrameFamily::RealtekWords;
    // The header word of the table's red frame: which of the scaler's tables it is
    // (for example 4, 3 or 5 plus 128 on Quarnet, 36 for the Realtek DICOM post
    // table, 25 for the Realtek pre table, 1 or 4 for the two STM tables).
    std::uint16_t tableHeader = 0;
    std::array<std::vector<std::uint16_t>, 3> channels;  // red, green, blue; empty until received
    // Channel frames received for this table so far, a re-sent one included.
    std::uint32_t framesReceived = 0;
};

class GammaTableSet {
public:
    void store(GammaFrameFamily family, std::uint16_t tableHeader, int channel, std::vector<std::uint16_t> entries);
    const GammaTable* find(GammaFrameFamily family, std::uint16_t tableHeader) const;
    const std::vector<GammaTable>& tables() const { return m_tables; }

private:
    std::vector<GammaTable> m_tables;
};

struct Chromaticity {
    double x = 0.0;
    double y = 0.0;
};

struct NitPair {
    std::uint16_t sourceNits = 0;
    std::uint16_t targetNits = 0;
};

// HDR data block: 90 bytes for the PQ curves, 46 for HLG; big-endian fields.
struct HdrBlock {
    std::uint16_t header = 0;  // 6: PQ with clipping, 14: PQ following the signal, 22: HLG
    std::vector<std::uint8_t> bytes;
    std::uint16_t maxCll = 0;
    double minLuminance = 0.0;
    double peakLuminance = 0.0;
    Chromaticity white;
    Chromaticity red;
    Chromaticity green;
    Chromaticity blue;
    std::vector<NitPair> toneMapping;           // PQ: 12 pairs
    std::optional<std::uint16_t> systemGammaCode;  // HLG: round(gamma / 0.00787)
};

// A colour matrix the monitor took.
struct ColorMatrix {
    std::vector<std::uint16_t> words;      // as received: 9, or 18 bytes on Realtek
    std::array<double, 9> coefficients{};  // row-major, row c gives output channel c
};

}  // namespace lab::transfers
