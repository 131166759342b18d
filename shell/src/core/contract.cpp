/*
 * Parses the embedded contract JSON once, on first use, and offers lookups into its sections;
 * every accessor reads from that one cached document, and rejectionText fills a template's named
 * placeholders.
 */
#include "core/contract.h"

#include "bridge_contract_json.h"

namespace zembrola {

const Json& bridgeContract() {
  // A function-local static is initialised once, even when several threads make the first call.
  static const Json contract = Json::parse(generated::kBridgeContractJson);
  return contract;
}

std::string rejectionText(std::string_view key,
                          const std::vector<std::pair<std::string_view, std::string_view>>& values) {
  const std::string tpl = bridgeContract().at("rejections").at(std::string(key)).get<std::string>();
  // One pass over the template, so an inserted value that holds "{...}" stays as it was sent.
  std::string text;
  for (size_t i = 0; i < tpl.size();) {
    // A '{' without a closing '}', or whose name is not in values, falls through and is copied as
    // a literal character.
    if (tpl[i] == '{') {
      const size_t close = tpl.find('}', i);
      if (close != std::string::npos) {
        const std::string_view name(tpl.data() + i + 1, close - i - 1);
        bool filled = false;
        // The first pair with a matching name wins, so a duplicate name later in values is
        // ignored.
        for (const auto& [n, v] : values) {
          if (n == name) {
            text.append(v);
            filled = true;
            break;
          }
        }
        if (filled) {
          // Example: the template "bad {key}" with key = "{key}" yields "bad {key}"; scanning
          // resumes after the '}', never inside the inserted text.
          i = close + 1;
          continue;
        }
      }
    }
    text.push_back(tpl[i++]);
  }
  return text;
}

std::string serviceWire(std::string_view key) {
  return bridgeContract().at("services").at(std::string(key)).at("wire").get<std::string>();
}

std::string contractOriginScheme() { return bridgeContract().at("origin").at("scheme").get<std::string>(); }
std::string contractOriginHost() { return bridgeContract().at("origin").at("host").get<std::string>(); }
std::string contractOriginUrl() { return bridgeContract().at("origin").at("url").get<std::string>(); }
std::string contractMarker(std::string_view key) {
  return bridgeContract().at("markers").at(std::string(key)).get<std::string>();
}
std::string contractTransport(std::string_view key) {
  return bridgeContract().at("transport").at(std::string(key)).get<std::string>();
}
std::string contractPluginPrefix() { return bridgeContract().at("pluginPrefix").get<std::string>(); }
std::string contractChannelPrefix() { return bridgeContract().at("channelArgPrefix").get<std::string>(); }
std::string contractEvent(std::string_view key) { return bridgeContract().at("events").at(std::string(key)).get<std::string>(); }
std::string contractDayStoreFailure(std::string_view key) {
  return bridgeContract().at("dayStoreFailures").at(std::string(key)).get<std::string>();
}
// Returns a reference into the cached document, valid for the life of the program.
const Json& contractDayStoreLimits() { return bridgeContract().at("dayStoreLimits"); }

}  // namespace zembrola
