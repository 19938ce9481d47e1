#pragma once

#include <span>

#include "lab/description/Colorimetry.h"
#include "lab/monitor/PanelModel.h"
#include "lab/monitor/PatternBlocks.h"
#include "lab/transfers/DecodedTables.h"

// How the monitor shows its 10-bit HDR patterns: the pattern's signal is
// decoded by its kind (1 PQ clipping, 2 PQ following the signal, 3 HLG) and
// rendered through the HDR block of that curve the picture mode holds.
namespace lab {

// The block header of each pattern kind's curve; 0 for a kind without one.
std::uint16_t hdrBlockHeaderOfKind(int kind);

// The block a pattern is rendered with: for PQ the one of its curve whose
// MaxCLL equals the pattern's MaxCLL level, for HLG the HLG block; nothing
// when none was received.
const transfers::HdrBlock* findHdrBlock(std::span<const transfers::HdrBlock> blocks, const InternalPattern& pattern);

// The 12-point tone map: straight lines between the points taken in order of
// their source luminance; below the lowest source the lowest point's target,
// above the highest the highest point's target. An empty table maps a
// luminance to itself.
double toneMappedLuminance(std::span<const transfers::NitPair> table, double sourceLuminance);

// The light an HDR pattern asks for, per channel, in cd/m^2 (each channel as
// a grey of its own signal would show it), before the panel's limits:
// - PQ: the ST 2084 luminance of the signal through the block's tone map;
//   without a block, the ST 2084 luminance itself (an uncalibrated monitor);
// - HLG: the BT.2100 EOTF with the block's system gamma on the panel's peak
//   and black; without a block, on the BT.2100 reference display (1000 cd/m^2,
//   black 0, system gamma 1.2), as also for a block whose system gamma is 0.
Rgb hdrPatternLight(const InternalPattern& pattern, const transfers::HdrBlock* block, PanelLightRange range);

// Each channel's drive share that shows `light` on the panel: (light - black)
// / (peak - black), limited to 0..1 (light outside the panel's range clips).
Rgb hdrDriveShares(Rgb light, PanelLightRange range);

}  // namespace lab
