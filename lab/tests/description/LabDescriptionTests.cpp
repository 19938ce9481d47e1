#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "lab/description/LabDescription.h"

namespace lab {
namespace {

std::string defaultText() {
    const auto file = labDataFolder() / "default.json";
    std::ifstream stream(file);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

TEST(LabDescriptionFiles, EveryShippedLabLoadsWithItsScalerType) {
    const auto load = loadLabDescription(labDataFolder() / "default.json");
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.description->scalerType, 5);
    EXPECT_DOUBLE_EQ(load.description->panel.peakLuminance, 350.0);
    EXPECT_DOUBLE_EQ(load.description->panel.blackLuminance, 0.2);

    for (const int scaler : {5, 6, 9, 13, 18, 19, 20, 21}) {
        SCOPED_TRACE(scaler);
        const auto variant = loadLabDescription(labDataFolder() / ("scaler-" + std::to_string(scaler) + ".json"));
        ASSERT_TRUE(variant) << variant.error;
        EXPECT_EQ(variant.description->scalerType, scaler);
    }
}

struct BrokenCase {
    const char* change;     // JSON pointer of the field to change or remove
    nlohmann::json value;   // null removes the field
    const char* named;      // the field the error must name
};

TEST(LabDescriptionErrors, MalformedDescriptionIsAnErrorNamingTheField) {
    const BrokenCase cases[] = {
        {"/scalerType", nullptr, "scalerType: missing"},
        {"/scalerType", "five", "scalerType: expected a whole number"},
        {"/scalerType", 5.5, "scalerType: expected a whole number"},
        {"/scalerType", 70000, "scalerType: expected a whole number"},
        {"/monitorId", 64, "monitorId: expected a whole number from 0 to 63"},
        {"/extendedMonitorId", 2048, "extendedMonitorId"},
        {"/hasExtendedMonitorId", 1, "hasExtendedMonitorId: expected true or false"},
        {"/serialNumber", "", "serialNumber"},
        {"/serialNumber", "THIRTEEN-CHAR", "serialNumber"},
        {"/serialNumber", "tab\there", "serialNumber"},
        {"/panel", nullptr, "panel: missing"},
        {"/panel", 3, "panel: expected an object"},
        {"/panel/primaries/red", nullptr, "panel.primaries.red: missing"},
        {"/panel/primaries/green", nlohmann::json::array({0.3}), "panel.primaries.green: expected [x, y]"},
        {"/panel/primaries/blue", nlohmann::json::array({0.7, 0.4}), "panel.primaries.blue: expected [x, y]"},
        {"/panel/primaries/blue", nlohmann::json::array({0.1, "y"}), "panel.primaries.blue"},
        {"/panel/primaries/blue", nlohmann::json::array({0.45, 0.45}), "panel.white: the white must lie inside"},
        {"/panel/white", nlohmann::json::array({0.7, 0.25}), "panel.white: the white must lie inside"},
        {"/panel/peakLuminance", 0, "panel.peakLuminance"},
        {"/panel/peakLuminance", -350, "panel.peakLuminance"},
        {"/panel/blackLuminance", 400, "panel.blackLuminance: must be below peakLuminance"},
        {"/panel/flareLuminance", "bright", "panel.flareLuminance: expected a number"},
        {"/panel/toneResponse/green", nullptr, "panel.toneResponse.green: missing"},
        {"/panel/toneResponse/blue/gamma", 0.5, "panel.toneResponse.blue.gamma"},
        {"/panel/toneResponse/red/offset", -0.1, "panel.toneResponse.red.offset"},
        {"/panel/brightnessCurve/minimumRatio", 0, "panel.brightnessCurve.minimumRatio"},
        {"/panel/brightnessCurve/minimumRatio", 1, "panel.brightnessCurve.minimumRatio"},
        {"/panel/brightnessCurve/exponent", 0, "panel.brightnessCurve.exponent"},
        {"/panel/brightnessCurve/maximumLevel", 0, "panel.brightnessCurve.maximumLevel"},
        {"/instrument/relativeNoise", 0.5, "instrument.relativeNoise"},
        {"/instrument/seed", -1, "instrument.seed"},
        {"/instrument/position", 0, "instrument.position"},
        {"/timeScale", -1, "timeScale"},
        {"", nlohmann::json::array(), "(document): expected an object"},
    };
    const nlohmann::json valid = nlohmann::json::parse(defaultText());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        nlohmann::json broken = valid;
        const nlohmann::json::json_pointer pointer(c.change);
        if (pointer.empty()) broken = c.value;
        else if (c.value.is_null()) broken[pointer.parent_pointer()].erase(pointer.back());
        else broken[pointer] = c.value;
        const auto load = parseLabDescription(broken.dump(), "broken");
        EXPECT_FALSE(load);
        EXPECT_NE(load.error.find(c.named), std::string::npos) << load.error;
        EXPECT_EQ(load.error.rfind("lab description broken: ", 0), 0u) << load.error;
    }
}

TEST(LabDescriptionErrors, TextThatIsNotJsonOrNotAFileIsAClearError) {
    for (const char* text : {"", "{", "{\"scalerType\": 5,}", "\xff\xfe"}) {
        SCOPED_TRACE(text);
        const auto load = parseLabDescription(text, "text");
        EXPECT_FALSE(load);
        EXPECT_NE(load.error.find("not valid JSON"), std::string::npos) << load.error;
    }
    const auto missing = loadLabDescription(labDataFolder() / "no-such-lab.json");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("no-such-lab.json"), std::string::npos) << missing.error;
    const auto folder = loadLabDescription(labDataFolder());
    EXPECT_FALSE(folder);
}

TEST(LabDescriptionEnvironment, LumivaneLabNamesTheFileOrTheDefault) {
    const char* previous = std::getenv("LUMIVANE_LAB");
    const std::string saved = previous ? previous : "";

    unsetenv("LUMIVANE_LAB");
    EXPECT_FALSE(loadLabDescriptionFromEnvironment().has_value());
    setenv("LUMIVANE_LAB", "default", 1);
    auto load = loadLabDescriptionFromEnvironment();
    ASSERT_TRUE(load.has_value());
    EXPECT_TRUE(*load) << load->error;
    setenv("LUMIVANE_LAB", (labDataFolder() / "scaler-9.json").c_str(), 1);
    load = loadLabDescriptionFromEnvironment();
    ASSERT_TRUE(load.has_value() && *load);
    EXPECT_EQ(load->description->scalerType, 9);

    if (previous) setenv("LUMIVANE_LAB", saved.c_str(), 1);
    else unsetenv("LUMIVANE_LAB");
}

}  // namespace
}  // namespace lab
