/*
 * Tests the calculation of a sensor's correction matrix with a simulated display and a simulated
 * sensor. measure() turns the patch table into a reference list and a target list, calculate()
 * runs the function under test on them, and corrected() applies the fifteen resulting values to a
 * raw reading. Because the sensor's response and offsets are known, the values can be compared
 * with the truth; for noisy readings leastSquares() finds the matrix by a separate route. The
 * tests of refused input start from good lists and spoil them.
 */
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "color/SensorCorrectionMatrix.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "tintor/DIRIEngWrapper.h"

using namespace tintor;

namespace {

using Triple = std::array<double, 3>;
using Matrix = std::array<std::array<double, 3>, 3>;
using Values = std::array<double, kCorrectionMatrixValueCount>;

// Code values from 0 to 255; −1 in all three marks the dark offset, which measure() recognizes by
// a negative red.
struct Level {
    int red, green, blue;
};

// The thirteen patches in the application's list order, the dark offset last.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Later tests address patches by their position here, such as 3 for blue, 5 for gray 64, 8 for
// white, 11 for cyan and 12 for the dark offset, and take the dark offset to be last. Reordering
// the table breaks them.
constexpr Level kPatches[] = {{0, 0, 0},       {255, 0, 0},     {0, 255, 0},     {0, 0, 255},   {32, 32, 32},
                              {64, 64, 64},    {128, 128, 128}, {192, 192, 192}, {255, 255, 255}, {255, 255, 0},
                              {255, 0, 255},   {0, 255, 255},   {-1, -1, -1}};

Triple times(const Matrix& m, const Triple& v) {
    Triple out{};
    for (int r = 0; r < 3; ++r) out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
    return out;
}

// A display of sRGB primaries, gamma 2.2 and 300 cd/m² white whose black
// (0.1 % of white) has the white's chromaticity.
Triple displayXyz(const Level& level) {
    // Rows are X, Y, Z and columns red, green, blue. The Y row adds up to 1, which makes white 300
    // cd/m² after the scaling below.
    const Matrix primaries{{{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}}};
    const auto linear = [](int code) { return std::pow(code / 255.0, 2.2); };
    Triple xyz = times(primaries, {linear(level.red), linear(level.green), linear(level.blue)});
    const Triple white = times(primaries, {1.0, 1.0, 1.0});
    // Black comes to 0.001 of white in all three components, 0.3 cd/m² in Y. A sensor channel's
    // response to black is then also 0.001 of its response to white, so a line through the two
    // readings meets zero light at the channel's black level.
    for (int c = 0; c < 3; ++c) xyz[c] = 300.0 * (0.999 * xyz[c] + 0.001 * white[c]);
    return xyz;
}

// A built-in sensor: raw = response · XYZ + black level + dark offset.
struct SyntheticSensor {
    Matrix response;
    Triple blackLevel;
    Triple darkOffset;

