#pragma once
#include <nlohmann/json.hpp>

namespace zembrola {
// Objects keep their members sorted by key, which is the order the page receives them in.
using Json = nlohmann::json;
}  // namespace zembrola
