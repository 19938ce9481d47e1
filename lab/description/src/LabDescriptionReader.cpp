/*
 * Turns a lab description in JSON into a LabDescription, taking the text from the caller, from a
 * file or from the file an environment variable asks for. The environment lookup passes a path to
 * the file loader, which passes the text to the parser, which reads section after section through
 * the typed field readers. These throw at the first wrong field; the parser turns that into an
 * error text, so its caller gets either a description or a reason. Optional fields that are left
 * out keep the defaults of their structs.
 */
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "JsonFields.h"
#include "RunTargetReader.h"
#include "lab/description/LabDescription.h"
#include "lab/description/PanelColorimetry.h"

namespace lab {

namespace {

using json_fields::Field;
using json_fields::FieldError;

// No lab description comes near this size; a larger file is not one.
constexpr std::size_t kLargestDescriptionBytes = 1u << 20;

// A missing gamma is an error although the struct has a default. A missing offset stays 0, which
// makes the curve a plain power: t(v) = v^gamma.
ToneResponse readToneResponse(const Field& field) {
    ToneResponse curve;
    curve.gamma = json_fields::number(json_fields::require(field, "gamma"), 1.0, 4.0);
    if (const auto offset = json_fields::optional(field, "offset")) curve.offset = json_fields::number(*offset, 0.0, 0.5);
    return curve;
}

// The number reader includes its bounds, so the excluded ends are checked separately. A ratio
// below 1 and an exponent above 0 keep the backlight rising with the level; a ratio of 1 would
// make it flat. With ratio 0.2, exponent 1 and maximum 100, level 50 gives 0.2 + 0.8 * 0.5 = 0.6.
BrightnessCurve readBrightnessCurve(const Field& field) {
    BrightnessCurve curve;
    const Field minimum = json_fields::require(field, "minimumRatio");
    curve.minimumRatio = json_fields::number(minimum, 0.0, 1.0);
    if (curve.minimumRatio <= 0.0 || curve.minimumRatio >= 1.0)
        json_fields::fail(minimum, "expected a number above 0 and below 1");
    const Field exponent = json_fields::require(field, "exponent");
    curve.exponent = json_fields::number(exponent, 0.0, 10.0);
    if (curve.exponent <= 0.0) json_fields::fail(exponent, "expected a number above 0 and at most 10");
    if (const auto maximum = json_fields::optional(field, "maximumLevel"))
        curve.maximumLevel = static_cast<std::uint16_t>(json_fields::integer(*maximum, 1, 255));
    return curve;
}

// Each row: three shares of 0..1 that add up to 1.
Crosstalk readCrosstalk(const Field& field) {
    // Allows for shares rounded in the text: three times 0.3333333 is off by 1e-7 and passes,
    // three times 0.333 is off by 1e-3 and fails. The shares are kept as written, not rescaled.
    constexpr double kSumTolerance = 1e-6;
    // Rows are found by key, so their order in the document is free; the shares within a row go by
    // position.
    const char* const rows[3] = {"red", "green", "blue"};
    Crosstalk crosstalk{};
    for (std::size_t row = 0; row < 3; ++row) {
        const Field shares = json_fields::require(field, rows[row]);
        if (!shares.value.is_array() || shares.value.size() != 3)
            json_fields::fail(shares, "expected three shares [red, green, blue] from 0 to 1");
        double sum = 0.0;
        for (std::size_t column = 0; column < 3; ++column) {
            // Built by hand because the element has no key; an error then names it like
            // "panel.crosstalk.red[1]".
            const Field share{shares.value[column], shares.path + "[" + std::to_string(column) + "]"};
            crosstalk[row][column] = json_fields::number(share, 0.0, 1.0);
            sum += crosstalk[row][column];
        }
        if (std::fabs(sum - 1.0) > kSumTolerance) json_fields::fail(shares, "the shares must add up to 1");
    }
    return crosstalk;
}

// 1 to 3 luminances (normal, high, very high), each above the black and at most 10000 cd/m^2.
std::vector<double> readPeakLevels(const Field& field, double black) {
    if (!field.value.is_array() || field.value.empty() || field.value.size() > 3)
        json_fields::fail(field, "expected 1 to 3 luminances [normal, high, very high]");
    std::vector<double> levels;
    for (std::size_t i = 0; i < field.value.size(); ++i) {
        const Field level{field.value[i], field.path + "[" + std::to_string(i) + "]"};
        levels.push_back(json_fields::number(level, 0.0, 10000.0));
        // A level equal to the black is refused too, since full white has to be brighter than the
        // leakage.
        if (levels.back() <= black) json_fields::fail(level, "must be above blackLuminance");
    }
    return levels;
}

// A level word the monitor reports: 0, 1, 2, 0x100, 0x101 or 0x102.
std::uint16_t readPeakLevelWord(const Field& field) {
    const auto word = static_cast<std::uint16_t>(json_fields::integer(field, 0, 0x102));
    // The range alone would let 3 to 255 through. 0x50 has a low byte of 0x50 and is refused;
    // 0x101 has a low byte of 1 and passes.
    if ((word & 0xFFu) > 2) json_fields::fail(field, "expected 0, 1, 2, 256, 257 or 258");
    return word;
}

PanelDescription readPanel(const Field& field) {
    PanelDescription panel;
    const Field primaries = json_fields::require(field, "primaries");
    panel.red = json_fields::chromaticity(json_fields::require(primaries, "red"));
    panel.green = json_fields::chromaticity(json_fields::require(primaries, "green"));
    panel.blue = json_fields::chromaticity(json_fields::require(primaries, "blue"));
    const Field white = json_fields::require(field, "white");
    panel.white = json_fields::chromaticity(white);
    // Only whether a solution exists matters here; the primaries themselves are thrown away. The
    // check uses all four chromaticities, so it must follow their reading, and its error is
    // reported at the white even when the primaries lie on one line.
    if (!primariesForUnitWhite(panel))
        json_fields::fail(white, "the white must lie inside the triangle of three distinct primaries");

    const Field peak = json_fields::require(field, "peakLuminance");
    panel.peakLuminance = json_fields::number(peak, 0.0, 10000.0);
    if (panel.peakLuminance <= 0.0) json_fields::fail(peak, "expected a number above 0 and at most 10000");
    // Read after the peak because it is checked against it. A black of 0 is allowed; one equal to
    // the peak is not.
    const Field black = json_fields::require(field, "blackLuminance");
    panel.blackLuminance = json_fields::number(black, 0.0, 10000.0);
    if (panel.blackLuminance >= panel.peakLuminance) json_fields::fail(black, "must be below peakLuminance");
    if (const auto flare = json_fields::optional(field, "flareLuminance"))
        panel.flareLuminance = json_fields::number(*flare, 0.0, 10.0);

    const Field tone = json_fields::require(field, "toneResponse");
    panel.toneResponse = {readToneResponse(json_fields::require(tone, "red")),
                          readToneResponse(json_fields::require(tone, "green")),
                          readToneResponse(json_fields::require(tone, "blue"))};
    panel.brightnessCurve = readBrightnessCurve(json_fields::require(field, "brightnessCurve"));
    if (const auto crosstalk = json_fields::optional(field, "crosstalk")) panel.crosstalk = readCrosstalk(*crosstalk);
    // The levels are compared with the black, so blackLuminance must have been read by now.
    if (const auto levels = json_fields::optional(field, "peakLevels"))
        panel.peakLevelLuminances = readPeakLevels(*levels, panel.blackLuminance);
    if (const auto level = json_fields::optional(field, "peakLevel")) panel.startPeakLevel = readPeakLevelWord(*level);
    return panel;
}

// Every field is optional, so an empty object gives the same instrument as leaving the section
// out: no noise, seed 1, ambient 0.05 and position 6.
InstrumentDescription readInstrument(const Field& field) {
    InstrumentDescription instrument;
    if (const auto noise = json_fields::optional(field, "relativeNoise"))
        instrument.relativeNoise = json_fields::number(*noise, 0.0, 0.1);
    if (const auto noise = json_fields::optional(field, "absoluteNoise"))
        instrument.absoluteNoise = json_fields::number(*noise, 0.0, 1.0);
    // The integer reader returns a signed 64-bit value, so the seed is limited to the upper end of
    // that type, not to that of its unsigned field.
    if (const auto seed = json_fields::optional(field, "seed"))
        instrument.seed = static_cast<std::uint64_t>(
            json_fields::integer(*seed, 0, std::numeric_limits<std::int64_t>::max()));
    if (const auto ambient = json_fields::optional(field, "ambientLuminance"))
        instrument.ambientLuminance = json_fields::number(*ambient, 0.0, 10.0);
    if (const auto position = json_fields::optional(field, "position"))
        instrument.position = static_cast<int>(json_fields::integer(*position, 1, 6));
    return instrument;
}

std::string readSerialNumber(const Field& field) {
    const std::string serial = json_fields::text(field);
    // The size counts bytes, not characters. A letter outside ASCII is refused by its bytes of
    // 0x80 and up: they are negative where char is signed and above 0x7F where it is not. A space
    // is allowed.
    bool printable = !serial.empty() && serial.size() <= 12;
    for (const char character : serial) printable = printable && character >= 0x20 && character < 0x7F;
    if (!printable) json_fields::fail(field, "expected 1 to 12 printable ASCII characters");
    return serial;
}

std::vector<std::string> readAttachedInstruments(const Field& field) {
    // An empty list is refused because attaches takes an empty vector to mean the default set;
    // "[]" would then attach nearly everything instead of nothing.
    if (!field.value.is_array() || field.value.empty())
        json_fields::fail(field, "expected a list of one or more instrument names");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < field.value.size(); ++i) {
        const Field entry{field.value[i], field.path + "[" + std::to_string(i) + "]"};
        std::string name = json_fields::text(entry);
        // The match is exact, including upper and lower case, so that attaches can later compare
        // the names directly.
        if (std::find(kLabServedInstruments.begin(), kLabServedInstruments.end(), name) == kLabServedInstruments.end()) {
            std::string known;
            for (const std::string_view served : kLabServedInstruments) known += (known.empty() ? "" : ", ") + std::string(served);
            json_fields::fail(entry, "\"" + name + "\" is no instrument the lab serves (" + known + ")");
        }
        if (std::find(names.begin(), names.end(), name) != names.end()) json_fields::fail(entry, "named twice");
        names.push_back(std::move(name));
    }
    return names;
}

// Fields are read in a fixed order and the first wrong one throws, so a description with several
// mistakes reports one at a time. A root key that is not asked for here is ignored.
LabDescription readDescription(const Field& root, std::string name) {
    LabDescription description;
    description.name = std::move(name);
    description.scalerType = static_cast<int>(json_fields::integer(json_fields::require(root, "scalerType"), 0, 0xFFFF));
    description.monitorId = static_cast<int>(json_fields::integer(json_fields::require(root, "monitorId"), 0, 63));
    if (const auto flag = json_fields::optional(root, "hasExtendedMonitorId"))
        description.hasExtendedMonitorId = json_fields::boolean(*flag);
    if (const auto id = json_fields::optional(root, "extendedMonitorId"))
        description.extendedMonitorId = static_cast<int>(json_fields::integer(*id, 0, 0x7FF));
    if (const auto information = json_fields::optional(root, "panelInformation"))
        description.panelInformation = static_cast<std::uint16_t>(json_fields::integer(*information, 0, 0xFFFF));
    if (const auto patterns = json_fields::optional(root, "internalPatterns"))
        description.hasInternalPatterns = json_fields::boolean(*patterns);
    description.serialNumber = readSerialNumber(json_fields::require(root, "serialNumber"));
    description.panel = readPanel(json_fields::require(root, "panel"));
    if (const auto instrument = json_fields::optional(root, "instrument"))
        description.instrument = readInstrument(*instrument);
    if (const auto scale = json_fields::optional(root, "timeScale"))
        description.timeScale = json_fields::number(*scale, 0.0, 10.0);
    if (const auto target = json_fields::optional(root, "target")) description.target = readRunTarget(*target);
    if (const auto instruments = json_fields::optional(root, "instruments"))
        description.attachedInstruments = readAttachedInstruments(*instruments);
    return description;
}

// Puts the name in front of the reason, giving texts like "lab description lab: serialNumber:
// missing".
LabDescriptionLoad failure(const std::string& name, const std::string& reason) {
    return {std::nullopt, "lab description " + name + ": " + reason};
}

}  // namespace

