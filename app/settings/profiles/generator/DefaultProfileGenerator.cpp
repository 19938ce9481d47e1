// Writes the reference profile and the default display profiles that ship
// with the program, with the engine's own profile writer:
//   lumivane-default-profiles <output folder>
#include <array>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argc > 0 ? argv[0] : "lumivane-default-profiles");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (const DisplayProfileRecipe& recipe : kProfiles) {
        const auto profile = app::profiles::buildDisplayProfile(recipe);
        const auto path = folder / recipe.fileName;
        std::string why;
        if (!profile || !platform::writeFileAtomically(path, std::span<const unsigned char>(*profile), &why)) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), why.c_str());
            return 1;
        }
    }
    return 0;
}
