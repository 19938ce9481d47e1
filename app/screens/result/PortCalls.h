#pragma once

#include <utility>

namespace app::result {

// Calls a port when it is set.
template <class Port, class... Arguments>
void callIfSet(const Port& port, Arguments&&... arguments) {
    if (port) port(std::forward<Arguments>(arguments)...);
}

}  // namespace app::result
