#pragma once

#include "JsonFields.h"
#include "lab/description/RunTarget.h"

namespace lab {

// The "target" object: "hdr" ("sdr", "pq", "pq-signal" or "hlg"; "sdr" when
// left out), for SDR "luminance" and "gamma", for HDR "peakLuminance",
// "curveOption", for PQ "kneePercentages" and for HLG "systemGamma". A field
// that does not belong to the target's kind is refused.
RunTarget readRunTarget(const json_fields::Field& field);

}  // namespace lab
