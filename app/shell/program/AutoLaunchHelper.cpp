/*
 * Starts and looks for the login helper by its program name: the running check asks whether that
 * program runs, and a login item that cannot be enabled is logged and reported as false.
 */
#include "shell/program/AutoLaunchHelper.h"

#include <string>

#include "helpers/LoginItems.h"
#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramMessages.h"
#include "platform/Logger.h"

namespace app::program::auto_launch_helper {

bool isRunning() { return helpers::isProgramRunning(helpers::programs::kWakeling); }

bool enableLoginItem() {
    std::string why;
    const bool enabled = helpers::login_items::enable(helpers::programs::kWakeling, &why);
    if (!enabled) LV_LOG("%s", why.c_str());
    return enabled;
}

}  // namespace app::program::auto_launch_helper
