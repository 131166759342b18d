#pragma once
// One HTTP GET with the whole body handed over piece by piece. The download command and the
// updater use it; tests replace `Client` with a fake, or run the curl client against local servers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/proxy.h"

namespace zembrola::http {

struct Request {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // added to "accept: */*" (or replacing it)
};

struct ResponseHead {
  long status = 0;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case, values trimmed
  [[nodiscard]] std::optional<std::string> header(std::string_view lowerName) const;
};

enum class ErrorKind {
  Builder,   // the address cannot be requested
  Request,   // no response head: name resolution, connection, proxy, TLS, protocol, time-out
  Redirect,  // too many redirects, or a redirect to an address that cannot be followed
  Body,      // the body broke off, stalled or grew too large after the head had arrived
  Aborted,   // a handler refused the response; the text is the handler's
};

struct Error {
  ErrorKind kind;
  std::string text;  // "<kind phrase> for url (<address>): <cause>", or the handler's text
};

struct Handlers {
  // Called once with the final response's head; a returned text aborts the transfer with it.
  std::function<std::optional<std::string>(const ResponseHead&)> onHead;
  // Called for every piece of the body in order of arrival.
  std::function<void(std::string_view)> onChunk;
};

class Client {
 public:
  virtual ~Client() = default;
  // Nothing on success (the whole body went to onChunk), else the failure.
  [[nodiscard]] virtual std::optional<Error> get(const Request& request, const Handlers& handlers) = 0;
};

struct Options {
  long connectTimeoutSeconds = 30;
  long stallSeconds = 60;                         // fail when no byte arrives for this long
  // The response head must be complete this long after the request was sent: a server that
  // trickles header lines never stalls, but must not hold the call for ever either.
  long headSeconds = 60;
  // Once the body has begun, every window of this many seconds must bring at least this many
  // bytes: a server that trickles a byte now and then never stalls, but must not hold the call
  // (and the one update at a time) for ever.
  long rateWindowSeconds = 60;
  std::uint64_t minBytesPerWindow = 256 << 10;    // 256 KiB a minute, about 4 KiB/s
  std::uint64_t maxBodyBytes = 512ull << 20;      // 512 MiB
  int redirectRecordLimit = 10;                   // the tenth redirect answer fails
  bool httpsOnly = false;                         // refuse http addresses, redirects included
  std::optional<std::string> caFile;              // trust roots; the system store when absent
  const proxy::ProxyTable* proxies = nullptr;     // the process table when null
  proxy::EnvReader env;                           // for NO_PROXY; the process environment when empty
};

[[nodiscard]] std::unique_ptr<Client> makeCurlClient(Options options);

// A Content-Length value as an announced total: visible ASCII that reads as an unsigned 64-bit
// decimal number with an optional leading "+"; nothing otherwise.
[[nodiscard]] std::optional<std::uint64_t> parseContentLength(std::string_view value);

// Convenience: the whole body in memory (the client already caps its size).
struct Response {
  ResponseHead head;
  std::string body;
};
[[nodiscard]] std::optional<Error> fetch(Client& client, const Request& request, Response& out);

}  // namespace zembrola::http