    Triple raw(const Triple& xyz) const {
        Triple value = times(response, xyz);
        for (int c = 0; c < 3; ++c) value[c] += blackLevel[c] + darkOffset[c];
        return value;
    }
};

// The off-diagonal terms make the channels overlap. For white, XYZ ≈ (285.2, 300, 326.7), the
// first channel responds with 0.9 · 285.2 + 0.35 · 300 + 0.05 · 326.7 ≈ 378, and the offsets 4 and
// 2.5 bring the reading to about 384.5.
const SyntheticSensor kSensor{
    {{{0.9, 0.35, 0.05}, {0.25, 1.1, 0.12}, {0.03, 0.15, 1.4}}}, {4.0, 1.0, 2.0}, {2.5, 3.0, 1.5}};

// Parallel lists: they must have one length, because the function takes a single count for both.
struct Lists {
    std::vector<T_stMeasuredValueOfSensor> reference;
    std::vector<T_stMeasuredValueOfSensor> target;
};

// Reference XYZ of the display and the sensor's raw readings; `noise` (relative)
// is added to the raw readings of the fit patches other than black and white.
Lists measure(const SyntheticSensor& sensor, double noise = 0.0) {
    // The fixed seed repeats the same noise on every run, so a failure can be reproduced.
    std::mt19937 generator(18);
    std::normal_distribution<double> gauss(0.0, 1.0);
    Lists lists;
    for (const auto& level : kPatches) {
        const bool darkOffset = level.red < 0;
        const Triple xyz = darkOffset ? Triple{} : displayXyz(level);
        Triple raw = darkOffset ? sensor.darkOffset : sensor.raw(xyz);
        const bool grey = level.red == level.green && level.green == level.blue;
        const bool exact = darkOffset || (grey && (level.red == 0 || level.red == 255));
        if (!exact) {
            // With noise 0 the factor is exactly 1, so the default call returns the ideal
            // readings.
            for (double& value : raw) value *= 1.0 + noise * gauss(generator);
        }
        lists.reference.push_back({level.red, level.green, level.blue, xyz[0], xyz[1], xyz[2], 0, 0, 0});
        lists.target.push_back({level.red, level.green, level.blue, 0, 0, 0, raw[0], raw[1], raw[2]});
    }
    return lists;
}

Values calculate(const Lists& lists, std::int32_t expected = 0) {
    Values out;
    // 99 is a marker: a value that the function does not write stays visible to the comparisons
    // that follow.
    out.fill(99.0);
    // EXPECT and not ASSERT, whose bare return does not compile in a function that returns a
    // value.
    EXPECT_EQ(calculateCorrectionMatrix(lists.reference.data(), lists.target.data(),
                                        static_cast<int>(lists.target.size()), out.data()),
              expected);
    return out;
}

// XYZ of a raw reading through the values, as the application applies them:
// C · (raw − k − O).
Triple corrected(const Values& values, const Triple& raw) {
    Matrix c{};
    Triple v{};
    // Row-major: value 5 goes to row 1, column 2. Values 9 to 11 are the black level k, 12 to 14
    // the dark offset O.
    for (int i = 0; i < 9; ++i) c[i / 3][i % 3] = values[i];
    for (int i = 0; i < 3; ++i) v[i] = raw[i] - values[9 + i] - values[12 + i];
    return times(c, v);
}

// Independent least squares: the normal equations (T·Tᵀ)·cᵀ = T·rᵀ per row of
// C, solved by Gaussian elimination with partial pivoting.
Matrix leastSquares(const std::vector<Triple>& targets, const std::vector<Triple>& references) {
    Matrix result{};
    for (int row = 0; row < 3; ++row) {
        // The fourth column holds the right-hand side. The left part is the same for all three
        // rows of C, but elimination overwrites it, so it is summed up afresh.
        double a[3][4] = {};
        for (std::size_t n = 0; n < targets.size(); ++n) {
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) a[i][j] += targets[n][i] * targets[n][j];
                a[i][3] += targets[n][i] * references[n][row];
            }
        }
        for (int pivot = 0; pivot < 3; ++pivot) {
            int best = pivot;
            for (int i = pivot + 1; i < 3; ++i) {
                // Taking the largest remaining entry as pivot avoids dividing by zero in a
                // solvable system and keeps rounding errors small.
                if (std::fabs(a[i][pivot]) > std::fabs(a[best][pivot])) best = i;
            }
            std::swap(a[pivot], a[best]);
            for (int i = pivot + 1; i < 3; ++i) {
                const double factor = a[i][pivot] / a[pivot][pivot];
                for (int j = pivot; j < 4; ++j) a[i][j] -= factor * a[pivot][j];
            }
        }
        // Back substitution runs from the last unknown to the first, so result[row][j] with j > i
        // is final by the time unknown i needs it.
        for (int i = 2; i >= 0; --i) {
            double sum = a[i][3];
            for (int j = i + 1; j < 3; ++j) sum -= a[i][j] * result[row][j];
            result[row][i] = sum / a[i][i];
        }
    }
    return result;
}

class CorrectionMatrix : public ::testing::Test {
protected:
    void SetUp() override { platform::log::setEchoToStandardError(false); }
};

TEST_F(CorrectionMatrix, RecoversTheSensorItWasMeasuredWith) {
    struct Case {
        const char* why;
        SyntheticSensor sensor;
    };
    // The third sensor is kSensor with everything a hundred times larger. Its correction matrix is
    // a hundred times smaller, so rounding to six decimals weighs more there.
    const Case cases[] = {
        {"a sensor reading XYZ plus a dark offset", {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0, 0, 0}, {2.5, 3.0, 1.5}}},
        {"a mixing sensor with black level and dark offset", kSensor},
        {"a sensor in large ADC counts",
         {{{{90, 35, 5}, {25, 110, 12}, {3, 15, 140}}}, {400, 100, 200}, {250, 300, 150}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const Values values = calculate(measure(c.sensor));
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(values[9 + i], c.sensor.blackLevel[i], 1e-6) << "black level " << i;
            EXPECT_NEAR(values[12 + i], c.sensor.darkOffset[i], 1e-6) << "dark offset " << i;
        }
        // Patches outside the fit come out at the display's XYZ, within what
        // six decimals of the matrix allow.
        for (const Level level : {Level{100, 150, 200}, Level{10, 10, 10}, Level{230, 40, 90}}) {
            const Triple xyz = displayXyz(level);
            const Triple raw = c.sensor.raw(xyz);
            double rounding = 1e-9;
            // Rounding to six decimals shifts a matrix entry by up to 5e-7, and that error is
            // multiplied by the reading without its offsets. Three such readings of 300 allow
            // 4.5e-4, and readings a hundred times larger allow 0.045. The initial 1e-9 covers
            // plain floating-point error.
            for (int i = 0; i < 3; ++i) rounding += 5e-7 * std::fabs(raw[i] - values[9 + i] - values[12 + i]);
            const Triple result = corrected(values, raw);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(result[i], xyz[i], rounding) << level.red << " component " << i;
            }
        }
    }
}

