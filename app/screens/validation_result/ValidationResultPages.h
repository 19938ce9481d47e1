#pragma once

#include <cstdint>
#include <optional>

#include <QString>
#include <QStringList>

namespace app::validationresult {

// The tab page of the result screen, and what it draws.
enum class ResultPage { Dicom = 0, Standard = 1 };
enum class ResultCurve { Dicom, Power, Srgb, Bt1886, HdrPq, HdrHlg, None };
enum class ResultTable { Dicom, Standard, Hdr };

struct ResultLayout {
    ResultPage page = ResultPage::Standard;
    ResultCurve curve = ResultCurve::Power;
    ResultTable table = ResultTable::Standard;
    int maxCllChoices = 0;     // 0, 5 or 10 items in the MaxCLL pop-up
    bool showMaxCll = false;   // the MaxCLL label and pop-up
    bool showGammaEotf = false;  // the HDR gamma/EOTF strip
    bool grayGraph = false;    // the 21 grey bars (the HDR curve draws its own bars)
};

inline constexpr std::int32_t kCalibrationModeHdr = 4;

// trunc((gamma + 0.05) x 10) in double precision: 33 sRGB, 34 BT.1886.
int gammaCode(float targetGamma);

// The page, curve and table a result shows: gamma 3.0 is DICOM whatever the
// mode; an HDR calibration by its option; anything else by its gamma code.
ResultLayout resultLayout(float targetGamma, std::int32_t calibrationMode, std::int32_t hdrOption);

// The luminance at the top of the HDR gain curve: the smallest of 200, 300 ...
// 1000 not below the peak; 1000 above 900.
int graphTop(int peak);

// The top of the HDR gain curve, its axis and N of its background
// "result_graph0_3_<N>.png", one scale for all three: the graph top of the
// measured peak, or of a target of 400, 500 or 600 when that lies higher.
int backgroundLevel(std::int32_t targetLuminance, int peak);
QString backgroundImageName(int level);

// The MaxCLL pop-up's titles: option 3 the five signal entries (the target,
// "Max" for 1000, then 1000, 2000, 4000, 10000); option 1 those and the five
// clipping-point entries "%d(<clipping point>)". Empty for other options.
QStringList maxCllTitles(std::int32_t hdrOption, std::int32_t targetLuminance, const QString& maxText,
                         const QString& clippingPointText);

// The PQ table list position p of a MaxCLL choice shows: option 1: 0-4 signal
// table p, 5-9 clipping table p - 5; option 3: 0-4 signal table p.
struct PqTableChoice {
    bool clipping = false;
    int index = 0;
};
std::optional<PqTableChoice> pqTableFor(std::int32_t hdrOption, int position);

// The truncation of a measured luminance toward zero, 0 for what no int holds.
int truncatedLuminance(double value);

}  // namespace app::validationresult
