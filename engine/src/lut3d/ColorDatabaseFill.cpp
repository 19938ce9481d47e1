/*
 * Fills the colour store in three stages. Readings of a coarse grid of patches enter the ColorDB
 * LUT, interpolation between cell corners gives values to the codes in between, and a
 * nearest-colour search of that table picks the output codes of the target LUT. The stages meet in
 * the store, so their order matters: a search stores the codes it finds absent as zero, and a
 * later completion skips them as present. Bulk loops run inside the store's reading or modifying
 * callbacks, while single results go through its keyed update calls.
 */
#include "lut3d/ColorDatabaseFill.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "lut3d/InterpolationAlgorithms.h"
#include "lut3d/InterpolationUtility.h"
#include "lut3d/Lut3DGrid.h"
#include "lut3d/Lut3DMeasurement.h"
#include "lut3d/Lut3DResultCodes.h"

namespace tintor {

namespace {

// The smallest step with which walk ends. With step 1 the value 256 would be held to 255 and the
// next value would be 256 again, without end.
constexpr std::int32_t kSmallestFillStep = 2;
// Serves as the inclusive last value of a walk, where 256 is let in and held to 255, and as the
// exclusive upper limit of a code range.
constexpr std::int32_t kCodeCount = 256;

// A grid walk: from `start` while at most `last`, each value held to 255 before
// use, the next one the used value plus `step`.
template <class PerValue>
void walk(std::int32_t start, std::int32_t last, std::int32_t step, PerValue&& perValue) {
    // The next value is counted from the held one, so the walk ends after 255. Step 64 gives 0,
    // 64, 128, 192, then 256 held to 255, and 319 stops the loop. Step 100 gives 0, 100, 200 and
    // stops at 300 without visiting 255.
    for (std::int32_t value = start; value <= last;) {
        const std::int32_t used = std::min(value, lut3d::kTopCode);
        perValue(used);
        value = used + step;
    }
}

// Holds range ends as well as starts. 256 must stay possible: as an exclusive end it lets code 255
// in, and as a start it makes the loop empty.
std::int32_t heldStart(std::int32_t value) { return std::clamp(value, 0, kCodeCount); }

// The code's cell corners with their ColorDB values, in corner-index order.
void cellCorners(CodeTable<C_XYZ>& colorDB, const S_CUBE_VERTEX& cell, std::vector<S_PATCHES>& corners) {
    corners.clear();
    for (int index = 0; index < 8; ++index) {
        S_PATCHES corner;
        // Bit 0 of the index picks high red, bit 1 high green and bit 2 high blue, so index 5 is
        // high red, low green, high blue.
        corner.stRGB = S_RGB((index & 1) ? cell.stHigh.nR : cell.stLow.nR, (index & 2) ? cell.stHigh.nG : cell.stLow.nG,
                             (index & 4) ? cell.stHigh.nB : cell.stLow.nB);
        // Stores a zero for an absent corner, so the caller must hold the store for modifying, not
        // just for reading.
        corner.stXYZ = colorDB.getInserting(cubeCode(corner.stRGB.nR, corner.stRGB.nG, corner.stRGB.nB));
        corners.push_back(corner);
    }
}

// The candidate nearest to a colour so far.
struct Nearest {
    double distance = std::numeric_limits<double>::max();
    // Starts at infinity so that the first candidate with a finite square is taken.
    double squared = std::numeric_limits<double>::infinity();  // of `distance`
    _SMCColorRGB code;
};

// The candidate window of one grid code, per channel from `low` up to but excluding `high`.
struct Window {
    std::int32_t low[3];
    std::int32_t high[3];
};

// Code 16 gives 0 up to but excluding 48, code 128 gives 96 to 160, and code 255 gives 223 to 255,
// so the last candidate there is 254.
Window windowOf(std::int32_t r, std::int32_t g, std::int32_t b) {
    const auto low = [](std::int32_t c) { return std::max(c - kTargetLutReach, 0); };
    const auto high = [](std::int32_t c) { return std::min(c + kTargetLutReach, lut3d::kTopCode); };
    return {{low(r), low(g), low(b)}, {high(r), high(g), high(b)}};
}

// The candidate replaces the nearest only when its Euclidean distance is
// strictly smaller (its square is compared first, the root only when that is
// smaller).
void consider(double squared, const _SMCColorRGB& code, Nearest& nearest) {
    // Written as a negated comparison so that a NaN square is turned away too. Equal squares also
    // leave here, which keeps the first candidate in loop order.
    if (!(squared < nearest.squared)) return;
    const double distance = std::sqrt(squared);
    // Two different squares can round to the same root. The second comparison then keeps the
    // earlier candidate.
    if (distance < nearest.distance) nearest = {distance, squared, code};
}

// Walks the window red outermost; absent candidates count as zero (in a row
// without entries all lie equally near, so only its first can be nearer).
// True when every candidate is present.
bool scanWindow(const CodeTable<C_XYZ>& colorDB, const Window& window, const _sMCColorXYZ& wanted, Nearest& nearest) {
    const C_XYZ* const values = colorDB.values();
    const std::uint8_t* const presence = colorDB.presence();
    const std::size_t length = static_cast<std::size_t>(std::max(window.high[2] - window.low[2], 0));
    // The squared distance from the wanted colour to a zero entry, which is the same for each
    // absent candidate.
    const double zeroSquared = wanted.X * wanted.X + wanted.Y * wanted.Y + wanted.Z * wanted.Z;
    bool allPresent = true;
    for (std::int32_t i = window.low[0]; i < window.high[0]; ++i) {
        for (std::int32_t j = window.low[1]; j < window.high[1]; ++j) {
            if (length == 0) continue;
            const CubeCode row = cubeCode(i, j, 0);
            // Skips a whole blue row with one byte search. This relies on present codes being
            // marked with exactly 1; a null presence array counts as a row without entries.
            if (presence == nullptr || std::memchr(presence + row + window.low[2], 1, length) == nullptr) {
                allPresent = false;
                consider(zeroSquared, {i, j, window.low[2]}, nearest);
                continue;
            }
            for (std::int32_t k = window.low[2]; k < window.high[2]; ++k) {
                const bool present = presence[row + k] != 0;
                allPresent = allPresent && present;
                // The value slot is read only when the presence byte is set; otherwise zero stands
                // in for it.
                const C_XYZ xyz = present ? values[row + k] : C_XYZ{};
                const double dX = wanted.X - static_cast<double>(xyz.fX);
                const double dY = wanted.Y - static_cast<double>(xyz.fY);
                const double dZ = wanted.Z - static_cast<double>(xyz.fZ);
                consider(dX * dX + dY * dY + dZ * dZ, {i, j, k}, nearest);
            }
        }
    }
    return allPresent;
}

}  // namespace

std::int32_t measureColorDB(CCubeLUT& store, std::int32_t step, stAPIColorPatchType patch) {
    if (step < kSmallestFillStep) return kLut3DCalibrationFailed;
    const CInterpolationUtility utility;
    std::int32_t result = 0;
    walk(0, kCodeCount, step, [&](std::int32_t r) {
        walk(0, kCodeCount, step, [&](std::int32_t g) {
            walk(0, kCodeCount, step, [&](std::int32_t b) {
                // walk cannot be left early, so after the first failure the remaining calls return
                // here without showing another patch.
                if (result != 0) return;
                _sMCColorXYZ reading;
                if (!showAndReadPatch({r, g, b}, patch, reading)) {
                    result = kLut3DReadingFailed;
                    return;
                }
                // The store is locked for this one update and not while a patch is shown and read,
                // so other users of the store are not held up by the measurement.
                if (!store.UpdateColorDBLUT(utility.ConvertToString(r, g, b),
                                            {static_cast<float>(reading.X), static_cast<float>(reading.Y),
                                             static_cast<float>(reading.Z)})) {
                    result = kLut3DCalibrationFailed;
                }
            });
        });
    });
    return result;
}

void completeColorDB(CCubeLUT& store, INTERPOLATE_ALGORITHM algorithm, std::int32_t rStart, std::int32_t rEnd,
                     std::int32_t gStart, std::int32_t gEnd, std::int32_t bStart, std::int32_t bEnd) {
    if (algorithm != INTERPOLATE_TRILINEAR && algorithm != INTERPOLATE_PRISM) return;
    CInterpolationAlgorithmFactory factory;
    IInterpolationAlgorithm* const strategy = factory.Create(algorithm);
    if (strategy == nullptr) return;
    const CInterpolationUtility utility;
    std::vector<S_PATCHES> corners;
    corners.reserve(8);
    for (std::int32_t r = heldStart(rStart); r < heldStart(rEnd); ++r) {
        for (std::int32_t g = heldStart(gStart); g < heldStart(gEnd); ++g) {
            // The store is held for one blue row at a time, which lets other threads in between
            // rows.
            store.modifying([&](CodeTable<C_XYZ>& colorDB, CodeTable<S_RGB>&) {
                for (std::int32_t b = heldStart(bStart); b < heldStart(bEnd); ++b) {
                    const CubeCode code = cubeCode(r, g, b);
                    // Keeps measured values. A corner that was stored as zero for an earlier code
                    // is also present when its own turn comes, and so stays zero.
                    if (colorDB.has(code)) continue;
                    cellCorners(colorDB, utility.FindCubeVertex(r, g, b, kColorDBCellStep), corners);
                    C_XYZ value;
                    strategy->Interpolate(S_RGB(r, g, b), value, corners);
                    colorDB.putIfAbsent(code, value);
                }
            });
        }
    }
}

void forEachTargetLutGridCode(std::int32_t rStart, std::int32_t rEnd,
                              const std::function<void(std::int32_t, std::int32_t, std::int32_t)>& perCode) {
    // Red follows the same stepping as walk but with an exclusive end. From 0 with rEnd 256 the
    // last red is 240; rEnd 257 lets 256 in, held to 255.
    for (std::int32_t value = rStart; value < rEnd;) {
        const std::int32_t r = std::min(value, lut3d::kTopCode);
        walk(0, kCodeCount, kTargetLutGridStep, [&](std::int32_t g) {
            walk(0, kCodeCount, kTargetLutGridStep, [&](std::int32_t b) { perCode(r, g, b); });
        });
        value = r + kTargetLutGridStep;
    }
}

void fillTargetLutAt(CCubeLUT& store, const _SMCClrInform& target, std::int32_t r, std::int32_t g, std::int32_t b) {
    const CInterpolationUtility utility;
    const _sMCColorXYZ wanted = utility.RGB2XYZ({r, g, b}, target);
    const Window window = windowOf(r, g, b);
    Nearest nearest;
    // The search needs only shared access, so it can run beside other readers. Exclusive access is
    // taken below only if a candidate was absent.
    const bool complete = store.reading([&](const CodeTable<C_XYZ>& colorDB, const CodeTable<S_RGB>&) {
        return scanWindow(colorDB, window, wanted, nearest);
    });
    if (!complete) {
        store.modifying([&](CodeTable<C_XYZ>& colorDB, CodeTable<S_RGB>&) {
            for (std::int32_t i = window.low[0]; i < window.high[0]; ++i) {
                for (std::int32_t j = window.low[1]; j < window.high[1]; ++j) {
                    for (std::int32_t k = window.low[2]; k < window.high[2]; ++k) {
                        // Another thread may have stored this code after the search released the
                        // lock; putIfAbsent keeps that value. The nearest code found by the search
                        // is not looked up again.
                        colorDB.putIfAbsent(cubeCode(i, j, k), {});
                    }
                }
            }
        });
    }
    // Must stay outside the callbacks above, because this call locks the same non-recursive mutex.
    store.UpdateTargetLUT(utility.ConvertToString(r, g, b),
                          S_RGB(nearest.code.iRed, nearest.code.iGreen, nearest.code.iBlue));
}

void fillTargetLut(CCubeLUT& store, const _SMCClrInform& target, std::int32_t rStart, std::int32_t rEnd) {
    forEachTargetLutGridCode(
        rStart, rEnd, [&](std::int32_t r, std::int32_t g, std::int32_t b) { fillTargetLutAt(store, target, r, g, b); });
}

}  // namespace tintor
