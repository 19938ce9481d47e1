// Writes the reference profile, the default display profiles and the models'
// reference profiles that ship with the program, with the engine's own
// profile writer:
//   lumivane-default-profiles <output folder> [<model reference profile>...]
// A model's reference profile is named "<maker>_<model>_LinearGamut_<gamut>.icc",
// its gamut sRGB, AdobeRGB or Native.
#include <array>
#include <cstdio>
#include <filesystem>
#include <span>
#include <optional>
#include <string>
#include <string_view>

#include "DisplayProfileRecipe.h"
#include "platform/AtomicFile.h"

namespace {

using app::profiles::DisplayProfileRecipe;
using app::profiles::kD65;

// The reference profile: Adobe RGB (1998) primaries, gamma 563/256, an identity "vcgt".
// The default profiles: the same build for the gamuts the monitors start in.
const std::array<DisplayProfileRecipe, 3> kProfiles{{
    {"TestProfileReference.icc", "Lumivane reference (Adobe RGB 1998)", {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06},
     kD65, 563.0 / 256.0, 160.0},
    {"Lumivane_LinearGamut_AdobeRGB.icc", "Lumivane default (Adobe RGB 1998)", {0.64, 0.33}, {0.21, 0.71},
     {0.15, 0.06}, kD65, 563.0 / 256.0, 160.0},
    {"Lumivane_LinearGamut_sRGB.icc", "Lumivane default (sRGB)", {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, kD65, 2.2,
     80.0},
}};

// The gamuts of the models' reference profiles, by the word their names carry
// (in place of a file name here); the description names the gamut.
const std::array<DisplayProfileRecipe, 3> kModelGamuts{{
    {"sRGB", "Model reference (sRGB)", {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, kD65, 2.2, 120.0},
    {"AdobeRGB", "Model reference (Adobe RGB 1998)", {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, kD65, 563.0 / 256.0,
     160.0},
    {"Native", "Model reference (native panel gamut)", {0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}, kD65, 2.2, 160.0},
}};

// A model reference profile's build for the gamut word of its name.
std::optional<DisplayProfileRecipe> modelReferenceRecipe(const std::string& fileName) {
    constexpr std::string_view kGamutMarker = "_LinearGamut_";
    constexpr std::string_view kExtension = ".icc";
    const std::size_t marker = fileName.rfind(kGamutMarker);
    if (marker == std::string::npos || !fileName.ends_with(kExtension)) return std::nullopt;
    const std::size_t start = marker + kGamutMarker.size();
    if (start > fileName.size() - kExtension.size()) return std::nullopt;
    const std::string gamut = fileName.substr(start, fileName.size() - kExtension.size() - start);
    for (const DisplayProfileRecipe& recipe : kModelGamuts) {
        if (gamut == recipe.fileName) {
            DisplayProfileRecipe named = recipe;
            named.fileName = fileName.c_str();
            return named;
        }
    }
    return std::nullopt;
}

bool write(const DisplayProfileRecipe& recipe, const std::filesystem::path& folder) {
    const auto profile = app::profiles::buildDisplayProfile(recipe);
    const auto path = folder / recipe.fileName;
    std::string why;
    if (!profile || !platform::writeFileAtomically(path, std::span<const unsigned char>(*profile), &why)) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [<model reference profile>...]\n",
                     argc > 0 ? argv[0] : "lumivane-default-profiles");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (const DisplayProfileRecipe& recipe : kProfiles) {
        if (!write(recipe, folder)) return 1;
    }
    for (int index = 2; index < argc; ++index) {
        const std::string name = argv[index];
        const std::optional<DisplayProfileRecipe> recipe = modelReferenceRecipe(name);
        if (!recipe) {
            std::fprintf(stderr, "%s names no gamut of a model reference profile\n", name.c_str());
            return 2;
        }
        if (!write(*recipe, folder)) return 1;
    }
    return 0;
}
