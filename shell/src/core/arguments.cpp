#include <string>

#include "core/command.h"
#include "core/contract.h"

namespace zembrola {
namespace {

// The reader's description of a value found where a string was expected.
std::string describe(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer: return "integer `" + v.dump() + "`";
    case Json::value_t::number_unsigned: return "integer `" + v.dump() + "`";
    case Json::value_t::number_float: return "floating point `" + v.dump() + "`";
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    case Json::value_t::string: return "string " + v.dump();
    default: return "value";
  }
}

[[noreturn]] void fault(std::string_view command, std::string_view key, const std::string& reason) {
  throw ArgumentFault(rejectionText("invalidArgs", {{"key", key}, {"name", command}, {"reason", reason}}));
}

const Json& member(std::string_view command, const CommandBody& body, std::string_view key) {
  if (body.isBytes()) {
    fault(command, key,
          "command " + std::string(command) + " expected a value for key " + std::string(key) +
              " but the IPC call used a bytes payload");
  }
  const Json& args = *body.json();
  if (args.is_object()) {
    auto it = args.find(std::string(key));
    if (it != args.end()) return *it;
  }
  fault(command, key, rejectionText("missingKey", {{"name", command}, {"key", key}}));
}

}  // namespace

std::string ArgumentReader::text(std::string_view key) const {
  const Json& v = member(command_, body_, key);
  if (!v.is_string()) fault(command_, key, "invalid type: " + describe(v) + ", expected a string");
  return v.get<std::string>();
}

Json ArgumentReader::value(std::string_view key) const { return member(command_, body_, key); }

}  // namespace zembrola
