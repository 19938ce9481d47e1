/*
 * Maps a requested brightness to the one to use on a model, in two layers.
 * getActualBrightnessValue finds the model's correction rule and applies its limits.
 * findBrightnessValueForPictureMode starts from that corrected value and lets the model's preset
 * set, searched by label, replace it with a stored preset or the unchanged request. The peak
 * correction is independent of both and looks only at its own list.
 */
#include "engine/values/BrightnessTargets.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/values/LocalizedText.h"

namespace app::values {
namespace {

using Lists = BrightnessModelLists;
using models::T_E_PICTUREMODE;

// Returned in place of a request above a rule's upper limit; it is a fixed marker, not a clamp to
// that limit.
constexpr std::int32_t kAboveRange = 1000;

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// 2b - 180 without overflow.
std::int32_t doubledLess180(std::int32_t brightness) {
    // 150 gives 120 and 179 gives 178, so the result meets the unchanged values at 180. Only the
    // lower bound needs clamping, because the callers pass values below 180.
    const std::int64_t value = 2 * std::int64_t{brightness} - 180;
    return static_cast<std::int32_t>(std::max<std::int64_t>(value, std::numeric_limits<std::int32_t>::min()));
}

std::int32_t applyRule(Lists::CorrectionRule rule, std::int32_t b, bool isDICOM) {
    switch (rule) {
        // Only exactly 100 is lifted: 100 gives 120, 101 stays 101, 600 stays 600 and 601 gives
        // 1000.
        case Lists::A: return b == 100 ? 120 : b > 600 ? kAboveRange : b;
        // The upper limit itself is still allowed: 270 stays 270, 271 gives 1000, and 170 becomes
        // 2 * 170 - 180 = 160. Rule D differs only in its limit of 300.
        case Lists::C: return b > 270 ? kAboveRange : b < 180 ? doubledLess180(b) : b;
        case Lists::D: return b > 300 ? kAboveRange : b < 180 ? doubledLess180(b) : b;
        case Lists::E: return b > 950 ? kAboveRange : b < 180 ? 180 : b;
        // Requests below 300 share one fixed result: 100 and 299 both give 250, while 300 stays
        // 300.
        case Lists::F: return b > 600 ? kAboveRange : b < 300 ? 250 : b;
        case Lists::G: return b > 400 ? kAboveRange : b;
        case Lists::H:
            // DICOM skips both limits of this rule: 550 stays 550, where it would otherwise give
            // 1000. The other rules ignore the flag.
            if (isDICOM) return b;
            return b > 500 ? kAboveRange : b < 300 ? 250 : b;
        case Lists::B:
        default: return b > 200 ? kAboveRange : b;
    }
}

Lists::CorrectionRule ruleOf(const std::string& modelName, const Lists& lists) {
    // The first list holding the name wins, in enum order. Lists from fromSection hold a name once
    // per table, so the order matters only for lists built another way.
    for (int rule = Lists::A; rule < Lists::kCorrectionRuleCount; ++rule) {
        if (contains(lists.correctionRules[static_cast<std::size_t>(rule)], modelName)) {
            return static_cast<Lists::CorrectionRule>(rule);
        }
    }
    return Lists::B;
}

// No set is a valid outcome: the caller then uses the corrected brightness and ignores the label.
std::optional<Lists::PresetSet> presetSetOf(const std::string& modelName, const Lists& lists) {
    for (int set = Lists::P; set < Lists::kPresetSetCount; ++set) {
        if (contains(lists.pictureModePresets[static_cast<std::size_t>(set)], modelName)) {
            return static_cast<Lists::PresetSet>(set);
        }
    }
    return std::nullopt;
}

// What a label selects in a preset set: a picture mode's preset, the
// corrected brightness, or the requested brightness unchanged.
struct Choice {
    // pictureMode has a meaning only for Preset; the other kinds leave it at PICTUREMODE_NONE.
    enum Kind { Preset, Corrected, Requested } kind;
    T_E_PICTUREMODE pictureMode = models::PICTUREMODE_NONE;
};

// label is a text key when isLocalized is set and otherwise the literal label; tableLabel turns
// both into the text to compare.
struct LabelRow {
    const char* label;
    bool isLocalized;
    Choice choice;
};

Choice choiceOf(Lists::PresetSet set, const QString& label) {
    using models::PICTUREMODE_ADOBE_RGB, models::PICTUREMODE_BT2020, models::PICTUREMODE_BT709;
    using models::PICTUREMODE_CALIBRATION, models::PICTUREMODE_CALIBRATION_SLOT_1;
    using models::PICTUREMODE_CALIBRATION_SLOT_2, models::PICTUREMODE_P3_D65, models::PICTUREMODE_SRGB;
    static const LabelRow kP[] = {
        {"T_CALIBRATION_FOR_PICTUREMODE", true, {Choice::Corrected}},
        {"sRGB", false, {Choice::Preset, PICTUREMODE_SRGB}},
        {"BT.709", false, {Choice::Preset, PICTUREMODE_BT709}},
        {"P3-D65", false, {Choice::Preset, PICTUREMODE_P3_D65}},
        {"AdobeRGB", false, {Choice::Preset, PICTUREMODE_ADOBE_RGB}},
        {"BT.2020", false, {Choice::Preset, PICTUREMODE_BT2020}},
    };
    static const LabelRow kQ[] = {
        {"T_CALIBRATION_FOR_PICTUREMODE", true, {Choice::Corrected}},
        {"sRGB", false, {Choice::Preset, PICTUREMODE_SRGB}},
        {"P3-D65", false, {Choice::Preset, PICTUREMODE_P3_D65}},
    };
    static const LabelRow kR[] = {
        {"T_CALIBRATION_FOR_PICTUREMODE", true, {Choice::Preset, PICTUREMODE_CALIBRATION}},
        {"sRGB", false, {Choice::Preset, PICTUREMODE_SRGB}},
        {"P3-D65", false, {Choice::Preset, PICTUREMODE_P3_D65}},
    };
    static const LabelRow kS[] = {
        {"T_PICTUREMODE_CALIBRATION_1", true, {Choice::Preset, PICTUREMODE_CALIBRATION_SLOT_1}},
        {"T_PICTUREMODE_CALIBRATION_2", true, {Choice::Preset, PICTUREMODE_CALIBRATION_SLOT_2}},
    };
    struct Table {
        const LabelRow* rows;
        std::size_t count;
        Choice otherLabels;
    };
    // Indexed by PresetSet, so the rows must stay in the order P, Q, R, S. A label without a row
    // selects the unchanged request in P, Q and R, but the corrected brightness in S.
    const Table tables[] = {
        {kP, std::size(kP), {Choice::Requested}},
        {kQ, std::size(kQ), {Choice::Requested}},
        {kR, std::size(kR), {Choice::Requested}},
        {kS, std::size(kS), {Choice::Corrected}},
    };
    const Table& table = tables[set];
    for (std::size_t i = 0; i < table.count; ++i) {
        const LabelRow& row = table.rows[i];
        const QString rowLabel = tableLabel(row.label, row.isLocalized);
        if (rowLabel == label) return row.choice;
    }
    return table.otherLabels;
}

}  // namespace

std::int32_t getActualBrightnessValue(std::int32_t requestedBrightness, const std::string& modelName, bool isDICOM,
                                      const BrightnessModelLists& lists) {
    return applyRule(ruleOf(modelName, lists), requestedBrightness, isDICOM);
}

// Example: a model under rule B and set P with a request of 250 has a corrected value of 1000. The
// label "sRGB" gives the model's sRGB preset, or 1000 if the map has none; the calibration label
// gives 1000; an unknown label gives 250.
std::int32_t findBrightnessValueForPictureMode(std::int32_t requestedBrightness, const std::string& modelName,
                                               bool isDICOM, const QString& pictureModeLabel,
                                               const std::map<T_E_PICTUREMODE, std::int32_t>& pictureModePresets,
                                               const BrightnessModelLists& lists) {
    const std::int32_t corrected = getActualBrightnessValue(requestedBrightness, modelName, isDICOM, lists);
    const std::optional<Lists::PresetSet> set = presetSetOf(modelName, lists);
    if (!set) return corrected;
    const Choice choice = choiceOf(*set, pictureModeLabel);
    switch (choice.kind) {
        case Choice::Requested: return requestedBrightness;
        case Choice::Corrected: return corrected;
        case Choice::Preset: {
            const auto preset = pictureModePresets.find(choice.pictureMode);
            return preset == pictureModePresets.end() ? corrected : preset->second;
        }
    }
    return corrected;
}

std::int32_t getCorrectedPeakBrightness(std::int32_t peakBrightness, const std::string& modelName,
                                        const BrightnessModelLists& lists) {
    if (!contains(lists.peakBrightnessRaisedBy150, modelName)) return peakBrightness;
    // Adds in 64 bits and caps at the int32 maximum, so a peak near that limit cannot overflow.
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{peakBrightness} + 150, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace app::values
