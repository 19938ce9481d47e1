#pragma once

#include "screens/data/MainViewData.h"
#include "platform/Value.h"

// Builds a target from a stored target dictionary. Every key common to all
// tabs is read; "E_3DLUTMode" only for a 3D LUT target (mode 3) and the HDR
// keys only for an HDR target (mode 4). A missing key, or a value of another
// kind, reads as 0 or false; a real that is no finite number reads as 0, and
// so does a number outside what the set-up tabs take (screens/data/
// TargetRanges.h: brightness, colour temperature, gamma, chromaticities, 3D
// LUT and HDR options, peak level, system gamma, knee points). The manual white
// point and the contrast ratio are on when stored non-zero.
// Knee points are read up to the stored count (at most 10) and the length of
// the stored list; a count above 10 counts as 10.
MainViewData readStoredTarget(const platform::UserInfo& dictionary);

// Whether the value stored under a target key is a finite number that the
// reader takes as it is, in range for the keys that have one.
bool isStoredTargetValueTaken(const char* key, const platform::Value& value);
