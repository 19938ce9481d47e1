#pragma once

#include <cstdint>

#include "icc/IccProfileContent.h"
#include "tintor/TintorExport.h"

namespace tintor::icc {

class IccByteSink;

// Fills the header record: major version = integer part of `version` (2 or 4),
// date and time of the local time now. Size and tag count are the writer's.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_InitializeHeader(IccHeader* header, float version);

// The 128 header bytes of a display profile (monitor class, RGB data, XYZ
// connection space, D50 illuminant, creator "QEM ").
void writeIccHeader(IccByteSink& sink, const IccHeader& header);

}  // namespace tintor::icc
