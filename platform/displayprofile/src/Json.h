#pragma once

#include <nlohmann/json.hpp>

// The records of the layer are JSON documents (nlohmann/json).
namespace platform::displayprofile {

using Json = nlohmann::json;

}  // namespace platform::displayprofile
