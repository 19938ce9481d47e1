/*
 * Builds the instrument pop-up from device descriptions: displayNameOf yields each name or an
 * empty one, empty names are dropped, and the shared set-up helpers order the rows and pick the
 * title.
 */
#include "screens/lut3d_hdr/InstrumentMenu.h"

#include <cstring>

#include "screens/setup/SetupTexts.h"

namespace app::lut3d_hdr {

QString displayNameOf(const usb::ColorimeterDeviceDescription& entry) {
    // Stops at the buffer's end, so a name without a terminator is still read within bounds.
    const std::size_t length = strnlen(entry.strCalibratorName, kCalibratorNameBound);
    for (std::size_t i = 0; i < length; ++i) {
        // Where char is signed, 0xE9 would be negative and pass the comparison without the cast.
        if (static_cast<unsigned char>(entry.strCalibratorName[i]) > 0x7F) return {};
    }
    return QString::fromLatin1(entry.strCalibratorName, static_cast<qsizetype>(length));
}

InstrumentMenu buildInstrumentMenu(const std::vector<usb::ColorimeterDeviceDescription>& entries,
                                   const std::string& selectedName) {
    std::vector<std::string> names;
    for (const usb::ColorimeterDeviceDescription& entry : entries) {
        const QString name = displayNameOf(entry);
        if (!name.isEmpty()) names.push_back(name.toStdString());
    }
    InstrumentMenu menu;
    const QString selected = QString::fromStdString(selectedName);
    menu.titles = setup::sortedCalibratorNames(names);
    menu.selectionAttached = !selected.isEmpty() && menu.titles.contains(selected);
    menu.enabled = !menu.titles.isEmpty();
    menu.title = setup::chosenCalibrator(menu.titles, selected);
    return menu;
}

}  // namespace app::lut3d_hdr
