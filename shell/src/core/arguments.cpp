/*
 * Reads typed command arguments out of a request body and turns every mismatch into an
 * ArgumentFault carrying an invalidArgs rejection text. Each reader finds its key through member
 * and checks the JSON type; integers are also range-checked through wholeNumber. describeJson and
 * unknownFieldReason supply the wording of the reasons.
 */
#include <cmath>
#include <limits>
#include <string>

#include "core/command.h"
#include "core/contract.h"

namespace zembrola {

// Describes a value for error texts; a string is shown through dump, so its quotes appear in the
// message.
std::string describeJson(const Json& v) {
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

namespace {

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
  // A body that is JSON but not an object, such as an array or null, is treated as lacking every
  // key.
  if (args.is_object()) {
    auto it = args.find(std::string(key));
    if (it != args.end()) return *it;
  }
  fault(command, key, rejectionText("missingKey", {{"name", command}, {"key", key}}));
}

}  // namespace

std::string ArgumentReader::text(std::string_view key) const {
  const Json& v = member(command_, body_, key);
  if (!v.is_string()) fault(command_, key, "invalid type: " + describeJson(v) + ", expected a string");
  return v.get<std::string>();
}

Json ArgumentReader::value(std::string_view key) const { return member(command_, body_, key); }

double ArgumentReader::number(std::string_view key) const {
  const Json& v = member(command_, body_, key);
  if (!v.is_number()) fault(command_, key, "invalid type: " + describeJson(v) + ", expected a number");
  // Any number comes back as a double, so integers beyond 2^53 lose precision.
  return v.get<double>();
}

std::int64_t ArgumentReader::integer(std::string_view key, std::int64_t min, std::int64_t max) const {
  const Json& v = member(command_, body_, key);
  if (!v.is_number()) fault(command_, key, "invalid type: " + describeJson(v) + ", expected an integer");
  // A fractional value such as 1.5 makes wholeNumber return nothing and is reported as out of
  // range, not as a wrong type. With min 0 and max 100, the value 150 gives "expected an integer
  // from 0 to 100".
  const auto whole = wholeNumber(v);
  if (!whole || *whole < min || *whole > max) {
    const std::string range = max == std::numeric_limits<std::int64_t>::max()
                                  ? "of at least " + std::to_string(min)
                                  : "from " + std::to_string(min) + " to " + std::to_string(max);
    fault(command_, key, "invalid value: " + describeJson(v) + ", expected an integer " + range);
  }
  return *whole;
}

void ArgumentReader::onlyKeys(std::initializer_list<std::string_view> keys) const {
  const Json* args = body_.json();
  // Bytes bodies and non-object JSON are skipped here, and the key readers report them instead;
  // only the first unknown key is reported.
  if (!args || !args->is_object()) return;
  for (const auto& [name, value] : args->items()) {
    bool known = false;
    for (std::string_view k : keys) known = known || k == name;
    if (!known) fault(command_, name, unknownFieldReason(name, keys));
  }
}

void ArgumentReader::reject(std::string_view key, const std::string& reason) const { fault(command_, key, reason); }

std::optional<std::int64_t> wholeNumber(const Json& v) {
  if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<std::int64_t>();
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_float()) {
    // JSON.stringify writes large whole numbers in exponent form (1e+21), which reads as a double.
    const double d = v.get<double>();
    // The ±9.2e18 bound sits just inside the int64 range (about ±9.223e18), so the cast cannot
    // overflow; 1e+21 is rejected and 3.0 gives 3.
    if (!std::isfinite(d) || std::trunc(d) != d || d < -9.2e18 || d > 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

std::string unknownFieldReason(std::string_view field, std::initializer_list<std::string_view> keys) {
  std::string reason = "unknown field `";
  reason.append(field).append("`, ");
  if (keys.size() == 0) return reason.append("there are no fields");
  // One key reads "expected `a`", two read "expected `a` or `b`", and three or more read "expected
  // one of `a`, `b`, `c`".
  reason.append(keys.size() > 2 ? "expected one of " : "expected ");
  size_t i = 0;
  for (std::string_view k : keys) {
    if (i++ > 0) reason.append(keys.size() == 2 ? " or " : ", ");
    reason.append("`").append(k).append("`");
  }
  return reason;
}

}  // namespace zembrola
