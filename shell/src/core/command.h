#pragma once
// One call of the page: its body, its single reply and the reader of its arguments.
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/json.h"

namespace zembrola {

class AppHandle;
class WindowHandle;

using Bytes = std::vector<std::uint8_t>;

// The body of a call: normally a JSON value (an object of named arguments), or raw bytes.
struct CommandBody {
  std::variant<Json, Bytes> value = Json::object();

  static CommandBody fromJson(Json json) { return CommandBody{std::move(json)}; }
  static CommandBody fromBytes(Bytes bytes) { return CommandBody{std::move(bytes)}; }
  bool isBytes() const { return std::holds_alternative<Bytes>(value); }
  const Json* json() const { return std::get_if<Json>(&value); }
  const Bytes* bytes() const { return std::get_if<Bytes>(&value); }
};

// The one answer to a call: the value as compact JSON text, or a failure text.
struct CommandReply {
  bool ok = false;
  std::string json;   // success: the value's compact JSON text ("null" when none)
  std::string error;  // failure: the plain text the page's call is rejected with

  static CommandReply success(const Json& value) { return {true, value.dump(), {}}; }
  static CommandReply failure(std::string text) { return {false, {}, std::move(text)}; }
};

// The channel back to the page's waiting call. Implementations deliver the first reply only.
class Responder {
 public:
  virtual ~Responder() = default;
  virtual void respond(std::string_view command, CommandReply reply) = 0;
};

// Messages of a progress channel that the page registered ("__CHANNEL__:<id>" as an argument).
class ChannelSender {
 public:
  virtual ~ChannelSender() = default;
  virtual void send(std::uint32_t channel, std::uint64_t index, const Json& message) = 0;
  virtual void end(std::uint32_t channel, std::uint64_t index) = 0;
};

// What the bridge hands the dispatcher for one call.
struct CommandRequest {
  std::string name;
  CommandBody body;
  Json headers = Json::object();  // extra request headers (the file write's path and options)
  std::shared_ptr<AppHandle> app;
  std::shared_ptr<WindowHandle> window;
  std::shared_ptr<Responder> responder;
  std::shared_ptr<ChannelSender> channels;
};

// An argument that cannot be read; `what()` is the full rejection text the page receives.
class ArgumentFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a call's arguments by key, with the command's name attached to every fault.
class ArgumentReader {
 public:
  ArgumentReader(std::string_view command, const CommandBody& body) : command_(command), body_(body) {}

  // A JSON string member; throws ArgumentFault (missing key, bytes body, other type).
  std::string text(std::string_view key) const;
  // Any JSON member, null included; throws ArgumentFault (missing key, bytes body).
  Json value(std::string_view key) const;
  // A JSON number member (JSON has no infinities or NaN, so it is finite).
  double number(std::string_view key) const;
  // A whole-number member from `min` to `max`.
  std::int64_t integer(std::string_view key, std::int64_t min, std::int64_t max) const;
  // Refuses a call that carries a member other than `keys` (for commands whose arguments are exact).
  void onlyKeys(std::initializer_list<std::string_view> keys) const;
  // Refuses the call for `key` with this reason.
  [[noreturn]] void reject(std::string_view key, const std::string& reason) const;

  std::string_view command() const { return command_; }
  const CommandBody& body() const { return body_; }

 private:
  std::string command_;
  const CommandBody& body_;
};

// The reader's description of a value in a fault ("integer `5`", "string \"x\"", "sequence").
std::string describeJson(const Json& value);

// The value of a JSON number when it is a whole number that fits, else nothing.
std::optional<std::int64_t> wholeNumber(const Json& value);

// "unknown field `x`, expected one of `a`, `b`": a member that is not one of `keys`.
std::string unknownFieldReason(std::string_view field, std::initializer_list<std::string_view> keys);

// A command's own outcome before the frame turns it into the reply.
struct CommandResult {
  bool ok = true;
  Json value;         // success value (null when none)
  std::string error;  // failure text
  // A success value made as compact JSON text already (a large list of stored JSON texts), which
  // goes to the page as it is instead of `value`.
  std::optional<std::string> valueText;

  static CommandResult success(Json v = nullptr) { return {true, std::move(v), {}, {}}; }
  static CommandResult failure(std::string text) { return {false, nullptr, std::move(text), {}}; }
  // `compactJson` must be one valid JSON value.
  static CommandResult successText(std::string compactJson) { return {true, nullptr, {}, std::move(compactJson)}; }
};

// Everything a command's work may use; the handle and window come from the request, never the page.
struct CommandContext {
  const ArgumentReader& args;
  AppHandle& app;
  WindowHandle& window;
  const CommandRequest& request;
};

// A native command's body: read arguments (throwing ArgumentFault), do the work, return the outcome.
using CommandFn = std::function<CommandResult(CommandContext&)>;

}  // namespace zembrola