std::uint16_t LabDescription::monitorIdRegister() const {
    // The id goes into bits 8 to 13 and the extended-id flag into bit 15; the low byte stays 0. Id
    // 5 with the flag gives 0x0500 | 0x8000 = 0x8500.
    return static_cast<std::uint16_t>(((monitorId & 0x3F) << 8) | (hasExtendedMonitorId ? 0x8000 : 0));
}

// A name the lab does not serve is never attached, even if a description built in code lists it.
// With no list, everything served is attached except the instrument that needs naming; with a
// list, just the names in it.
bool LabDescription::attaches(std::string_view instrumentName) const {
    if (std::find(kLabServedInstruments.begin(), kLabServedInstruments.end(), instrumentName) == kLabServedInstruments.end())
        return false;
    if (attachedInstruments.empty()) return instrumentName != kLabInstrumentServedWhenNamed;
    return std::find(attachedInstruments.begin(), attachedInstruments.end(), instrumentName) != attachedInstruments.end();
}

std::uint16_t LabDescription::extendedMonitorIdRegister() const {
    // The mask keeps 11 bits, which leaves the reader's 0 to 2047 unchanged. The value does not
    // depend on hasExtendedMonitorId.
    return static_cast<std::uint16_t>(extendedMonitorId & 0x7FF);
}