TEST_F(CorrectionMatrix, IdentitySensorGivesIdentityMatrix) {
    const Values values = calculate(measure({{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0, 0, 0}, {2.5, 3.0, 1.5}}));
    const Values expected = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2.5, 3.0, 1.5};
    for (int i = 0; i < kCorrectionMatrixValueCount; ++i) EXPECT_NEAR(values[i], expected[i], 1e-6) << i;
}

TEST_F(CorrectionMatrix, NoisyReadingsGiveTheLeastSquaresFitInSixDecimals) {
    const Lists lists = measure(kSensor, 0.01);
    const Values values = calculate(lists);

    // Black and white carry no noise, so the black level is the sensor's own.
    std::vector<Triple> targets;
    std::vector<Triple> references;
    // n + 1 stops before the dark offset, which is no patch of the fit; the other twelve enter it,
    // black included.
    for (std::size_t n = 0; n + 1 < lists.target.size(); ++n) {
        const auto& t = lists.target[n];
        Triple value{t.dSensorX, t.dSensorY, t.dSensorZ};
        // The fit relates XYZ to the part of the reading that light causes, so both offsets come
        // off first, as in corrected().
        for (int c = 0; c < 3; ++c) value[c] -= kSensor.darkOffset[c] + kSensor.blackLevel[c];
        targets.push_back(value);
        const auto& r = lists.reference[n];
        references.push_back({r.dReferenceX, r.dReferenceY, r.dReferenceZ});
    }
    const Matrix expected = leastSquares(targets, references);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(values[i], expected[i / 3][i % 3], 1e-6) << i;
        // A value that already has six decimals must survive being rounded to six decimals.
        EXPECT_DOUBLE_EQ(values[i], std::round(values[i] * 1e6) / 1e6) << "six decimals, " << i;
    }
    // The noise makes the fit differ from the sensor's exact correction.
    const Values exact = calculate(measure(kSensor));
    double largest = 0.0;
    for (int i = 0; i < 9; ++i) largest = std::max(largest, std::fabs(values[i] - exact[i]));
    // Guards the test itself: if the noise had no effect, agreement with leastSquares() would say
    // nothing about noisy data.
    EXPECT_GT(largest, 1e-4);
}

TEST_F(CorrectionMatrix, ThePatchListedLastCounts) {
    Lists lists = measure(kSensor);
    const Values clean = calculate(lists);
    // Stale entries of red, white and the dark offset ahead of the real ones
    // (both lists keep one length).
    lists.target.insert(lists.target.begin(), {{255, 0, 0, 0, 0, 0, 999, 1, 1},
                                               {255, 255, 255, 0, 0, 0, 5, 5, 5},
                                               {-1, -1, -1, 0, 0, 0, 70, 70, 70}});
    // The third entry, 9, 9, 9, matches none of the patches and merely fills up the length.
    lists.reference.insert(lists.reference.begin(), {{255, 0, 0, 1, 999, 1, 0, 0, 0},
                                                     {255, 255, 255, 7, 7, 7, 0, 0, 0},
                                                     {9, 9, 9, 0, 0, 0, 0, 0, 0}});
    EXPECT_EQ(calculate(lists), clean);
}

TEST_F(CorrectionMatrix, ReadingsBelowTheOffsetCountAsZero) {
    Lists low = measure(kSensor);
    Lists zero = low;
    // Blue's X lies below the dark offset and black level: it counts as zero.
    auto& blue = low.target[3];
    // The index relies on the order in kPatches; stop here if blue has moved.
    ASSERT_EQ(blue.iBlue, 255);
    blue.dSensorX = -40.0;
    // 2.5 + 4.0 = 6.5 leaves 0 once the offsets are taken off, whereas −40 would leave −46.5 if it
    // were not raised to 0.
    zero.target[3].dSensorX = kSensor.darkOffset[0] + kSensor.blackLevel[0];
    const Values lowValues = calculate(low);
    EXPECT_EQ(lowValues, calculate(zero));
    // Shows that blue's reading does affect the result, so the equality above means something.
    EXPECT_NE(lowValues, calculate(measure(kSensor)));
}

