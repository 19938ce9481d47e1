/*
 * Collects the recipes of all image families into one table, built on first use and shared
 * afterwards.
 */
#include "widgets/images/ImageRecipes.h"

namespace app::widgets::images {
namespace {

ImageRecipes makeRecipes() {
    // QHash::insert replaces an existing key, so if two families used the same name the later call
    // would win.
    ImageRecipes recipes;
    addWindowImages(recipes);
    addDigitImages(recipes);
    addDropdownImages(recipes);
    addScrollerImages(recipes);
    addFaceImages(recipes);
    addRadioImages(recipes);
    addTutorialImages(recipes);
    addGraphImages(recipes);
    addPreviewImages(recipes);
    return recipes;
}

}  // namespace

const ImageRecipes& imageRecipes() {
    static const ImageRecipes recipes = makeRecipes();
    return recipes;
}

}  // namespace app::widgets::images
