/*
 * Formats any full scale, without checking kHdrFullScales; 400 gives "report_graph2_3_400_bg".
 */
#include "report/ArtworkNames.h"

namespace app::report {

std::string hdrArtworkName(std::int32_t fullScale) {
    return "report_graph2_3_" + std::to_string(fullScale) + "_bg";
}

}  // namespace app::report
