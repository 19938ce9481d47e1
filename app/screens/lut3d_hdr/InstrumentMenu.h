#pragma once

#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "usb/CalibratorLinkList.h"

// The instrument pop-up of the set-up tabs, worked out from a copy of the
// engine facade's instrument list.
namespace app::lut3d_hdr {

// The longest display name read from an entry (its buffer's size).
inline constexpr std::size_t kCalibratorNameBound = sizeof(usb::ColorimeterDeviceDescription::strCalibratorName);

struct InstrumentMenu {
    // The rows after the separator, in the order shown (sorted, empty names left out).
    QStringList titles;
    // The pop-up's title: the selected name while attached, else the first row; empty without rows.
    QString title;
    // At least one instrument is listed: the pop-up and the calibrate button are enabled.
    bool enabled = false;
    // The facade's selected instrument is still attached.
    bool selectionAttached = false;
};

// The display name of an entry, read within its 256 bytes; empty when it is
// not plain ASCII (such an entry is skipped like "Header").
QString displayNameOf(const usb::ColorimeterDeviceDescription& entry);

// The rows of `entries` (names that are not ASCII skipped, then the set-up
// tabs' shared order) and the title to show.
InstrumentMenu buildInstrumentMenu(const std::vector<usb::ColorimeterDeviceDescription>& entries,
                                   const std::string& selectedName);

}  // namespace app::lut3d_hdr
