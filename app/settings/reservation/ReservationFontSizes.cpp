/*
 * Picks the title size and the caption sizes by separate case-sensitive substring tests on the
 * language identifier. For the captions the first matching group wins, and a size its branch does
 * not set stays empty.
 */
#include "settings/reservation/ReservationFontSizes.h"

#include <initializer_list>

namespace app::reservation {

namespace {

bool containsAny(const QString& language, std::initializer_list<const char*> codes) {
    for (const char* code : codes) {
        if (language.contains(QLatin1String(code))) return true;
    }
    return false;
}

}  // namespace

ReservationFontSizes reservationFontSizes(const QString& language) {
    ReservationFontSizes sizes;
    sizes.title = containsAny(language, {"fr", "de", "nl"}) ? 13.0F : 15.0F;
    // For "fr-CA" the title is 13 and these captions 10, while gammaCaptions stays empty.
    if (containsAny(language, {"ru", "fr", "es", "it"})) {
        sizes.pictureModeAndColorTempCaptions = 10.0F;
    } else if (containsAny(language, {"ja"})) {
        sizes.gammaCaptions = 9.0F;
    } else if (containsAny(language, {"pt"})) {
        sizes.gammaCaptions = 10.0F;
    } else {
        sizes.pictureModeAndColorTempCaptions = 12.0F;
        sizes.gammaCaptions = 12.0F;
    }
    return sizes;
}

}  // namespace app::reservation
