// Writes the standard tab's test profiles with the engine's profile writer
// into the folder given as the one argument. Run at build time, so the tab's
// tests read real profiles without linking a second copy of the engine.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "DisplayProfileRecipe.h"

namespace {

using app::profiles::DisplayProfileRecipe;

// Gamma 2.4, the D65 white (6504 K) and 200 cd/m²; primaries that round to
// 0.6485, 0.3309, 0.3212, 0.5978, 0.1559 and 0.0660. Two of them lie on a
// rounding boundary, which the file's fixed-point encoding may cross.
constexpr DisplayProfileRecipe kExample{
    "Example.icc", "Example", {0.64845, 0.33085}, {0.32120, 0.59784}, {0.15589, 0.06604}, app::profiles::kD65, 2.4, 200.0};
// Adobe RGB (1998) and EBU Tech 3213 primaries, to tell two profiles apart.
constexpr DisplayProfileRecipe kOffice{
    "office.icc", "Office", {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, app::profiles::kD65, 2.2, 160.0};
constexpr DisplayProfileRecipe kChosen{
    "chosen.icc", "chosen", {0.64, 0.33}, {0.29, 0.60}, {0.15, 0.06}, app::profiles::kD65, 2.2, 120.0};
// A description naming DICOM: the engine's reader gives it gamma 3.0.
constexpr DisplayProfileRecipe kDicom{
    "dicom.icc", "DICOM Reading Room", {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, app::profiles::kD65, 2.2, 450.0};
// Described like the sRGB preset, with Adobe RGB (1998) primaries and 140 cd/m².
constexpr DisplayProfileRecipe kSrgbNamed{
    "sRGB.icc", "sRGB", {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, app::profiles::kD65, 2.2, 140.0};
// Adobe RGB (1998) primaries, the CIE daylight white of 6000 K and 160 cd/m².
constexpr DisplayProfileRecipe kOffice6000K{
    "office-6000k.icc", "Office 6000K", {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, {0.3217, 0.3378}, 2.2, 160.0};
// A white just below McCamy's epicentre (y 0.1858): its temperature lies far
// beyond any integer (about 4e9 K), yet is finite.
constexpr DisplayProfileRecipe kFarWhite{
    "far-white.icc", "Far White", {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, {0.5000, 0.1850}, 2.2, 120.0};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const DisplayProfileRecipe& recipe : {kExample, kOffice, kChosen, kDicom, kSrgbNamed, kFarWhite, kOffice6000K}) {
        const auto bytes = app::profiles::buildDisplayProfile(recipe);
        if (!bytes) {
            std::fprintf(stderr, "%s: the recipe's primaries are degenerate\n", recipe.fileName);
            return 1;
        }
        std::ofstream out(folder / recipe.fileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", recipe.fileName);
            return 1;
        }
    }
    return 0;
}
