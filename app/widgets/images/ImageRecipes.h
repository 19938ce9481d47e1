#pragma once

#include <functional>

#include <QHash>
#include <QImage>
#include <QString>

namespace app::widgets::images {

// Draws one named image.
using ImagePainter = std::function<QImage()>;
using ImageRecipes = QHash<QString, ImagePainter>;

// Each family of images adds its names.
void addWindowImages(ImageRecipes& recipes);
void addDigitImages(ImageRecipes& recipes);
void addDropdownImages(ImageRecipes& recipes);
void addScrollerImages(ImageRecipes& recipes);
void addFaceImages(ImageRecipes& recipes);
// "Radio_on" (chosen) and "Radio_off": a 16 x 16 ring, with a dot when chosen.
void addRadioImages(ImageRecipes& recipes);

// Every image of the store, by name.
const ImageRecipes& imageRecipes();

}  // namespace app::widgets::images
