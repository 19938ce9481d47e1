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
// The tutorial's six page pictures "img_tutorial_NN.png" (640 x 360) and its
// progress strips "tutorial_flow_img_N.png" (480 x 40).
void addTutorialImages(ImageRecipes& recipes);
// "preview_graph0_3_max.png", the plot behind the HDR knee preview curve.
// The pictures the target preview renders: "preview_Image_01.png" (colour)
// and "preview_Image_02.png" (grey, the DICOM tab's), 180 x 120.
void addPreviewImages(ImageRecipes& recipes);
void addGraphImages(ImageRecipes& recipes);

// Every image of the store, by name.
const ImageRecipes& imageRecipes();

}  // namespace app::widgets::images
