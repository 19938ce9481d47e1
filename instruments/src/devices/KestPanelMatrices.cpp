// The panel-technology matrices of the maker's calibrator and the backlight
// panel types that select them.
#include "devices/KestCalibratorProtocol.h"

namespace metrova::devices::kest_hid {
namespace {

// Applying this matrix leaves a reading unchanged; entries 1 and 5 of the table below use it.
constexpr Matrix3 kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};

// Order matters: kPanelTypes refers to these entries by position, so an entry inserted or moved
// shifts the matrix of each panel type behind it.
constexpr std::array<Matrix3, 15> kPanelMatrices{{
    {0.95099, -0.00356, 0.00587, -0.01592, 1.0654, 0.00556, 0.06368, 0.02183, 0.99207},
    kIdentity,
    {0.88704, -0.02045, 0.00975, -0.00493, 0.96338, 0.00386, 0.04496, 0.00158, 0.89155},
    {0.89671, -0.01634, 0.01728, -0.00719, 0.97726, 0.00438, 0.045, 0.0056, 0.93933},
    {0.90682, -0.0191, 0.00781, -0.00721, 0.98713, 0.00482, 0.04544, 0.01126, 0.90933},
    kIdentity,
    {0.94049, 0.02214, 0.00614, -0.00141, 0.98739, 0.00124, 0.01746, -0.01601, 0.9773},
    {0.85998, 0.00666, 0.011, -0.00442, 0.95982, 0.00379, 0.07094, -0.00983, 0.89851},
    {1.00856, -0.00558, -0.00474, 0.02591, 1.03421, 0.00011, 0.03499, 0.00852, 0.96882},
    {1.00856, -0.00558, -0.00474, 0.02591, 1.03421, 0.00011, 0.03499, 0.00852, 0.96882},
    {0.91267, 0.00105, 0.00017, -0.00931, 1.01105, 0.00563, 0.04766, 0.00678, 0.91486},
    {0.90515, -0.00666, -0.02314, -0.03198, 0.94292, 0.00423, 0.04788, -0.00594, 0.84514},
    {0.93401, 0.00684, -0.00137, -0.00701, 0.95947, 0.00138, 0.05334, -0.01638, 0.87985},
    {0.93401, 0.00684, -0.00137, -0.00701, 0.95947, 0.00138, 0.05334, -0.01638, 0.87985},
    {0.91742, -0.0231, 0.00504, 0.02904, 0.95286, -0.00241, 0.05214, 0.00051, 0.93585},
}};

// Both ends of the range are inclusive; a single type has firstType equal to lastType.
struct PanelTypeRow {
    int firstType;
    int lastType;
    std::size_t matrixIndex;
};

// The ranges do not overlap, so the order of the rows has no effect. Types 22 and 23 fall between
// two ranges and match no row.
constexpr PanelTypeRow kPanelTypes[] = {
    {13, 13, 1}, {14, 14, 2}, {15, 15, 3}, {21, 21, 3}, {16, 16, 4}, {17, 17, 5}, {18, 18, 6},
    {30, 33, 6}, {19, 20, 14}, {24, 24, 8}, {25, 25, 9}, {26, 26, 10}, {27, 27, 11}, {28, 28, 12},
    {29, 29, 13},
};

}  // namespace

// An index of 15 or more gets entry 2, not the entry 0 used for unknown panel types. The reference
// is to static storage and stays valid.
const Matrix3& panelMatrix(std::size_t index) {
    return index < kPanelMatrices.size() ? kPanelMatrices[index] : kPanelMatrices[2];
}

// Type 31 lies in the row 30 to 33 and gives 6; type 22 matches nothing and gives 0.
std::size_t panelMatrixIndex(int backLightPanelType) {
    for (const PanelTypeRow& row : kPanelTypes) {
        if (backLightPanelType >= row.firstType && backLightPanelType <= row.lastType) return row.matrixIndex;
    }
    return 0;
}

}  // namespace metrova::devices::kest_hid
