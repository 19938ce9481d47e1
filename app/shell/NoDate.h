#pragma once

#include "platform/Value.h"

namespace app::shell {

// 12 December 2212 at midnight in local time: the date the programs store for "no date".
platform::Date noDate();

}  // namespace app::shell
