/*
 * Gives tests the shipped default lab and a colour temperature computed from XYZ. A failed load is
 * recorded as a test failure and yields a default-constructed description, so the calling test
 * carries on.
 */
#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "lab/description/LabDescription.h"

namespace lab::testing {

inline LabDescription defaultLab() {
    const auto load = loadLabDescription(labDataFolder() / "default.json");
    if (!load) ADD_FAILURE() << load.error;
    return load ? *load.description : LabDescription{};
}

// Correlated colour temperature by McCamy's published approximation.
inline double mccamyCct(const Xyz& xyz) {
    const double sum = xyz.X + xyz.Y + xyz.Z;
    const double x = xyz.X / sum;
    const double y = xyz.Y / sum;
    // For x = 0.3127 and y = 0.3290, n is about 0.135 and the result about 6505 K.
    const double n = (x - 0.3320) / (0.1858 - y);
    return 449.0 * n * n * n + 3525.0 * n * n + 6823.3 * n + 5520.33;
}

}  // namespace lab::testing
