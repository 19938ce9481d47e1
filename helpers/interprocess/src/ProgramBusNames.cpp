/*
 * Turns a program's name into the session bus name it goes by, and tells from that name whether
 * the program is running.
 */
#include "helpers/ProgramBusNames.h"

#include "helpers/ProgramInstance.h"
#include "helpers/ProgramMessages.h"
#include "platform/qt/SessionBusNames.h"

namespace helpers {

std::string busNameOf(std::string_view program) {
    if (program == programs::kLumivane) return platform::qt::bus_names::kProgram;
    return platform::qt::bus_names::forHelper(program);
}

bool isProgramRunning(std::string_view program) {
    return isInstanceRunning(busNameOf(program));
}

}  // namespace helpers
