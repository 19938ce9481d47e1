/*
 * Decides what the result screen shows, working on plain numbers and without touching a view. It
 * picks the page, curve and table of a run, the background that fits its peak, and the luminance
 * choices of a PQ run. The titles from maxCllTitles and the tables from pqTableFor share one
 * order, the target first and then the fixed levels, so a position in the title list can be passed
 * straight on. A change to one needs the same change in the other.
 */
#include "screens/validation_result/ValidationResultPages.h"

#include <algorithm>

#include <cmath>

#include "platform/NumericConversion.h"

namespace app::validationresult {
namespace {

constexpr float kDicomGamma = 3.0F;
constexpr int kSrgbCode = 33;
constexpr int kBt1886Code = 34;
constexpr std::int32_t kMaxBrightnessTarget = 1000;
constexpr int kPqLevels[] = {1000, 2000, 4000, 10000};
constexpr int kPqChoices = 5;

}  // namespace

int gammaCode(float targetGamma) {
    // A gamma of 2.2 gives 22.5 and so 22. A gamma that is not a number gives 0, which matches
    // neither named code and so ends as the power curve.
    return platform::truncateClamped<int>((static_cast<double>(targetGamma) + 0.05) * 10.0).value_or(0);
}

ResultLayout resultLayout(float targetGamma, std::int32_t calibrationMode, std::int32_t hdrOption) {
    ResultLayout layout;
    // Tested first, so it wins over the HDR mode. The comparison is exact: 3.01 goes on to the
    // standard page.
    if (targetGamma == kDicomGamma) {
        layout.page = ResultPage::Dicom;
        layout.curve = ResultCurve::Dicom;
        layout.table = ResultTable::Dicom;
        layout.grayGraph = true;
        return layout;
    }
    layout.page = ResultPage::Standard;
    if (calibrationMode == kCalibrationModeHdr) {
        layout.table = ResultTable::Hdr;
        switch (hdrOption) {
        case 1:
        case 3:
            layout.curve = ResultCurve::HdrPq;
            // Must equal the number of titles that maxCllTitles makes: ten for option 1, with its
            // clipped group, and five for option 3.
            layout.maxCllChoices = hdrOption == 1 ? 2 * kPqChoices : kPqChoices;
            layout.showMaxCll = true;
            layout.showGammaEotf = true;
            break;
        case 2:
        case 4:
            layout.curve = ResultCurve::HdrHlg;
            layout.showGammaEotf = true;
            break;
        default:
            layout.curve = ResultCurve::None;
            // With no HDR curve the grey graph has to be requested here; for a PQ or HLG curve,
            // updateGainCurveUIForHDR fills it together with the curve.
            layout.grayGraph = true;
            break;
        }
        return layout;
    }
    layout.table = ResultTable::Standard;
    layout.grayGraph = true;
    switch (gammaCode(targetGamma)) {
    case kBt1886Code: layout.curve = ResultCurve::Bt1886; break;
    case kSrgbCode: layout.curve = ResultCurve::Srgb; break;
    default: layout.curve = ResultCurve::Power; break;
    }
    return layout;
}

int graphTop(int peak) {
    // Takes the first hundred that is not below the peak: 200 stays 200 and 201 gives 300.
    // Everything above 900 ends at 1000, even a peak of 1500.
    for (int top = 200; top <= 900; top += 100) {
        if (peak <= top) return top;
    }
    return 1000;
}

int backgroundLevel(std::int32_t targetLuminance, int peak) {
    // These three targets act as a lower limit: target 500 with a peak of 430 gives 500, while a
    // peak of 520 gives 600. With a target of 300 only the peak counts, so 180 gives 200.
    const bool namedTarget = targetLuminance == 400 || targetLuminance == 500 || targetLuminance == 600;
    return graphTop(namedTarget ? std::max(peak, static_cast<int>(targetLuminance)) : peak);
}

QString backgroundImageName(int level) { return QStringLiteral("result_graph0_3_%1.png").arg(level); }

QStringList maxCllTitles(std::int32_t hdrOption, std::int32_t targetLuminance, const QString& maxText,
                         const QString& clippingPointText) {
    if (hdrOption != 1 && hdrOption != 3) return {};
    QStringList titles;
    titles << (targetLuminance == kMaxBrightnessTarget ? maxText : QString::number(targetLuminance));
    for (const int level : kPqLevels) titles << QString::number(level);
    if (hdrOption == 1) {
        // A target of 1000 keeps its number here, so the sixth title reads like
        // the seventh; a choice by title then shows the first of the two.
        const auto clipped = [&clippingPointText](int level) {
            return QStringLiteral("%1(%2)").arg(level).arg(clippingPointText);
        };
        titles << clipped(targetLuminance);
        for (const int level : kPqLevels) titles << clipped(level);
    }
    return titles;
}

std::optional<PqTableChoice> pqTableFor(std::int32_t hdrOption, int position) {
    if (position < 0) return std::nullopt;
    if (hdrOption == 1 && position < 2 * kPqChoices) {
        // Positions 5 to 9 are the clipped group and count from 0 again: position 7 gives true
        // with index 2, the 2000 level.
        return position < kPqChoices ? PqTableChoice{false, position} : PqTableChoice{true, position - kPqChoices};
    }
    if (hdrOption == 3 && position < kPqChoices) return PqTableChoice{false, position};
    return std::nullopt;
}

// Cuts toward zero, so 399.9 gives 399; a value that cannot be converted gives 0.
int truncatedLuminance(double value) { return platform::truncateClamped<int>(value).value_or(0); }

}  // namespace app::validationresult
