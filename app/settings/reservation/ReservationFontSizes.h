#pragma once

#include <optional>

#include <QString>

namespace app::reservation {

// Font sizes of the pop-up's title and captions for a language identifier;
// a caption without a size keeps the size of the layout.
struct ReservationFontSizes {
    float title = 15.0F;
    std::optional<float> pictureModeAndColorTempCaptions;
    std::optional<float> gammaCaptions;
};

// Each test is whether `language` contains the given text, so "fr-CA" counts as "fr".
ReservationFontSizes reservationFontSizes(const QString& language);

}  // namespace app::reservation
