/*
 * Finds the short phrase for a run status in one fixed table; runFailure puts it behind the number
 * when a run fails. Progress, success and failure codes stand side by side and nothing here marks
 * which is which, because the verdict is reached elsewhere by comparing the number with a success
 * constant.
 */
#include "StatusNames.h"

#include <map>

std::string describeRunStatus(int status) {
    // Built on the first call and kept for later ones. The codes have gaps, such as 331 and 348 to
    // 354, which a map takes without filler entries.
    static const std::map<int, const char*> names = {
        {329, "calibration failed"},
        {330, "calibration finished"},
        {332, "sensor not on the screen"},
        {333, "sensor position confirmed"},
        {334, "gamut stage started"},
        {335, "gamut stage done"},
        {336, "gamma stage started"},
        {337, "gamma stage done"},
        {338, "low-grey stage done"},
        {339, "white point done"},
        {340, "white point (Novatek USB) done"},
        {341, "fine white point done"},
        {342, "3D LUT stage started"},
        {343, "3D LUT stage done"},
        {344, "HDR stage started"},
        {345, "HDR stage done"},
        {346, "stages finished, generating the result"},
        {347, "profile built"},
        {355, "validation finished"},
        {356, "sensor position confirmed, validation started"},
        {357, "sensor not on the screen, validation not started"},
        {381, "monitor did not enter calibration state for the LUT transfer"},
        {382, "monitor did not enter calibration state"},
        {383, "a measurement failed during the sensor check"},
        {386, "targets rejected or monitor command failed"},
        {387, "luminance measurement failed"},
        {388, "colour engine switching failed"},
        {389, "gamma transfer error"},
        {390, "gamma calibration failed"},
        {391, "brightness measurement failed"},
        {392, "brightness command failed"},
        {393, "brightness adjustment failed"},
        {395, "white point measurement failed"},
        {396, "white point command failed"},
        {397, "white point not reached"},
        {399, "gamut measurement failed"},
        {400, "gamut command failed"},
        {401, "gamut mapping failed"},
        {404, "result targets rejected"},
        {407, "validation targets rejected"},
        {408, "scaler not read or not handled for validation"},
        {409, "validation failed"},
    };
    const auto found = names.find(status);
    // An unlisted code is no error: 331 gives the bare word, so a failure message reads "status
    // 331: status" and the number still tells the codes apart.
    return found != names.end() ? found->second : "status";
}
