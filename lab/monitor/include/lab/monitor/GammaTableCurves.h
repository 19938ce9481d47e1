#pragma once

#include <cstdint>
#include <memory>

#include "lab/monitor/ColorPipeline.h"
#include "lab/transfers/DecodedTables.h"

// How the scaler applies a received 1D LUT: which gamma block holds it, which
// input code each entry stands for and which value means full output.
namespace lab {

enum class GammaBlock { A, C };

// Block A holds the Realtek pre table and the STM main table (header 1); block
// C every other table (the STM second table, header 4, included).
GammaBlock gammaBlockOf(const transfers::GammaTable& table);
// The block of the table the 1D LUT read-back and register writes address.
GammaBlock mainGammaBlock(int scalerType);

// The value of full output for the family on this scaler.
std::uint32_t tableTop(transfers::GammaFrameFamily family, int scalerType);

// The input signal (0..1) entry `index` of a table of `count` entries stands for;
// above 1 for the entries past code 255 of the expanded tables.
double entryInput(transfers::GammaFrameFamily family, std::size_t index, std::size_t count);

// The scaler's own table before anything was received: output = input.
transfers::GammaTable defaultGammaTable(int scalerType);

// The stage that applies the table: per channel, linear interpolation between
// the entries; below the first entry down to (0, 0).
std::shared_ptr<const IProcessingStage> makeGammaStage(const transfers::GammaTable& table, int scalerType);

}  // namespace lab
