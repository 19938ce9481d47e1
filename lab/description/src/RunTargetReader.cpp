/*
 * Reads a run target from its JSON object and checks it on the way. The "hdr" kind is read first
 * because it decides which other fields are accepted, which are refused and which ranges hold.
 * Optional fields left out keep the values a new RunTarget has, except the knee list of a PQ
 * target, which is filled from defaultKneePercentages(). Each problem found here is reported
 * through json_fields::fail with the field it concerns.
 */
#include "RunTargetReader.h"

#include <array>
#include <utility>

namespace lab {

namespace {

using json_fields::Field;

// The error text in readKneePercentages spells this limit out, so the two must change together.
constexpr std::size_t kLargestKneeCount = 10;

HdrTarget readHdrKind(const Field& field) {
    static const std::array<std::pair<const char*, HdrTarget>, 4> kinds{{
        {"sdr", HdrTarget::None},
        {"pq", HdrTarget::Pq},
        {"pq-signal", HdrTarget::PqSignalOnly},
        {"hlg", HdrTarget::Hlg},
    }};
    const std::string name = json_fields::text(field);
    for (const auto& [text, kind] : kinds) {
        if (name == text) return kind;
    }
    // No value is returned after this call, so the function relies on fail not coming back.
    json_fields::fail(field, "expected \"sdr\", \"pq\", \"pq-signal\" or \"hlg\"");
}

std::vector<float> readKneePercentages(const Field& field) {
    if (!field.value.is_array() || field.value.empty() || field.value.size() > kLargestKneeCount) {
        json_fields::fail(field, "expected a list of 1 to 10 percentages");
    }
    std::vector<float> knees;
    for (std::size_t index = 0; index < field.value.size(); ++index) {
        // Each entry gets a path of its own, so an error names the exact element: the third one
        // ends in "[2]".
        const Field knee{field.value[index], field.path + "[" + std::to_string(index) + "]"};
        knees.push_back(static_cast<float>(json_fields::number(knee, 0.0, 100.0)));
    }
    return knees;
}

float readSystemGamma(const Field& field) {
    // The upper bound is the marker for a derived gamma, so that the marker itself gets through;
    // the next test narrows the rest. A value of 2.2 is kept, while 50 passes here and is refused
    // below.
    const double gamma = json_fields::number(field, 0.0, RunTarget::kDerivedSystemGamma);
    if (gamma != RunTarget::kDerivedSystemGamma && (gamma < 0.5 || gamma > 3.0)) {
        json_fields::fail(field, "expected a number from 0.5 to 3, or 100 to derive it from the peak");
    }
    return static_cast<float>(gamma);
}

// Refuses `key` when present: it does not belong to a target of this kind.
void refuse(const Field& target, const char* key, const char* kind) {
    // The error is raised on the unwanted field rather than on the target, so it points at the key
    // to remove.
    if (const auto field = json_fields::optional(target, key)) {
        json_fields::fail(*field, std::string("does not apply to ") + kind + " targets");
    }
}

}  // namespace

RunTarget readRunTarget(const Field& field) {
    RunTarget target;
    if (const auto hdr = json_fields::optional(field, "hdr")) target.hdr = readHdrKind(*hdr);
    if (!target.isHdr()) {
        for (const char* key : {"peakLuminance", "curveOption", "kneePercentages", "systemGamma"}) {
            refuse(field, key, "SDR");
        }
        if (const auto luminance = json_fields::optional(field, "luminance"))
            target.luminance = static_cast<int>(json_fields::integer(*luminance, 1, 10000));
        if (const auto gamma = json_fields::optional(field, "gamma"))
            target.gamma = json_fields::number(*gamma, 1.0, 4.0);
        return target;
    }
    for (const char* key : {"luminance", "gamma"}) refuse(field, key, "HDR");
    if (const auto peak = json_fields::optional(field, "peakLuminance"))
        target.peakLuminance = static_cast<int>(json_fields::integer(*peak, 1, 10000));
    if (const auto option = json_fields::optional(field, "curveOption"))
        target.curveOption = static_cast<int>(json_fields::integer(*option, 0, 5));
    if (target.hdr == HdrTarget::Hlg) {
        refuse(field, "kneePercentages", "HLG");
        if (const auto gamma = json_fields::optional(field, "systemGamma")) target.systemGamma = readSystemGamma(*gamma);
    } else {
        // Both PQ kinds, "pq" and "pq-signal", come this way, as SDR has returned above.
        refuse(field, "systemGamma", "PQ");
        const auto knees = json_fields::optional(field, "kneePercentages");
        target.kneePercentages = knees ? readKneePercentages(*knees) : defaultKneePercentages();
    }
    return target;
}

}  // namespace lab
