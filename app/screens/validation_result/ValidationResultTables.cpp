/*
 * Turns a validation record and the last calibration's targets into the strings of the result
 * table, with one builder each for standard, HDR and DICOM results. The builders share the
 * brightness, colour temperature and primaries helpers and differ mainly in the gamma row, the
 * source of the target primaries and the "Max" text. A null target pointer blanks the target cells
 * of the shared rows, while the measured values are still printed. No widget is touched and no
 * state is kept between calls.
 */
#include "screens/validation_result/ValidationResultTables.h"

#include "screens/targettext/TargetTexts.h"
#include "widgets/Localiser.h"

namespace app::validationresult {
namespace {

namespace tt = screens::targettext;
using widgets::localizedString;

constexpr std::int32_t kManualGamut = 4;
constexpr std::int32_t kIccGamut = 11;
// The brightness target reads "Max" for 1000 on the standard and HDR tables, never on DICOM's.
constexpr std::int32_t kMaxShownMode = 2;

QString number(const char* format, double value) { return tt::printfText(format, value); }

// `maxText` picks the mode handed to the text helper, not the text itself. The target value comes
// from the record, so `hasTarget` decides only whether it is shown.
TableRow brightnessRow(const ValidationResultInfo& r, bool hasTarget, bool maxText) {
    TableRow row;
    const std::int32_t mode = maxText ? kMaxShownMode : tt::kDICOMMode;
    row.target = hasTarget ? tt::targetBrightnessText(mode, r.fTargetBrightness, false) : QString();
    row.current = number("%.1f cd/m²", double(r.fResultBrightness));
    row.deviation = number("%.2f%%", double(r.fBrightnessDeviation));
    return row;
}

TableRow colorTempRow(const ValidationResultInfo& r, bool hasTarget) {
    return {hasTarget ? tt::colorTempText(r.fTargetColorTemp) : QString(),
            number("%.1f °K", double(r.fResultColorTemp)), number("%.2f%%", double(r.fColorTempDeviation))};
}

// With a null `target` the three rows get empty strings as targets. An empty string is still a set
// cell and so clears old text, unlike an unset optional.
void fillPrimaries(TableTexts& texts, const ValidationResultInfo& r, const ClrSpaceTraiangleCoords* target) {
    const ClrSpaceTraiangleCoords& measured = r.stPrimaries;
    const auto row = [target](double tx, double ty, double mx, double my, float deltaE) {
        return TableRow{target ? tt::primaryText(tx, ty) : QString(), tt::printfText("(%.4f, %.4f)", mx, my),
                        number("%.2f", double(deltaE))};
    };
    // Gives `t` something to bind to when there is no target; the lambda tests the pointer and
    // drops these coordinates.
    const ClrSpaceTraiangleCoords none;
    const ClrSpaceTraiangleCoords& t = target ? *target : none;
    texts.rows[kRedRow] = row(t.RedX1, t.RedY1, measured.RedX1, measured.RedY1, r.fPrimariedReddEValue);
    texts.rows[kGreenRow] = row(t.GreenX2, t.GreenY2, measured.GreenX2, measured.GreenY2, r.fPrimariedGreendEValue);
    texts.rows[kBlueRow] = row(t.BlueX3, t.BlueY3, measured.BlueX3, measured.BlueY3, r.fPrimariedBluedEValue);
}

}  // namespace

// Code 4 or 11 returns `primaries`, code 0 for example `gamutPrimaries`, so the caller must have
// filled the member its code selects.
ClrSpaceTraiangleCoords standardTargetPrimaries(const TableTargets& targets) {
    return targets.colorGamut == kManualGamut || targets.colorGamut == kIccGamut ? targets.primaries
                                                                                  : targets.gamutPrimaries;
}

namespace {

// The three primaries against the targets of the standard table (also the HDR table's).
void fillStandardPrimaries(TableTexts& texts, const ValidationResultInfo& r, const TableTargets* targets) {
    if (targets) {
        // Held in a local because fillPrimaries takes a pointer, and the value must live until
        // that call ends.
        const ClrSpaceTraiangleCoords primaries = standardTargetPrimaries(*targets);
        fillPrimaries(texts, r, &primaries);
    } else {
        fillPrimaries(texts, r, nullptr);
    }
}

}  // namespace

TableTexts standardTableTexts(const ValidationResultInfo& r, const TableTargets* targets) {
    TableTexts texts;
    texts.gammaCaptionKey = tt::gammaCaptionKey(kMaxShownMode);
    texts.rows[kBrightnessRow] = brightnessRow(r, targets != nullptr, true);
    texts.rows[kColorTempRow] = colorTempRow(r, targets != nullptr);
    TableRow& gamma = texts.rows[kGammaRow];
    gamma = {number("%.2f", double(r.fTargetGamma)), number("%.2f", double(r.fResultGamma)),
             number("%.2f%%", double(r.fGammaDeviation))};
    const QString curveName = tt::gammaCodeName(r.fTargetGamma);
    // Runs after the numeric row so that it can replace it whole: the curve's name stands in both
    // columns and a judgement takes the place of the percentage.
    if (!curveName.isEmpty()) gamma = {curveName, curveName, tt::judgementText(r.bGammaReAdjustmentNeeded)};
    fillStandardPrimaries(texts, r, targets);
    texts.deltaAverage = number("%.2f", double(r.fAvgDeltaE));
    return texts;
}

TableTexts hdrTableTexts(const ValidationResultInfo& r, const TableTargets* targets) {
    TableTexts texts;
    texts.rows[kBrightnessRow] = brightnessRow(r, targets != nullptr, true);
    texts.rows[kColorTempRow] = colorTempRow(r, targets != nullptr);
    fillStandardPrimaries(texts, r, targets);
    texts.deltaAverage = number("%.2f", double(r.fAvgDeltaE));
    texts.gammaCaptionKey = tt::gammaCaptionKey(tt::kHDRMode);
    // The two-argument arg() fills both places in one pass, so a percent sign in the translated
    // text is not taken for a place marker.
    texts.hdrDeltaItp = QStringLiteral("%1: %2").arg(localizedString(QStringLiteral("T_D_AVERAGE_DELTA_ITP")),
                                                     number("%.2f", r.dAverageDeltaEITP));
    TableRow& gamma = texts.rows[kGammaRow];
    // A missing target counts as option 0. There is no default case: a transfer added to the enum
    // without one here would leave the target and current cells unset.
    switch (tt::hdrTransferOf(targets ? targets->hdrOption : 0)) {
    case tt::HdrTransfer::PQ: gamma.target = gamma.current = QStringLiteral("PQ"); break;
    case tt::HdrTransfer::HLG: gamma.target = gamma.current = QStringLiteral("HLG"); break;
    case tt::HdrTransfer::None:
        gamma.target = number("%.2f", double(r.fTargetGamma));
        gamma.current = number("%.2f", double(r.fResultGamma));
        break;
    }
    gamma.deviation = tt::judgementText(r.bGammaReAdjustmentNeeded);
    return texts;
}

TableTexts dicomTableTexts(const ValidationResultInfo& r, const TableTargets* targets) {
    TableTexts texts;
    texts.gammaCaptionKey = tt::gammaCaptionKey(tt::kDICOMMode);
    texts.rows[kBrightnessRow] = brightnessRow(r, targets != nullptr, false);
    TableRow& temp = texts.rows[kColorTempRow];
    temp = colorTempRow(r, targets != nullptr);
    // Must follow colorTempRow, since it overwrites two of that row's cells; the deviation keeps
    // its percentage.
    if (targets && targets->manualWhitePoint) temp.target = temp.current = tt::colorTempText(0, true);
    texts.rows[kGammaRow] = {QStringLiteral("DICOM"), QStringLiteral("DICOM"),
                             tt::judgementText(r.bGammaReAdjustmentNeeded)};
    fillPrimaries(texts, r, targets ? &targets->primaries : nullptr);
    texts.deltaAverage = number("%.2f", double(r.fAvgDeltaE));
    return texts;
}

}  // namespace app::validationresult
