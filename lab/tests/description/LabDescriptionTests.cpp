/*
 * Tests how lab descriptions are loaded and checked, whether they come from files, pipes, text in
 * memory or the LUMIVANE_LAB variable. A load result tests false on failure and then carries an
 * error text, which many of the tests search for a field name or a reason. The malformed and locus
 * cases edit the JSON of the shipped default lab one field at a time, so they depend on that file
 * being valid.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "lab/description/LabDescription.h"
#include "lab/description/PanelColorimetry.h"

namespace lab {
namespace {

// Reads the text without the lab loader, so that tests can edit it or send it on unchanged. A file
// that cannot be opened gives an empty string here and fails only later, when the text is parsed.
std::string defaultText() {
    const auto file = labDataFolder() / "default.json";
    std::ifstream stream(file);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

TEST(LabDescriptionFiles, EveryShippedLabLoadsWithItsScalerType) {
    const auto load = loadLabDescription(labDataFolder() / "default.json");
    // ASSERT rather than EXPECT, because the lines below dereference the description, which a
    // failed load does not provide.
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.description->scalerType, 5);
    EXPECT_DOUBLE_EQ(load.description->panel.peakLuminance, 350.0);
    EXPECT_DOUBLE_EQ(load.description->panel.blackLuminance, 0.2);

    for (const int scaler : {5, 6, 9, 13, 18, 19, 20, 21}) {
        // The same assertions run for eight files, so a failure has to say which scaler it belongs
        // to.
        SCOPED_TRACE(scaler);
        const auto variant = loadLabDescription(labDataFolder() / ("scaler-" + std::to_string(scaler) + ".json"));
        ASSERT_TRUE(variant) << variant.error;
        EXPECT_EQ(variant.description->scalerType, scaler);
    }
}

TEST(LabDescriptionFiles, TheDistortedPanelHasCrosstalkAndSignedMatrixWords) {
    const auto load = loadLabDescription(labDataFolder() / "distorted-panel-6.json");
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.description->scalerType, 6);
    // Masks out a single bit, so the other bits of panelInformation may hold anything.
    EXPECT_EQ(load.description->panelInformation & 0x1000, 0x1000);
    EXPECT_NE(load.description->panel.crosstalk, kNoCrosstalk);
    const auto defaults = loadLabDescription(labDataFolder() / "default.json");
    ASSERT_TRUE(defaults) << defaults.error;
    EXPECT_EQ(defaults.description->panel.crosstalk, kNoCrosstalk) << "no crosstalk unless described";
}

// One change to the valid description that must turn it into a refused one.
struct BrokenCase {
    const char* change;     // JSON pointer of the field to change or remove
    nlohmann::json value;   // null removes the field
    const char* named;      // the field the error must name
};

TEST(LabDescriptionErrors, MalformedDescriptionIsAnErrorNamingTheField) {
    // Several cases sit just past a limit: monitorId 64 where 63 is the highest, or red at (0.71,
    // 0.2901), whose sum is 1.0001. Blue at (0.45, 0.45) passes as a point of its own, yet the
    // triangle it forms no longer holds the white, so the error names panel.white instead of the
    // primary.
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
        {"/panel/primaries/red", nlohmann::json::array({0.71, 0.2901}), "panel.primaries.red: expected [x, y]"},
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
        {"/panel/crosstalk", nlohmann::json::object({{"red", {1, 0, 0}}, {"green", {0, 1, 0}}}),
         "panel.crosstalk.blue: missing"},
        {"/panel/crosstalk",
         nlohmann::json::object({{"red", {0.9, 0.2, 0}}, {"green", {0, 1, 0}}, {"blue", {0, 0, 1}}}),
         "panel.crosstalk.red: the shares must add up to 1"},
        {"/panel/crosstalk",
         nlohmann::json::object({{"red", {1, 0, 0}}, {"green", {-0.1, 1.1, 0}}, {"blue", {0, 0, 1}}}),
         "panel.crosstalk.green[0]: expected a number from 0 to 1"},
        {"/panel/crosstalk", nlohmann::json::object({{"red", {1, 0}}, {"green", {0, 1, 0}}, {"blue", {0, 0, 1}}}),
         "panel.crosstalk.red: expected three shares"},
        {"/panel/peakLevels", nlohmann::json::array(), "panel.peakLevels: expected 1 to 3 luminances"},
        {"/panel/peakLevels", nlohmann::json::array({200, 300, 400, 500}), "panel.peakLevels: expected 1 to 3"},
        {"/panel/peakLevels", nlohmann::json::array({200, 0.1}), "panel.peakLevels[1]: must be above blackLuminance"},
        {"/panel/peakLevel", 3, "panel.peakLevel: expected 0, 1, 2, 256, 257 or 258"},
        {"/panel/peakLevel", 0x103, "panel.peakLevel"},
        {"/instrument/relativeNoise", 0.5, "instrument.relativeNoise"},
        {"/instrument/seed", -1, "instrument.seed"},
        {"/instrument/position", 0, "instrument.position"},
        {"/timeScale", -1, "timeScale"},
        {"", nlohmann::json::array(), "(document): expected an object"},
    };
    const nlohmann::json valid = nlohmann::json::parse(defaultText());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh copy for each case, so that no change carries over into the next one.
        nlohmann::json broken = valid;
        const nlohmann::json::json_pointer pointer(c.change);
        // The empty pointer stands for the whole document, which is replaced outright; it has no
        // last key that the erase below could use.
        if (pointer.empty()) broken = c.value;
        else if (c.value.is_null()) broken[pointer.parent_pointer()].erase(pointer.back());
        else broken[pointer] = c.value;
        const auto load = parseLabDescription(broken.dump(), "broken");
        EXPECT_FALSE(load);
        EXPECT_NE(load.error.find(c.named), std::string::npos) << load.error;
        // Searching backwards from position 0 can match only at the very start, so the error must
        // open with the name passed to parseLabDescription.
        EXPECT_EQ(load.error.rfind("lab description broken: ", 0), 0u) << load.error;
    }
}

// Each pair adds up to 1 in decimal, which leaves z = 0, the very edge of what is accepted. Binary
// rounding can put 1 - x - y slightly below zero, so the test asks both that Z is not negative and
// that it lies within 1e-12 of zero.
TEST(LabDescriptionPanel, PrimariesOnTheLocusStraightRedEndAreAccepted) {
    struct Case {
        const char* name;
        double x;
        double y;
    };
    const Case cases[] = {
        {"BT.2020 red", 0.708, 0.292},
        {"DCI-P3 red", 0.680, 0.320},
        {"long-wave end of the locus", 0.7347, 0.2653},
    };
    nlohmann::json description = nlohmann::json::parse(defaultText());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        description["panel"]["primaries"]["red"] = nlohmann::json::array({c.x, c.y});
        const auto load = parseLabDescription(description.dump(), "locus");
        ASSERT_TRUE(load) << load.error;
        const auto primaries = primariesForUnitWhite(load.description->panel);
        ASSERT_TRUE(primaries.has_value());
        const Xyz red = (*primaries)[0];
        EXPECT_GE(red.Z, 0.0) << "no negative light on the line x + y = 1";
        EXPECT_NEAR(red.Z, 0.0, 1e-12);
        // With Z at zero, X / (X + Y) is the chromaticity x, and the primary's scale cancels out.
        EXPECT_NEAR(red.X / (red.X + red.Y), c.x, 1e-12);
    }
}

// Writes `text` into a pipe's write end on its own thread.
class PipeWriter {
public:
    // Takes over the descriptor and closes it after the last write, which is what gives the reader
    // its end of file. The text moves into the thread, so the caller's string need not outlive the
    // constructor.
    PipeWriter(int descriptor, std::string text)
        : m_thread([descriptor, text = std::move(text)] {
              // A write may accept fewer bytes than it was offered, so each pass continues after
              // those already taken. Zero or an error ends the loop and still reaches the close.
              for (std::size_t written = 0; written < text.size();) {
                  const ssize_t n = ::write(descriptor, text.data() + written, text.size() - written);
                  if (n <= 0) break;
                  written += static_cast<std::size_t>(n);
              }
              ::close(descriptor);
          }) {}
    ~PipeWriter() { m_thread.join(); }

private:
    std::thread m_thread;
};

TEST(LabDescriptionFiles, APipeIsReadAsAStream) {
    // A process substitution: LUMIVANE_LAB=<(cat default.json) names /dev/fd/N.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    {
        // The writer has to run beside the load: a pipe holds a limited amount, and a longer text
        // written beforehand on this thread would block with nobody reading.
        PipeWriter writer(ends[1], defaultText());
        const auto load = loadLabDescription("/dev/fd/" + std::to_string(ends[0]));
        EXPECT_TRUE(load) << load.error;
        ::close(ends[0]);
    }

    // A named pipe.
    const auto fifo = std::filesystem::temp_directory_path() / ("lumivane-lab-" + std::to_string(::getpid()));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        // Opening a named pipe for writing blocks until a reader opens it, and the other way
        // round, so the two ends are opened on different threads.
        std::thread writer([&] {
            std::ofstream stream(fifo, std::ios::binary);
            stream << defaultText();
        });
        const auto load = loadLabDescription(fifo);
        // EXPECT lets the test go on to the join; returning from here would destroy a joinable
        // thread, which terminates the program.
        EXPECT_TRUE(load) << load.error;
        writer.join();
    }
    std::filesystem::remove(fifo);
}

TEST(LabDescriptionFiles, AnOversizedFileIsRefused) {
    // The process id keeps test processes running at the same time from sharing one file.
    const auto file = std::filesystem::temp_directory_path() / ("lumivane-lab-big-" + std::to_string(::getpid()));
    {
        std::ofstream stream(file, std::ios::binary);
        // Spaces after a JSON document are valid, so only the size can be the reason for refusal.
        // The padding alone is 1,048,577 bytes, one more than 1 MiB.
        stream << defaultText() << std::string((1u << 20) + 1, ' ');
    }
    const auto load = loadLabDescription(file);
    std::filesystem::remove(file);
    EXPECT_FALSE(load);
    EXPECT_NE(load.error.find("larger than 1 MiB"), std::string::npos) << load.error;
}

TEST(LabDescriptionErrors, TextThatIsNotJsonOrNotAFileIsAClearError) {
    // An empty text, an object cut short, a trailing comma and bytes that are not UTF-8 must all
    // end in the same kind of error.
    for (const char* text : {"", "{", "{\"scalerType\": 5,}", "\xff\xfe"}) {
        SCOPED_TRACE(text);
        const auto load = parseLabDescription(text, "text");
        EXPECT_FALSE(load);
        EXPECT_NE(load.error.find("not valid JSON"), std::string::npos) << load.error;
    }
    const auto missing = loadLabDescription(labDataFolder() / "no-such-lab.json");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("no-such-lab.json"), std::string::npos) << missing.error;
    // A folder exists but holds no text to read; the test asks only for a failure, not for a
    // wording.
    const auto folder = loadLabDescription(labDataFolder());
    EXPECT_FALSE(folder);
}

TEST(LabDescriptionEnvironment, LumivaneLabNamesTheFileOrTheDefault) {
    const char* previous = std::getenv("LUMIVANE_LAB");
    // Copied because changing the environment may invalidate the pointer from getenv. Afterwards
    // previous only tells whether the variable was set, so that an unset one is unset again and
    // not left empty.
    const std::string saved = previous ? previous : "";

    unsetenv("LUMIVANE_LAB");
    // An unset variable gives no load result at all, which is different from a result that holds
    // an error.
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
