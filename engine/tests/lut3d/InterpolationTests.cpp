/*
 * Checks interpolation inside a grid cell, the helpers that find a cell and collect its corners,
 * and the filling of a whole 3D LUT from its coarse nodes. Cell builds the corner list for a
 * strategy, and double-precision formulas supply the expected values. The whole-LUT tests run a
 * string-keyed map and a node-indexed array through separate functions that change them in place,
 * so expected values come from a copy or are built anew. Random input uses fixed seeds, so a
 * failing trial can be repeated.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "lut3d/InterpolatedData.h"
#include "lut3d/InterpolationAlgorithms.h"
#include "lut3d/InterpolationUtility.h"
#include "lut3d/Lut3DNodes.h"

namespace {

using namespace tintor;

// A grid cell: its lower corner, size per channel and the three values at each
// of the eight corners (index dr + 2·dg + 4·db).
struct Cell {
    std::array<int, 3> low{};
    std::array<int, 3> size{};
    std::array<std::array<float, 3>, 8> values{};

    std::vector<S_PATCHES> corners() const {
        std::vector<S_PATCHES> list;
        for (int i = 0; i < 8; ++i) {
            // Bit 0 of the index moves along red, bit 1 along green and bit 2 along blue. With low
            // (10, 20, 30) and size 4 in all channels, corner 5 (binary 101) is (14, 20, 34).
            const int d[3] = {i & 1, (i >> 1) & 1, (i >> 2) & 1};
            list.emplace_back(low[0] + d[0] * size[0], low[1] + d[1] * size[1], low[2] + d[2] * size[2],
                              values[i][0], values[i][1], values[i][2]);
        }
        return list;
    }
};

// Independent references in double precision. Trilinear: the corners weighted
// by the products of the fractions. Prism: barycentric weights inside the
// triangle (0,0)-(1,0)-(1,1) or (0,0)-(0,1)-(1,1) of red and green, blended
// linearly along blue.
double trilinearReference(const Cell& cell, const std::array<double, 3>& f, int component) {
    double sum = 0.0;
    for (int i = 0; i < 8; ++i) {
        double weight = 1.0;
        // A set bit puts the corner at the high end of that channel, where it takes f instead of 1
        // − f. For f = (0.25, 0.5, 0.75) corner 5 weighs 0.25 · 0.5 · 0.75 = 0.09375. The eight
        // weights add up to 1.
        for (int c = 0; c < 3; ++c) weight *= ((i >> c) & 1) ? f[c] : 1.0 - f[c];
        sum += weight * cell.values[i][component];
    }
    return sum;
}

double prismReference(const Cell& cell, const std::array<double, 3>& f, int component) {
    const auto v = [&](int corner) { return double(cell.values[corner][component]); };
    // On a tie wSide is 0, so both triangles give the same value and it doesn't matter which one
    // is taken.
    const bool upper = f[1] > f[0];
    // The three weights add up to 1. Red 0.75 and green 0.25 give 0.25 for corner 0, 0.5 for
    // corner 1 and 0.25 for corner 3.
    const double w0 = upper ? 1.0 - f[1] : 1.0 - f[0];
    const double wSide = upper ? f[1] - f[0] : f[0] - f[1];
    const double wDiagonal = upper ? f[0] : f[1];
    const int side = upper ? 2 : 1;
    // Corners 0 and 3 belong to both triangles, and adding 4 gives the same corner on the
    // high-blue face. Two of the eight corners therefore have no influence on a point.
    const double bottom = w0 * v(0) + wSide * v(side) + wDiagonal * v(3);
    const double top = w0 * v(4) + wSide * v(side + 4) + wDiagonal * v(7);
    return (1.0 - f[2]) * bottom + f[2] * top;
}

Cell randomCell(std::mt19937& generator) {
    // Sizes start at 1 because the fractions are divided by them. Low plus size can reach 264,
    // beyond the code range, which is fine for a test of cell geometry alone.
    std::uniform_int_distribution<int> low(0, 200), size(1, 64);
    std::uniform_real_distribution<float> value(0.0F, 255.0F);
    Cell cell;
    for (int c = 0; c < 3; ++c) {
        cell.low[c] = low(generator);
        cell.size[c] = size(generator);
    }
    // Braces evaluate the draws from left to right, so the generator's state fixes which component
    // gets which number.
    for (auto& corner : cell.values) corner = {value(generator), value(generator), value(generator)};
    return cell;
}

float component(const C_XYZ& value, int c) { return c == 0 ? value.fX : c == 1 ? value.fY : value.fZ; }

TEST(Interpolation, TrilinearAndPrismAgreeWithIndependentFormulasInsideRandomCells) {
    std::mt19937 generator(1701);
    CTriLinearInterpolation trilinear;
    CPrismInterpolation prism;
    for (int trial = 0; trial < 2000; ++trial) {
        const Cell cell = randomCell(generator);
        std::array<int, 3> offset{};
        std::array<double, 3> fraction{};
        for (int c = 0; c < 3; ++c) {
            // Both ends are included, so points also fall on faces, edges and corners of the cell,
            // where a fraction is exactly 0 or 1.
            offset[c] = std::uniform_int_distribution<int>(0, cell.size[c])(generator);
            fraction[c] = double(offset[c]) / cell.size[c];
        }
        const S_RGB point(cell.low[0] + offset[0], cell.low[1] + offset[1], cell.low[2] + offset[2]);
        C_XYZ byTrilinear, byPrism;
        ASSERT_EQ(trilinear.Interpolate(point, byTrilinear, cell.corners()), 1);
        ASSERT_EQ(prism.Interpolate(point, byPrism, cell.corners()), 1);
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE("trial " + std::to_string(trial) + ", component " + std::to_string(c));
            // Single precision over values up to 255, with terms up to 64³ apart.
            EXPECT_NEAR(component(byTrilinear, c), trilinearReference(cell, fraction, c), 2e-3);
            EXPECT_NEAR(component(byPrism, c), prismReference(cell, fraction, c), 2e-3);
        }
    }
}

TEST(Interpolation, TextbookTrilinearInItsOwnCornerOrderMatchesTheReference) {
    // Entry k of its list lies at these corners of the corner table.
    const int cornerOfEntry[8] = {0, 4, 2, 1, 5, 3, 6, 7};
    std::mt19937 generator(7);
    CTriLinearInterpolation trilinear;
    for (int trial = 0; trial < 200; ++trial) {
        const Cell cell = randomCell(generator);
        std::vector<S_PATCHES> reordered;
        const std::vector<S_PATCHES> corners = cell.corners();
        // InterpolateWiki wants the corner that is high in blue alone as entry 1, then the green
        // one and the red one: corners 4, 2 and 1. Passing corners() unchanged would pair values
        // with the weights of other corners.
        for (int k = 0; k < 8; ++k) reordered.push_back(corners[cornerOfEntry[k]]);
        std::array<double, 3> fraction{};
        int at[3];
        for (int c = 0; c < 3; ++c) {
            at[c] = std::uniform_int_distribution<int>(0, cell.size[c])(generator);
            fraction[c] = double(at[c]) / cell.size[c];
        }
        C_XYZ result;
        ASSERT_EQ(trilinear.InterpolateWiki(S_RGB(cell.low[0] + at[0], cell.low[1] + at[1], cell.low[2] + at[2]),
                                            result, reordered),
                  1);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(component(result, c), trilinearReference(cell, fraction, c), 2e-3);
    }
}

TEST(Interpolation, CornersGiveTheirOwnValues) {
    std::mt19937 generator(99);
    const Cell cell = randomCell(generator);
    CTriLinearInterpolation trilinear;
    CPrismInterpolation prism;
    const S_RGB lower(cell.low[0], cell.low[1], cell.low[2]);
    const S_RGB upper(cell.low[0] + cell.size[0], cell.low[1] + cell.size[1], cell.low[2] + cell.size[2]);
    // The casts give both pointers the same type, which the braced list needs.
    for (IInterpolationAlgorithm* strategy : {static_cast<IInterpolationAlgorithm*>(&trilinear),
                                              static_cast<IInterpolationAlgorithm*>(&prism)}) {
        C_XYZ atLower, atUpper;
        strategy->Interpolate(lower, atLower, cell.corners());
        strategy->Interpolate(upper, atUpper, cell.corners());
        for (int c = 0; c < 3; ++c) {
            // At the lower corner the fractions are 0 and no rounding is tolerated. At the upper
            // corner single-precision error up to 1e-3 is accepted.
            EXPECT_EQ(component(atLower, c), cell.values[0][c]) << "exactly corner 0";
            EXPECT_NEAR(component(atUpper, c), cell.values[7][c], 1e-3);
        }
    }
}

TEST(Interpolation, PrismTakesPrismOneUnlessGreenIsFurther) {
    Cell cell;
    cell.size = {4, 4, 4};
    // The first component is 3, 4, 7, 12 for corners 0 to 3. It isn't linear, so the wrong prism
    // is noticed: at (3, 1, 0) the red side gives 3 + 0.75 · 1 + 0.25 · 8 = 5.75, while the green
    // side would give 3 + 0.75 · 5 + 0.25 · 4 = 7.75.
    for (int i = 0; i < 8; ++i) cell.values[i] = {float(i * i + 3), float(17 * i % 5), float(i)};
    CPrismInterpolation prism;
    struct Case {
        S_RGB point;
        float expected;  // first component
    };
    const auto& v = cell.values;
    // The cell starts at 0 and is 4 wide, so a coordinate of 3 is the fraction 0.75. Blue is 0
    // throughout, which leaves the lower face alone. The second and third cases come to 7.5 and
    // 7.25.
    const Case cases[] = {
        // fx 0.75, fy 0.25, fz 0: c0 + 0.75 (c1 − c0) + 0.25 (c3 − c1).
        {S_RGB(3, 1, 0), v[0][0] + 0.75F * (v[1][0] - v[0][0]) + 0.25F * (v[3][0] - v[1][0])},
        // fx = fy = 0.5 lies on both prisms' shared face.
        {S_RGB(2, 2, 0), v[0][0] + 0.5F * (v[3][0] - v[0][0])},
        // fy 0.75 above fx 0.25: prism 2.
        {S_RGB(1, 3, 0), v[0][0] + 0.25F * (v[3][0] - v[2][0]) + 0.75F * (v[2][0] - v[0][0])},
    };
    for (const Case& c : cases) {
        C_XYZ result;
        ASSERT_EQ(prism.Interpolate(c.point, result, cell.corners()), 1);
        EXPECT_NEAR(result.fX, c.expected, 1e-5) << c.point.nR << ", " << c.point.nG;
    }
    // The last argument picks the prism, and 3 names neither of the two, which gives 0.
    EXPECT_EQ(prism.FindPoint(1, 2, 3, 4, 5, 6, 7, 8, 0.5F, 0.5F, 0.5F, 3), 0.0F) << "no prism 3";
}

TEST(Interpolation, CornerListsOfAnotherLengthOrCellsWithoutExtentLeaveTheResult) {
    Cell cell;
    cell.size = {16, 16, 16};
    std::vector<S_PATCHES> seven = cell.corners();
    seven.pop_back();
    std::vector<S_PATCHES> nine = cell.corners();
    nine.push_back(nine.back());
    Cell flat = cell;
    // This cell still has eight corners, so the length of its list is valid. What rules it out is
    // the green extent of 0, by which the green fraction would have to be divided.
    flat.size = {16, 0, 16};
    const std::vector<S_PATCHES> lists[] = {seven, nine, flat.corners()};
    CTriLinearInterpolation trilinear;
    CPrismInterpolation prism;
    for (const auto& list : lists) {
        // Three different nonzero values, so a refused call that cleared or partly filled the
        // result would be caught.
        C_XYZ result{1.5F, 2.5F, 3.5F};
        EXPECT_EQ(trilinear.Interpolate(S_RGB(1, 1, 1), result, list), 0);
        EXPECT_EQ(trilinear.InterpolateWiki(S_RGB(1, 1, 1), result, list), 0);
        EXPECT_EQ(prism.Interpolate(S_RGB(1, 1, 1), result, list), 0);
        EXPECT_EQ(result.fX, 1.5F);
        EXPECT_EQ(result.fY, 2.5F);
        EXPECT_EQ(result.fZ, 3.5F);
    }
}

TEST(Interpolation, FactoryMakesTheKindAndOwnsOnlyTheLast) {
    CInterpolationAlgorithmFactory factory;
    struct Case {
        std::int32_t kind;
        const std::type_info* made;  // null: no strategy
    };
    // The order is part of the test: a refusal after a success, a success after a refusal, the
    // same kind twice running and a change of kind all occur on one factory.
    const Case cases[] = {{0, &typeid(CTriLinearInterpolation)},
                          {3, nullptr},
                          {1, &typeid(CPrismInterpolation)},
                          {1, &typeid(CPrismInterpolation)},
                          {2, &typeid(CTriCubicSplineInterpolation)},
                          {-1, nullptr}};
    for (const Case& c : cases) {
        // The factory owns the strategy, so the test doesn't delete it and uses the pointer no
        // longer than until the next Create.
        IInterpolationAlgorithm* strategy = factory.Create(static_cast<INTERPOLATE_ALGORITHM>(c.kind));
        if (c.made == nullptr) {
            EXPECT_EQ(strategy, nullptr) << c.kind;
        } else {
            ASSERT_NE(strategy, nullptr) << c.kind;
            // Dereferencing a polymorphic pointer makes typeid report the class of the object, not
            // of the interface.
            EXPECT_EQ(typeid(*strategy), *c.made);
        }
    }
    C_XYZ untouched{4.0F, 5.0F, 6.0F};
    CTriCubicSplineInterpolation placeholder;
    // The tricubic strategy returns 1 even for an empty corner list and leaves the result alone,
    // so its 1 doesn't mean that a value was computed.
    EXPECT_EQ(placeholder.Interpolate(S_RGB(1, 1, 1), untouched, {}), 1);
    EXPECT_EQ(untouched.fX, 4.0F);
    EXPECT_EQ(placeholder.Cubic3D(), 0.0F);
}

TEST(CubeUtilities, FindCubeVertexGivesTheCellOfTheStep) {
    struct Case {
        std::array<int, 3> point;
        int step;
        std::array<int, 3> low, high;
    };
    // A code on an inner boundary belongs to the cell above it: 32 with step 32 gives 32..64. The
    // last cell ends at 255 whatever the step. With step 64 it is 192..255, and with step 25 it is
    // 225..255, so 250 doesn't start a cell of its own. Likewise 255 with step 50 falls into
    // 200..255. Step 0 gives the cell 0..0 for the point.
    const Case cases[] = {
        {{255, 0, 100}, 64, {192, 0, 64}, {255, 64, 128}},
        {{250, 249, 225}, 25, {225, 225, 225}, {255, 255, 255}},
        {{224, 255, 32}, 32, {224, 224, 32}, {255, 255, 64}},
        {{240, 255, 0}, 16, {240, 240, 0}, {255, 255, 16}},
        {{200, 255, 199}, 50, {200, 200, 150}, {255, 255, 200}},
        {{10, 10, 10}, 0, {0, 0, 0}, {0, 0, 0}},
    };
    const CInterpolationUtility utility;
    for (const Case& c : cases) {
        const S_CUBE_VERTEX cell = utility.FindCubeVertex(c.point[0], c.point[1], c.point[2], c.step);
        EXPECT_EQ((std::array<int, 3>{cell.stLow.nR, cell.stLow.nG, cell.stLow.nB}), c.low) << c.step;
        EXPECT_EQ((std::array<int, 3>{cell.stHigh.nR, cell.stHigh.nG, cell.stHigh.nB}), c.high) << c.step;
    }
}

TEST(CubeUtilities, EightPatchesInCornerOrderAndAMissingCornerIsInsertedAsZero) {
    const CInterpolationUtility utility;
    // The channels have different ranges, so exchanging two of them would lead to other keys.
    const S_CUBE_VERTEX cell{S_RGB(0, 32, 64), S_RGB(32, 64, 96)};
    Lut3DMap map;
    for (int i = 0; i < 8; ++i) {
        const int r = (i & 1) ? 32 : 0, g = (i & 2) ? 64 : 32, b = (i & 4) ? 96 : 64;
        // The codes stored in the map arrive in stXYZ as floats, green as fY: corner 3 must come
        // back with 10 · 3 + 1 = 31.
        map[utility.ConvertToString(r, g, b)] = {i + 1, 10 * i + 1, 100 + i};
    }
    std::vector<S_PATCHES> corners;
    ASSERT_EQ(utility.createEightPatches(map, cell, corners), 1);
    ASSERT_EQ(corners.size(), 8U);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(corners[i].stRGB.nR, (i & 1) ? 32 : 0);
        EXPECT_EQ(corners[i].stRGB.nB, (i & 4) ? 96 : 64);
        EXPECT_EQ(corners[i].stXYZ.fY, float(10 * i + 1));
    }

    // This is corner 7, high in all three channels, and so the last one in the list.
    map.erase(utility.ConvertToString(32, 64, 96));
    // The list already holds one entry, so corner i ends up at index i + 1. Index 7 is therefore
    // corner 6, with fY = 10 · 6 + 1 = 61.
    std::vector<S_PATCHES> appended(1);
    EXPECT_EQ(utility.createEightPatches(map, cell, appended), 1);
    ASSERT_EQ(appended.size(), 9U) << "appended to what the list held";
    EXPECT_EQ(appended.back().stXYZ.fX, 0.0F);
    EXPECT_EQ(appended.back().stXYZ.fY, 0.0F);
    EXPECT_EQ(appended.back().stXYZ.fZ, 0.0F);
    EXPECT_EQ(appended[7].stXYZ.fY, 61.0F) << "the other corners as they are";
    ASSERT_EQ(map.count(utility.ConvertToString(32, 64, 96)), 1U) << "the missing corner is inserted";
    EXPECT_TRUE(sameCode(map[utility.ConvertToString(32, 64, 96)], {0, 0, 0}));

    struct Case {
        const char* what;
        std::int32_t (CInterpolationUtility::*make)(Lut3DMap&, S_CUBE_VERTEX, std::vector<S_PATCHES>&) const;
        std::size_t corners;
    };
    for (const Case& c : {Case{"eight", &CInterpolationUtility::createEightPatches, 8},
                          Case{"twenty-seven", &CInterpolationUtility::createTwentySevenPatches, 27}}) {
        SCOPED_TRACE(c.what);
        Lut3DMap empty;
        std::vector<S_PATCHES> zeros;
        // With a width of 128 the planes 0, 64 and 128 differ, which gives 27 separate keys. In a
        // cell 64 wide the middle plane, low + 64, would coincide with the high one and the map
        // would gain 8 keys.
        EXPECT_EQ((utility.*c.make)(empty, S_CUBE_VERTEX{S_RGB(0, 0, 0), S_RGB(128, 128, 128)}, zeros), 1);
        ASSERT_EQ(zeros.size(), c.corners);
        EXPECT_EQ(empty.size(), c.corners) << "every corner key added";
        for (const auto& [key, value] : empty) EXPECT_TRUE(sameCode(value, {0, 0, 0})) << key;
        for (const S_PATCHES& corner : zeros) EXPECT_EQ(corner.stXYZ.fZ, 0.0F);
    }
}

TEST(CubeUtilities, TwentySevenPatchesUseLowLowPlus64AndHighWithRedFastest) {
    const CInterpolationUtility utility;
    // The widths differ so that the middle plane can be told from a midpoint: 64 is halfway for
    // green, but not for red or blue.
    const S_CUBE_VERTEX cell{S_RGB(0, 0, 0), S_RGB(255, 128, 200)};
    Lut3DMap map;
    const int red[3] = {0, 64, 255}, green[3] = {0, 64, 128}, blue[3] = {0, 64, 200};
    for (int r : red)
        for (int g : green)
            for (int b : blue) map[utility.ConvertToString(r, g, b)] = {r, g, b};
    std::vector<S_PATCHES> corners;
    ASSERT_EQ(utility.createTwentySevenPatches(map, cell, corners), 1);
    ASSERT_EQ(corners.size(), 27U);
    for (int ig = 0; ig < 3; ++ig)
        for (int ib = 0; ib < 3; ++ib)
            for (int ir = 0; ir < 3; ++ir) {
                // Green is slowest here and blue lies in between, unlike the eight-corner list,
                // where blue is slowest. Index 5 has ir 2, ib 1 and ig 0, which is the point (255,
                // 0, 64).
                const S_PATCHES& corner = corners[ir + 3 * ib + 9 * ig];
                EXPECT_EQ(corner.stRGB.nR, red[ir]);
                EXPECT_EQ(corner.stRGB.nG, green[ig]);
                EXPECT_EQ(corner.stRGB.nB, blue[ib]);
                EXPECT_EQ(corner.stXYZ.fZ, float(blue[ib]));
            }
}

// A 3D LUT map with a value at every node: `value` of the node's codes.
template <class Value>
Lut3DMap nodeMap(Value value) {
    const CInterpolationUtility utility;
    Lut3DMap map;
    for (int r = 0; r < lut3d::kLevels; ++r)
        for (int g = 0; g < lut3d::kLevels; ++g)
            for (int b = 0; b < lut3d::kLevels; ++b) {
                // The map is addressed by code triples, so a level has to be turned into its code
                // before it can form a key.
                const int codes[3] = {lut3d::levelCode(r), lut3d::levelCode(g), lut3d::levelCode(b)};
                map[utility.ConvertToString(codes[0], codes[1], codes[2])] = value(codes[0], codes[1], codes[2]);
            }
    return map;
}

TEST(InterpolatedData, CellsWhoseValuesAreLinearComeBackExactly) {
    // Linear in each cell of every step, the last cells included.
    for (const INTERPOLATE_ALGORITHM kind : {INTERPOLATE_TRILINEAR, INTERPOLATE_PRISM}) {
        for (int spacing : {16, 32, 64}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", spacing " + std::to_string(spacing));
            // Both kinds reproduce a function that is linear within a cell whatever the cell's
            // width, so a last cell of 63 instead of 64 codes makes no difference. Blue runs
            // backwards, so a component that merely follows its own code is caught.
            Lut3DMap map = nodeMap([](int r, int g, int b) { return _SMCColorRGB{r, g, 255 - b}; });
            ASSERT_EQ(GetInterpolatedData(map, kind, spacing), 1);
            const Lut3DMap expected = nodeMap([](int r, int g, int b) { return _SMCColorRGB{r, g, 255 - b}; });
            for (const auto& [key, value] : expected) {
                // Compared exactly: a float just below a whole number that was cut to the integer
                // beneath it would fail here.
                EXPECT_EQ(map[key].iRed, value.iRed) << key;
                EXPECT_EQ(map[key].iGreen, value.iGreen) << key;
                EXPECT_EQ(map[key].iBlue, value.iBlue) << key;
            }
        }
    }
}

TEST(InterpolatedData, NodeCodesAndTheMapGiveTheSameLut) {
    std::mt19937 generator(4242);
    std::uniform_int_distribution<int> code(0, 255);
    const CInterpolationUtility utility;
    for (const INTERPOLATE_ALGORITHM kind : {INTERPOLATE_TRILINEAR, INTERPOLATE_PRISM}) {
        // These steps are multiples of 16, which keeps the cell corners on LUT nodes, as
        // interpolateNodeCodes requires. Since 48 doesn't divide 256, it brings in a last cell
        // whose width isn't one less than the step.
        for (int spacing : {16, 32, 64, 48, 128}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", spacing " + std::to_string(spacing));
            Lut3DNodeCodes codes;
            Lut3DMap map;
            for (int r = 0; r < lut3d::kLevels; ++r)
                for (int g = 0; g < lut3d::kLevels; ++g)
                    for (int b = 0; b < lut3d::kLevels; ++b) {
                        // The same unrelated random codes go into both containers, so a difference
                        // in corner choice, weights or rounding becomes visible.
                        const _SMCColorRGB value{code(generator), code(generator), code(generator)};
                        codes[lut3d::nodeIndex(r, g, b)] = value;
                        map[utility.ConvertToString(lut3d::levelCode(r), lut3d::levelCode(g), lut3d::levelCode(b))] =
                            value;
                    }
            ASSERT_EQ(GetInterpolatedData(map, kind, spacing), 1);
            ASSERT_TRUE(interpolateNodeCodes(codes, kind, spacing));
            // The cell corners are nodes that the map already holds, so looking them up adds no
            // keys.
            ASSERT_EQ(map.size(), std::size_t(lut3d::kNodeCount));
            for (int r = 0; r < lut3d::kLevels; ++r)
                for (int g = 0; g < lut3d::kLevels; ++g)
                    for (int b = 0; b < lut3d::kLevels; ++b) {
                        const _SMCColorRGB& fromMap =
                            map[utility.ConvertToString(lut3d::levelCode(r), lut3d::levelCode(g), lut3d::levelCode(b))];
                        const _SMCColorRGB& fromCodes = codes[lut3d::nodeIndex(r, g, b)];
                        ASSERT_TRUE(sameCode(fromMap, fromCodes)) << r << " " << g << " " << b;
                    }
        }
    }
}

bool sameMaps(const Lut3DMap& a, const Lut3DMap& b) {
    // The sizes are compared first because std::equal walks b as far as a reaches. The pairing
    // relies on both maps listing equal keys in the same order.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && sameCode(x.second, y.second);
           });
}

TEST(InterpolatedData, RefusesOnlyWhatTheFactoryCannotServe) {
    const auto full = nodeMap([](int r, int g, int b) { return _SMCColorRGB{r, g, b}; });
    struct Case {
        const char* what;
        std::int32_t kind;
        std::int32_t spacing;
    };
    for (const Case& c : {Case{"unknown kind", 3, 32}, Case{"step 0", INTERPOLATE_TRILINEAR, 0}}) {
        SCOPED_TRACE(c.what);
        Lut3DMap map = full;
        EXPECT_EQ(GetInterpolatedData(map, static_cast<INTERPOLATE_ALGORITHM>(c.kind), c.spacing), 0);
        EXPECT_TRUE(sameMaps(map, full));
    }
    Lut3DNodeCodes codes{};
    codes[5] = {1, 2, 3};
    const Lut3DNodeCodes before = codes;
    // The array has no place for a corner at code 25, so this step is refused. The map version
    // accepts steps off the node grid and inserts the corners it lacks, as step 51 shows in the
    // next test. The tricubic kind is likewise refused here but accepted for a map.
    EXPECT_FALSE(interpolateNodeCodes(codes, INTERPOLATE_TRILINEAR, 25)) << "corners off the node grid";
    EXPECT_FALSE(interpolateNodeCodes(codes, INTERPOLATE_TRICUBIC_SPLINE, 32));
    EXPECT_TRUE(sameCode(codes[5], before[5]));
}

// What gives no interpolation gives 0, 0, 0, and the call still succeeds.
TEST(InterpolatedData, WhatGivesNoValueBecomesZero) {
    const CInterpolationUtility utility;
    const auto key = [&](int r, int g, int b) { return utility.ConvertToString(r, g, b); };
    const auto full = nodeMap([](int r, int g, int b) { return _SMCColorRGB{r, g, b}; });

    Lut3DMap tricubic = full;
    // The strategy reports success without writing a value, so the nodes end up as 0, 0, 0, coarse
    // ones included, and their former codes are lost.
    ASSERT_EQ(GetInterpolatedData(tricubic, INTERPOLATE_TRICUBIC_SPLINE, 32), 1);
    ASSERT_EQ(tricubic.size(), full.size());
    for (const auto& [node, value] : tricubic) ASSERT_TRUE(sameCode(value, {0, 0, 0})) << node;

    // With step 51 code 255 has the cell 255..255.
    Lut3DMap flat = full;
    ASSERT_EQ(GetInterpolatedData(flat, INTERPOLATE_TRILINEAR, 51), 1);
    // The cell has no red extent here, so there is nothing to interpolate, and the node is set to
    // 0 instead of keeping its red of 255.
    EXPECT_TRUE(sameCode(flat[key(255, 0, 0)], {0, 0, 0}));
    EXPECT_EQ(flat.count(key(51, 51, 51)), 1U) << "corners off the node grid inserted as 0, 0, 0";

    Lut3DMap missing = full;
    missing.erase(key(224, 32, 255));
    ASSERT_EQ(GetInterpolatedData(missing, INTERPOLATE_TRILINEAR, 32), 1);
    // Looking up the erased corner put its key back, which restores the size. The node itself then
    // takes the value of that zero corner.
    ASSERT_EQ(missing.size(), full.size());
    EXPECT_TRUE(sameCode(missing[key(224, 32, 255)], {0, 0, 0}));
    // In the cell 224..255 × 32..64 × 224..255 the missing corner weighs (15/31)·(1/2)·1:
    // 240 − 224·15/62, 48 − 32·15/62, 255 − 255·15/62, truncated.
    EXPECT_TRUE(sameCode(missing[key(240, 48, 255)], {185, 40, 193}));
    // This point lies in 0..32 × 32..64 × 0..32, whose corners are all present, so the linear
    // codes come back unchanged.
    EXPECT_TRUE(sameCode(missing[key(16, 48, 16)], {16, 48, 16})) << "a cell without that corner";
}

}  // namespace

namespace {

TEST(InterpolatedData, CoarseGridValuesAreKept) {
    std::mt19937 generator(31337);
    std::uniform_int_distribution<int> code(0, 255);
    // The tricubic kind is left out because it sets coarse nodes to 0 as well.
    for (const INTERPOLATE_ALGORITHM kind : {INTERPOLATE_TRILINEAR, INTERPOLATE_PRISM}) {
        for (int spacing : {32, 64}) {
            for (int trial = 0; trial < 20; ++trial) {
                Lut3DNodeCodes codes;
                for (auto& value : codes) value = {code(generator), code(generator), code(generator)};
                // Both calls write into their input, so after them this copy alone still has the
                // starting codes.
                const Lut3DNodeCodes before = codes;
                Lut3DMap map;
                for (std::size_t i = 0; i < codes.size(); ++i) {
                    // Splits the index red · 289 + green · 17 + blue into its levels, with 17
                    // levels per channel: 300 gives red 1, green 0 and blue 11.
                    const int r = lut3d::levelCode(int(i) / 289), g = lut3d::levelCode(int(i) / 17 % 17),
                              b = lut3d::levelCode(int(i) % 17);
                    map[CInterpolationUtility().ConvertToString(r, g, b)] = codes[i];
                }
                ASSERT_EQ(GetInterpolatedData(map, kind, spacing), 1);
                ASSERT_TRUE(interpolateNodeCodes(codes, kind, spacing));
                for (int r = 0; r < lut3d::kLevels; ++r)
                    for (int g = 0; g < lut3d::kLevels; ++g)
                        for (int b = 0; b < lut3d::kLevels; ++b) {
                            const auto onGrid = [spacing](int level) {
                                const int c = lut3d::levelCode(level);
                                // 255 needs its own condition because it is a multiple of neither
                                // 32 nor 64. Spacing 64 keeps the codes 0, 64, 128, 192 and 255.
                                return c % spacing == 0 || c == 255;
                            };
                            // A node with at least one channel off the coarse grid is interpolated
                            // and may change, so it isn't compared.
                            if (!onGrid(r) || !onGrid(g) || !onGrid(b)) continue;
                            const int i = lut3d::nodeIndex(r, g, b);
                            const _SMCColorRGB& fromMap = map[CInterpolationUtility().ConvertToString(
                                lut3d::levelCode(r), lut3d::levelCode(g), lut3d::levelCode(b))];
                            // Coarse nodes are the corners from which the nodes between them are
                            // computed, so they must come through to the exact code. Losing a
                            // single unit to truncation counts as a failure.
                            EXPECT_TRUE(sameCode(fromMap, before[i]))
                                << "map: kind " << kind << " spacing " << spacing << " node " << r << " " << g << " "
                                << b;
                            EXPECT_TRUE(sameCode(codes[i], before[i]))
                                << "kind " << kind << " spacing " << spacing << " node " << r << " " << g << " " << b
                                << ": " << codes[i].iRed << " " << codes[i].iGreen << " " << codes[i].iBlue << " was "
                                << before[i].iRed << " " << before[i].iGreen << " " << before[i].iBlue;
                        }
            }
        }
    }
}

}  // namespace
