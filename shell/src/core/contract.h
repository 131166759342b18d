#pragma once
// The bridge contract shared with the page (src/services/bridge-contract.json, embedded at build time).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"

namespace zembrola {

// The whole contract document.
const Json& bridgeContract();

// A text from the contract's "rejections" table with {placeholders} filled in.
std::string rejectionText(std::string_view key,
                          const std::vector<std::pair<std::string_view, std::string_view>>& values);

// The wire name of a shell service by its contract key ("dialogSave" -> "plugin:dialog|save").
std::string serviceWire(std::string_view key);

// Names the shell uses on the page side.
std::string contractOriginScheme();  // "zembrola"
std::string contractOriginHost();    // "app"
std::string contractOriginUrl();     // "zembrola://app/"
std::string contractMarker(std::string_view key);     // markers.<key>
std::string contractTransport(std::string_view key);  // transport.<key>
std::string contractPluginPrefix();                   // "plugin:"
std::string contractChannelPrefix();                  // "__CHANNEL__:"
std::string contractEvent(std::string_view key);      // events.<key>
std::string contractDayStoreFailure(std::string_view key);  // dayStoreFailures.<key>
const Json& contractDayStoreLimits();                       // dayStoreLimits

}  // namespace zembrola