// Every refusal answers -1 with all fifteen values 0: the application takes an
// all-zero matrix as none and measures with the sensor's own readings.
TEST_F(CorrectionMatrix, RefusesWhatGivesNoMatrix) {
    struct Case {
        const char* why;
        void (*change)(Lists&);
    };
    // Patches are matched by their code values, so a level changed by 1 makes the patch missing.
    // The references −1 and −2 in X differ from each other, so that case is refused for their sign
    // and not for a zero difference.
    const Case cases[] = {
        {"no dark offset", [](Lists& l) { l.target.pop_back(); }},
        {"gray64 missing from the reference list", [](Lists& l) { l.reference[5].iRed = 65; }},
        {"cyan missing from the target list", [](Lists& l) { l.target[11].iBlue = 254; }},
        {"black missing from both", [](Lists& l) { l.reference[0].iRed = l.target[0].iRed = 1; }},
        {"black and white references equal in Z",
         [](Lists& l) { l.reference[8].dReferenceZ = l.reference[0].dReferenceZ; }},
        {"black and white references both below zero in X",
         [](Lists& l) {
             l.reference[0].dReferenceX = -1.0;
             l.reference[8].dReferenceX = -2.0;
         }},
        {"a sensor whose three channels see only luminance (singular fit)",
         [](Lists& l) {
             // The dark offset at the end keeps its reading. Three equal channels carry the
             // information of one, which leaves the normal equations without a unique solution.
             for (std::size_t n = 0; n + 1 < l.target.size(); ++n) {
                 auto& t = l.target[n];
                 t.dSensorX = t.dSensorZ = t.dSensorY;
             }
         }},
        {"a reading never filled in (NaN)", [](Lists& l) { l.target[6].dSensorY = kNaN; }},
        {"a NaN reference", [](Lists& l) { l.reference[9].dReferenceX = kNaN; }},
        {"a NaN dark offset", [](Lists& l) { l.target[12].dSensorZ = kNaN; }},
        {"an infinite reading",
         [](Lists& l) { l.target[2].dSensorX = std::numeric_limits<double>::infinity(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Lists lists = measure(kSensor);
        c.change(lists);
        const Values values = calculate(lists, kCorrectionMatrixFailed);
        for (double value : values) EXPECT_EQ(value, 0.0);
    }
}

TEST_F(CorrectionMatrix, MissingListsOrOutputAreRefused) {
    const Lists lists = measure(kSensor);
    Values out;
    out.fill(99.0);
    EXPECT_EQ(calculateCorrectionMatrix(nullptr, lists.target.data(), 13, out.data()), kCorrectionMatrixFailed);
    // The output is cleared even when a list is missing. With a null output there is nowhere to
    // write, and the failure code is the whole answer.
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(calculateCorrectionMatrix(lists.reference.data(), nullptr, 13, out.data()), kCorrectionMatrixFailed);
    EXPECT_EQ(calculateCorrectionMatrix(lists.reference.data(), lists.target.data(), -13, out.data()),
              kCorrectionMatrixFailed);
    EXPECT_EQ(calculateCorrectionMatrix(lists.reference.data(), lists.target.data(), 13, nullptr),
              kCorrectionMatrixFailed);
}

TEST_F(CorrectionMatrix, TheWrapperAnswers361WhenNoMatrixIsComputed) {
    platform::ScopedTimeScale fast{0.0};
    DIRIEngWrapper wrapper;
    Lists lists = measure(kSensor);
    Values out{};
    EXPECT_EQ(wrapper.RequestCalculateCorrectionMatrix(lists.reference.data(), lists.target.data(), 13, out.data()),
              0);
    EXPECT_EQ(out, calculate(lists));

    // Equal Y for black and white is refused input. out still holds the matrix of the first call,
    // so the zeros expected below show that the wrapper does not hand back an old result.
    lists.reference[8].dReferenceY = lists.reference[0].dReferenceY;
    EXPECT_EQ(wrapper.RequestCalculateCorrectionMatrix(lists.reference.data(), lists.target.data(), 13, out.data()),
              361);
    EXPECT_EQ(out, Values{});
}

}  // namespace
