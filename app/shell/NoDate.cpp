#include "NoDate.h"

#include <chrono>
#include <ctime>

namespace app::shell {

platform::Date noDate() {
    std::tm day{};
    day.tm_year = 2212 - 1900;
    day.tm_mon = 11;
    day.tm_mday = 12;
    day.tm_isdst = -1;  // whatever daylight saving the local calendar has that day
    const std::time_t midnight = std::mktime(&day);
    return platform::Date(std::chrono::seconds(midnight));
}

}  // namespace app::shell
