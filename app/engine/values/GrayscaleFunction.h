#pragma once

namespace app::values {

// The DICOM grayscale standard display function of the engine: the JND index
// of a luminance in cd/m2, and the luminance of a JND index.
double jndIndexOfLuminance(double luminance);
double luminanceOfJndIndex(double jndIndex);

}  // namespace app::values
