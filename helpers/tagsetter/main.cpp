#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "TagsetterRun.h"
#include "platform/Logger.h"

// Makes a profile of the program's profile folder the profile of a display.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    platform::log::setEchoToStandardError(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string messages;
    const int status = helpers::tagsetter::run(arguments, app::profiles::xrandrConnectorOrder, &messages);
    std::fputs(messages.c_str(), status == helpers::tagsetter::kProfileSet ? stdout : stderr);
    return status;
}