LabDescriptionLoad parseLabDescription(std::string_view jsonText, std::string name) {
    // With exceptions turned off, malformed text gives a discarded document instead of a throw.
    // Valid JSON that is no object, such as "[]", gets past this and fails at the first field as
    // "(document): expected an object".
    const nlohmann::json document = nlohmann::json::parse(jsonText, nullptr, false);
    if (document.is_discarded()) return failure(name, "not valid JSON");
    try {
        // The name is copied rather than moved, because the handler below still needs it when a
        // field is wrong.
        return {readDescription(Field{document, ""}, name), {}};
    } catch (const FieldError& error) {
        return failure(name, error.what());
    }
}

LabDescriptionLoad loadLabDescription(const std::filesystem::path& file) {
    const std::string name = file.string();
    // Read as a stream, so that a pipe (a process substitution, a FIFO) serves as well as a file.
    std::error_code error;
    // Checked first because some platforms let a folder be opened as a stream and fail only at the
    // read. The error code form does not throw; a path that does not exist gives false here and is
    // reported by the open below.
    if (std::filesystem::is_directory(file, error)) return failure(name, "is a folder, not a file");
    // Cleared so that an older error is not reported as the reason. The stream need not set errno,
    // hence the message without a reason further down.
    errno = 0;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        // Saved at once, since building the message may change errno.
        const int openError = errno;
        return failure(name, openError != 0 ? "cannot be opened (" + std::string(std::strerror(openError)) + ")"
                                            : std::string("cannot be opened"));
    }
    std::string text;
    char chunk[16384];
    // The last, short read fails but still delivers bytes, so the count is checked as well. A text
    // of 20000 bytes comes as 16384 and then 3616; the next read brings none and ends the loop.
    while (stream.read(chunk, sizeof chunk) || stream.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(stream.gcount()));
        // Checked after each chunk, so a pipe that never ends is given up at most one chunk past
        // the limit. Exactly 1 MiB still passes.
        if (text.size() > kLargestDescriptionBytes) return failure(name, "larger than 1 MiB");
    }
    // Reaching the end also sets the fail state, so only bad tells a read error from a normal end.
    if (stream.bad()) return failure(name, "cannot be read");
    return parseLabDescription(text, name);
}

std::filesystem::path labDataFolder() { return LUMIVANE_LAB_DATA_DIR; }

std::optional<LabDescriptionLoad> loadLabDescriptionFromEnvironment() {
    const char* requested = std::getenv("LUMIVANE_LAB");
    // Nothing here means that no lab was asked for. A lab that was asked for but could not be
    // loaded comes back as a load holding an error, so callers have to check both levels.
    if (requested == nullptr || *requested == '\0') return std::nullopt;
    // The view compares the characters, not the pointers. A file that is itself called "default"
    // has to be given with a folder, as "./default".
    if (std::string_view(requested) == "default") return loadLabDescription(labDataFolder() / "default.json");
    return loadLabDescription(requested);
}

}  // namespace lab
