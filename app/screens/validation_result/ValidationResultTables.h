#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QString>

#include "tintor/ResultRecords.h"

namespace app::validationresult {

// What the tables read of the last calibration's target.
struct TableTargets {
    ClrSpaceTraiangleCoords primaries;  // the stored target primaries
    // The primaries of the target's gamut code (the catalogue's or the standard's).
    ClrSpaceTraiangleCoords gamutPrimaries;
    std::int32_t colorGamut = 0;
    bool manualWhitePoint = false;
    std::int32_t hdrOption = 0;
};

// One row of target, current and deviation; an unset cell keeps its text.
struct TableRow {
    std::optional<QString> target;
    std::optional<QString> current;
    std::optional<QString> deviation;
};

enum TableRowIndex { kBrightnessRow, kColorTempRow, kGammaRow, kRedRow, kGreenRow, kBlueRow, kTableRows };

struct TableTexts {
    QString gammaCaptionKey;  // the localisation key of the gamma row's caption
    std::array<TableRow, kTableRows> rows;
    QString deltaAverage;
    std::optional<QString> hdrDeltaItp;  // the line under the HDR table
};

// The table of a power-gamma, sRGB or BT.1886 validation. Without a target
// the target cells are empty and the measured ones still filled.
TableTexts standardTableTexts(const ValidationResultInfo& result, const TableTargets* targets);
// The table of an HDR validation: brightness, colour temperature, the blue row's
// measured cells, PQ/HLG and the delta ITP line; the red and green rows are left alone.
TableTexts hdrTableTexts(const ValidationResultInfo& result, const TableTargets* targets);
// The DICOM page's table: the stored primaries as targets, no "Max".
TableTexts dicomTableTexts(const ValidationResultInfo& result, const TableTargets* targets);

// The target primaries of the standard table: the stored ones for gamut codes 4
// (manual) and 11 (from an ICC profile), otherwise those of the gamut code.
ClrSpaceTraiangleCoords standardTargetPrimaries(const TableTargets& targets);

}  // namespace app::validationresult
