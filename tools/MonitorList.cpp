/*
 * Turns a monitor listing into aligned text lines of place, model and scaler answer. The model
 * comes from the EDID base block, with the monitor's own strings cleaned before they are shown,
 * and whatever cannot be read is replaced by a short note, so each monitor still gets its line.
 */
#include "MonitorList.h"

#include <algorithm>
#include <cstdio>

#include "edid/EDID.h"
#include "platform/panelink/DdcLibrary.h"

namespace driver {

namespace {

using platform::panelink::DdcResult;
using platform::panelink::ListedMonitor;

constexpr std::array<std::uint8_t, 8> kEdidHeader = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

std::string placeOf(const ListedMonitor& monitor) {
    return monitor.busNumber < 0 ? "lab" : "/dev/i2c-" + std::to_string(monitor.busNumber);
}

// The order matters: the scaler type counts only for a monitor that answers, and the read's result
// is described only when there is no type.
std::string scalerAnswer(const ListedMonitor& monitor) {
    if (!monitor.answersDdc) return "no DDC/CI";
    if (monitor.scalerType) return "scaler type " + std::to_string(*monitor.scalerType);
    return "scaler-type register: " + std::string(platform::panelink::describe(monitor.scalerRead));
}

// A monitor's own text, with control characters shown as '?' so it cannot steer the terminal.
std::string printable(std::string text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative, compare below
    // 0x20 and turn the letters of UTF-8 names into '?'.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, '?');
    return text;
}

}  // namespace

std::string modelFromEdid(const std::array<std::uint8_t, platform::panelink::kEdidBaseBlockSize>& edid) {
    // Checked before parsing, so a block that was never filled in is reported as unreadable.
    if (!std::equal(kEdidHeader.begin(), kEdidHeader.end(), edid.begin())) return "(no readable EDID)";
    const app::edid::EdidParseResult parsed = app::edid::EDID::parsedDictionaryForEDID(edid);
    if (!parsed.dictionary) return "(no readable EDID)";
    const app::edid::EdidDictionary& identity = *parsed.dictionary;
    const std::string maker = printable(identity.vendorName) + ", product " + identity.productID;
    return identity.modelName.empty() ? "(unnamed) " + maker : printable(identity.modelName) + " (" + maker + ")";
}

std::string formatMonitorList(const platform::panelink::MonitorListing& listing) {
    // The first pass finds the widest place and model, the second pads to them, so resize never
    // cuts text. With "lab" and "/dev/i2c-12" the place column is 11 wide, and "lab" gets 8 spaces
    // before the 3 that separate columns.
    std::size_t placeWidth = 0;
    std::size_t modelWidth = 0;
    for (const ListedMonitor& monitor : listing.monitors) {
        placeWidth = std::max(placeWidth, placeOf(monitor).size());
        modelWidth = std::max(modelWidth, modelFromEdid(monitor.edid).size());
    }
    std::string text;
    for (const ListedMonitor& monitor : listing.monitors) {
        std::string place = placeOf(monitor);
        std::string model = modelFromEdid(monitor.edid);
        place.resize(placeWidth, ' ');
        model.resize(modelWidth, ' ');
        text += place + "   " + model + "   " + scalerAnswer(monitor) + "\n";
    }
    return text;
}

}  // namespace driver
