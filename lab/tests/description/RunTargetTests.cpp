/*
 * Tests the target section of a lab description, which sets what a run calibrates to: SDR with a
 * gamma, or PQ or HLG with a peak luminance. Shipped files are checked as they stand, while the
 * other targets are put into the default description's JSON and parsed as text. The malformed
 * cases also cover fields that belong to a different kind of target than the one given.
 */
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "lab/description/LabDescription.h"

namespace lab {
namespace {

// Runs the file through the lab loader first, so a shipped file that is invalid fails under its
// own error, and then returns its plain JSON for editing.
nlohmann::json shipped(const char* file) {
    const auto load = loadLabDescription(labDataFolder() / file);
    EXPECT_TRUE(load) << load.error;
    std::ifstream stream(labDataFolder() / file);
    return nlohmann::json::parse(stream);
}

// Replaces the target section as a whole, so a field left out of the argument takes the parser's
// default and not a value from default.json.
LabDescriptionLoad withTarget(const nlohmann::json& target) {
    nlohmann::json description = shipped("default.json");
    description["target"] = target;
    return parseLabDescription(description.dump(), "targeted");
}

TEST(HdrLabVariants, AreHdrMonitorsOfTheMStarFamilyWithTheFullBrightnessScale) {
    const struct {
        const char* file;
        HdrTarget hdr;
        double peak;
    } variants[] = {{"hdr-pq-1000.json", HdrTarget::Pq, 1000.0}, {"hdr-hlg.json", HdrTarget::Hlg, 600.0}};
    for (const auto& v : variants) {
        SCOPED_TRACE(v.file);
        const auto load = loadLabDescription(labDataFolder() / v.file);
        ASSERT_TRUE(load) << load.error;
        const LabDescription& lab = *load.description;
        EXPECT_TRUE(lab.scalerType == 6 || lab.scalerType == 21);
        // Monitors with MaxCLL choices: ids 36, 37, 54, 55, or extended ids 24, 25, 52.
        const std::vector<int> ids = lab.hasExtendedMonitorId ? std::vector<int>{24, 25, 52}
                                                              : std::vector<int>{36, 37, 54, 55};
        // The list and the id are picked by the same flag, since the two number ranges are
        // separate: 36 is accepted as a plain id but not as an extended one.
        EXPECT_NE(std::find(ids.begin(), ids.end(), lab.hasExtendedMonitorId ? lab.extendedMonitorId : lab.monitorId),
                  ids.end());
        EXPECT_TRUE(lab.hasInternalPatterns);
        EXPECT_EQ(lab.panel.brightnessCurve.maximumLevel, 255);
        EXPECT_DOUBLE_EQ(lab.panel.peakLuminance, v.peak);
        EXPECT_EQ(lab.target.hdr, v.hdr);
    }
}

TEST(RunTargets, WithoutATargetALabIsCalibratedToSdr6500KGamma22At120) {
    const auto load = loadLabDescription(labDataFolder() / "default.json");
    ASSERT_TRUE(load) << load.error;
    const RunTarget& target = load.description->target;
    EXPECT_FALSE(target.isHdr());
    EXPECT_DOUBLE_EQ(target.gamma, 2.2);
    EXPECT_EQ(target.luminance, 120);
}

TEST(RunTargets, TargetsReadTheirKindsFieldsAndDefaults) {
    // Without an hdr field the target counts as SDR, which is why gamma is accepted.
    const auto sdr = withTarget({{"luminance", 160}, {"gamma", 2.4}});
    ASSERT_TRUE(sdr) << sdr.error;
    EXPECT_EQ(sdr.description->target.luminance, 160);
    EXPECT_DOUBLE_EQ(sdr.description->target.gamma, 2.4);

    // Gives the kind alone, so the peak of 1000 and the knee percentages below are the defaults
    // for PQ.
    const auto pq = withTarget({{"hdr", "pq"}});
    ASSERT_TRUE(pq) << pq.error;
    EXPECT_EQ(pq.description->target.hdr, HdrTarget::Pq);
    EXPECT_EQ(pq.description->target.peakLuminance, 1000);
    EXPECT_EQ(pq.description->target.kneePercentages, defaultKneePercentages());

    // The peak of 600 differs from the default of 1000, so a parser that ignored the field would
    // be noticed.
    const auto signal = withTarget({{"hdr", "pq-signal"}, {"peakLuminance", 600}, {"curveOption", 5},
                                    {"kneePercentages", {100, 50}}});
    ASSERT_TRUE(signal) << signal.error;
    EXPECT_EQ(signal.description->target.hdr, HdrTarget::PqSignalOnly);
    EXPECT_EQ(signal.description->target.peakLuminance, 600);
    EXPECT_EQ(signal.description->target.curveOption, 5);
    EXPECT_EQ(signal.description->target.kneePercentages, (std::vector<float>{100.0F, 50.0F}));

    const auto hlg = withTarget({{"hdr", "hlg"}, {"systemGamma", 1.2}});
    ASSERT_TRUE(hlg) << hlg.error;
    EXPECT_EQ(hlg.description->target.hdr, HdrTarget::Hlg);
    EXPECT_FLOAT_EQ(hlg.description->target.systemGamma, 1.2F);
    // Left out, systemGamma reads as 100. That lies outside the 0.5 to 3 a description may give,
    // so it cannot be confused with a value someone chose.
    const auto derived = withTarget({{"hdr", "hlg"}});
    ASSERT_TRUE(derived) << derived.error;
    EXPECT_FLOAT_EQ(derived.description->target.systemGamma, 100.0F) << "derived from the peak";
}

TEST(RunTargets, AMalformedTargetIsAnErrorNamingTheField) {
    // Some fields are valid in themselves but sit in the wrong kind of target, such as gamma under
    // PQ or knee percentages under HLG. Others break a range: curveOption 6 where 5 is the
    // highest, or a knee of 120, reported as element [1] because the index counts from zero.
    const struct {
        nlohmann::json target;
        const char* named;
    } cases[] = {
        {3, "target: expected an object"},
        {{{"hdr", "dolby"}}, "target.hdr: expected \"sdr\", \"pq\", \"pq-signal\" or \"hlg\""},
        {{{"luminance", 0}}, "target.luminance: expected a whole number from 1 to 10000"},
        {{{"gamma", 9}}, "target.gamma"},
        {{{"peakLuminance", 1000}}, "target.peakLuminance: does not apply to SDR targets"},
        {{{"hdr", "pq"}, {"gamma", 2.2}}, "target.gamma: does not apply to HDR targets"},
        {{{"hdr", "pq"}, {"peakLuminance", 20000}}, "target.peakLuminance"},
        {{{"hdr", "pq"}, {"curveOption", 6}}, "target.curveOption: expected a whole number from 0 to 5"},
        {{{"hdr", "pq"}, {"kneePercentages", nlohmann::json::array()}}, "target.kneePercentages: expected a list"},
        {{{"hdr", "pq"}, {"kneePercentages", std::vector<int>(11, 50)}}, "target.kneePercentages: expected a list"},
        {{{"hdr", "pq"}, {"kneePercentages", {50, 120}}}, "target.kneePercentages[1]"},
        {{{"hdr", "pq"}, {"systemGamma", 1.2}}, "target.systemGamma: does not apply to PQ targets"},
        {{{"hdr", "hlg"}, {"kneePercentages", {50}}}, "target.kneePercentages: does not apply to HLG targets"},
        {{{"hdr", "hlg"}, {"systemGamma", 0}}, "target.systemGamma: expected a number from 0.5 to 3"},
    };
    for (const auto& c : cases) {
        // The cases carry no names, so the target's own JSON identifies the one that failed.
        SCOPED_TRACE(c.target.dump());
        const auto load = withTarget(c.target);
        EXPECT_FALSE(load);
        // Looks for a part of the error only, so cases that list just the field leave the rest of
        // the wording open.
        EXPECT_NE(load.error.find(c.named), std::string::npos) << load.error;
    }
}

}  // namespace
}  // namespace lab
