#include "models/SensorPictureModels.h"

#include <algorithm>
#include <array>

namespace app::models {
namespace {

// The models of the later sensor housing: those that also carry reference tables.
constexpr std::array<std::string_view, 6> kSecondPictureModels = {"32LVX02", "27LVX03", "27LVX03-L2L",
                                                                  "27LVH03", "32LVH04", "27LVR05"};

}  // namespace

bool usesSecondSensorPicture(std::string_view modelName) {
    return std::find(kSecondPictureModels.begin(), kSecondPictureModels.end(), modelName) != kSecondPictureModels.end();
}

}  // namespace app::models
