#pragma once
// The page scripts injected into our page at document creation (generated from shell/shim/).
#include <string_view>
#include <vector>

namespace zembrola {

struct PageScript {
  std::string_view name;
  std::string_view source;
};

const std::vector<PageScript>& pageScripts();

}  // namespace zembrola
