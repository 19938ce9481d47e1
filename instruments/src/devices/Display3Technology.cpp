/*
 * Turns display technology numbers into names. Backlight indexes are looked up in a fixed table.
 * Generic display type ids are searched for in a text file that is read afresh on each call, line
 * by line through parseLine, until an id matches or a line has another form. Nothing is kept
 * between calls.
 */
#include "devices/Display3Technology.h"

#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <string_view>

namespace metrova::devices::display3 {
namespace {

// The position is the index technologyName takes, so a name inserted in the middle renumbers those
// after it.
constexpr std::array<const char*, 12> kTechnologyNames{
    "CCFL",       "Wide Gamut CCFL", "White LED",   "RGB LED",
    "OLED",       "AMOLED",          "Plasma",      "RG Phosphor",
    "Projector (RGB Filter Wheel)", "Projector (RGBW Filter Wheel)", "Projector (RGBCMY Filter Wheel)", "Projector"};

struct TechnologyLine {
    int id = 0;
    std::string_view text;
};

// "<id>,<text>": an integer (blanks before it allowed), a comma, at least one character.
std::optional<TechnologyLine> parseLine(std::string_view line) {
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
    // first.
    std::size_t start = 0;
    while (start < line.size() && std::isspace(static_cast<unsigned char>(line[start]))) ++start;
    std::size_t digitsStart = start;
    if (digitsStart < line.size() && line[digitsStart] == '+') ++digitsStart;
    TechnologyLine parsed;
    const char* first = line.data() + digitsStart;
    const char* last = line.data() + line.size();
    const auto [end, error] = std::from_chars(first, last, parsed.id);
    // The test for the end comes before *end is read. An id too large for int also fails here.
    if (error != std::errc() || end == last || *end != ',') return std::nullopt;
    parsed.text = std::string_view(end + 1, static_cast<std::size_t>(last - end - 1));
    // The file is opened in binary mode, so a CRLF line still carries its '\r': "12,White LED\r"
    // gives id 12 and "White LED".
    parsed.text = parsed.text.substr(0, parsed.text.find('\r'));
    if (parsed.text.empty()) return std::nullopt;
    return parsed;
}

}  // namespace

const char* technologyName(int index) {
    if (index < 0 || index >= static_cast<int>(kTechnologyNames.size())) return kTechnologyNames[0];
    return kTechnologyNames[static_cast<std::size_t>(index)];
}

std::string technologyText(const std::filesystem::path& technologyFile, int technologyId) {
    std::ifstream file(technologyFile, std::ios::binary);
    if (!file) return "Generic Display Type " + std::to_string(technologyId);
    std::string line;
    while (std::getline(file, line)) {
        const std::string_view content(line);
        if (content.find_first_not_of(" \t\f\v\r") == std::string_view::npos) continue;  // blank lines separate nothing
        const std::optional<TechnologyLine> parsed = parseLine(content);
        if (!parsed) break;
        // The parsed text is a view into `line`, so it is copied out before the next getline
        // overwrites it.
        if (parsed->id == technologyId) return std::string(parsed->text.substr(0, kMaximumText));
    }
    return "Generic display Type " + std::to_string(technologyId);
}

}  // namespace metrova::devices::display3
