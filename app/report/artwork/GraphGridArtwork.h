#pragma once

#include <cstdint>

#include <QImage>

namespace app::report::artwork {

// Tone response, linear form: levels 0 to 255 across, 0 to 1024 up.
QImage toneLinearArtwork();
// Tone response, DICOM form: levels across, 0.001 to 1000 cd/m2 on a logarithmic scale up.
QImage toneDicomArtwork();
// HDR luminance: the origin and 33 steps across, 0 to `fullScale` cd/m2 up.
QImage hdrArtwork(std::int32_t fullScale);

}  // namespace app::report::artwork
