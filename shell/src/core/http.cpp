/*
 * An HTTP GET client on libcurl that follows redirects itself, one transfer per hop, so each new
 * address is checked for scheme and host before it is requested. A Hop holds one transfer's state
 * and is shared by the header, body, request-ready and progress callbacks through their user
 * pointer; they set flags that perform() turns into an Error once curl returns. Limits are a
 * maximum body size, a stall time, a deadline for the head and a minimum byte rate per window.
 * fetch() gathers the head and body into a Response.
 */
#include "core/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>

namespace zembrola::http {
namespace {

// Bytes are passed to tolower as unsigned char, as passing a negative char to it is undefined.
std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Leading space and tab are stripped; CR and LF are stripped too at the end, because header lines
// arrive with their line ending.
std::string_view trimOws(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// curl_global_init is not thread-safe, so clients made on several threads share one call.
void curlGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool hasScheme(std::string_view url) {
  if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (std::size_t i = 1; i < url.size(); ++i) {
    const char c = url[i];
    if (c == ':') return true;
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

// A parsed absolute address.
class Url {
 public:
  Url() : m_handle(curl_url()) {}
  // The handle is duplicated so each Url owns and frees its own; assignment is deleted rather than
  // sharing one.
  Url(const Url& other) : m_handle(curl_url_dup(other.m_handle)) {}
  Url& operator=(const Url&) = delete;
  ~Url() { curl_url_cleanup(m_handle); }

  // Sets an absolute address, or resolves a reference against the current one.
  CURLUcode set(const std::string& text) {
    // CURLU_NON_SUPPORT_SCHEME makes the parser accept schemes curl does not handle, leaving the
    // scheme decision to allowed().
    return curl_url_set(m_handle, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME);
  }
  [[nodiscard]] std::string part(CURLUPart which) const {
    char* out = nullptr;
    // A part that is absent or cannot be read comes back empty, so an address without a host gives
    // "" from host().
    if (curl_url_get(m_handle, which, &out, 0) != CURLUE_OK || !out) return {};
    std::string text(out);
    curl_free(out);
    return text;
  }
  [[nodiscard]] std::string text() const { return part(CURLUPART_URL); }
  [[nodiscard]] std::string scheme() const { return lower(part(CURLUPART_SCHEME)); }
  [[nodiscard]] std::string host() const { return part(CURLUPART_HOST); }
  // The address as a referer: no user name, password or fragment.
  [[nodiscard]] std::string refererText() const {
    // The parts are cleared on a copy so this address keeps its user name, password and fragment.
    Url copy(*this);
    curl_url_set(copy.m_handle, CURLUPART_USER, nullptr, 0);
    curl_url_set(copy.m_handle, CURLUPART_PASSWORD, nullptr, 0);
    curl_url_set(copy.m_handle, CURLUPART_FRAGMENT, nullptr, 0);
    return copy.text();
  }

 private:
  CURLU* m_handle;
};

// described("builder error", "", "bad") gives "builder error: bad"; with an address it gives
// "builder error for url (u): bad".
std::string described(std::string_view phrase, const std::string& url, const std::string& cause) {
  std::string text(phrase);
  if (!url.empty()) text += " for url (" + url + ")";
  if (!cause.empty()) text += ": " + cause;
  return text;
}

// Only these answers are followed; 300 and 304 are treated as final.
bool isRedirectStatus(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One Hop per request in a redirect chain, made fresh in get() so nothing carries over between
// hops.
struct Hop {
  const Handlers* handlers = nullptr;
  std::uint64_t maxBody = 0;
  bool following = true;  // a redirect answer's body is dropped, not handed on
  ResponseHead head;
  bool headDone = false;
  bool isRedirect = false;
  std::uint64_t received = 0;
  std::optional<Error> abort;
  std::string url;
  // A transfer stalls when no byte arrives for this long; a slow one that keeps sending does not.
  std::chrono::steady_clock::duration stallAfter{};
  std::chrono::steady_clock::time_point lastByte = std::chrono::steady_clock::now();
  bool stalled = false;
  // The head's deadline, counted from the moment the request goes out on the connection.
  std::chrono::steady_clock::duration headWithin{};
  std::optional<std::chrono::steady_clock::time_point> requestSent;
  bool headTooSlow = false;
  // The body's rate: the bytes of the current window, which starts with the head.
  std::chrono::steady_clock::duration rateWindow{};
  std::uint64_t minWindowBytes = 0;
  std::chrono::steady_clock::time_point windowStart;
  std::uint64_t windowBytes = 0;
  bool tooSlow = false;
};

// A nonzero return makes curl abort the transfer; the flag set just before tells perform() which
// limit struck. With a 10-second window and 1000 bytes as minimum, a window that brings 800 bytes
// sets tooSlow, while one that brings 1200 starts a new window at zero.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* hop = static_cast<Hop*>(user);
  const auto now = std::chrono::steady_clock::now();
  if (now - hop->lastByte >= hop->stallAfter) {
    hop->stalled = true;
    return 1;
  }
  // The head's deadline is checked only once the request has gone out, so connecting is not
  // counted here.
  if (!hop->headDone && hop->requestSent && now - *hop->requestSent >= hop->headWithin) {
    hop->headTooSlow = true;
    return 1;
  }
  if (hop->headDone && now - hop->windowStart >= hop->rateWindow) {
    if (hop->windowBytes < hop->minWindowBytes) {
      hop->tooSlow = true;
      return 1;
    }
    hop->windowStart = now;
    hop->windowBytes = 0;
  }
  return 0;
}

// curl calls this when the connection is ready and the request is about to be sent.
int onRequestReady(void* user, char*, char*, int, int) {
  static_cast<Hop*>(user)->requestSent = std::chrono::steady_clock::now();
  return CURL_PREREQFUNC_OK;
}

size_t onHeaderLine(char* data, size_t size, size_t count, void* user) {
  auto* hop = static_cast<Hop*>(user);
  const size_t n = size * count;
  hop->lastByte = std::chrono::steady_clock::now();
  std::string_view line(data, n);
  // A status line starts a new head, so an interim 1xx answer's headers are dropped when the real
  // head begins. "HTTP/1.1 404 Not Found" gives 404 from the three characters after the first
  // space.
  if (line.rfind("HTTP/", 0) == 0) {
    hop->head = ResponseHead{};
    const std::size_t space = line.find(' ');
    if (space != std::string_view::npos) hop->head.status = std::strtol(std::string(line.substr(space + 1, 3)).c_str(), nullptr, 10);
    return n;
  }
  const std::string_view trimmed = trimOws(line);
  if (trimmed.empty()) {
    if (hop->head.status >= 100 && hop->head.status < 200) return n;  // interim answer; the real head follows
    // A redirect status without a Location header is treated as a final answer whose body is
    // handed on.
    hop->isRedirect = isRedirectStatus(hop->head.status) && hop->head.header("location").has_value();
    hop->headDone = true;
    hop->windowStart = std::chrono::steady_clock::now();
    if (hop->isRedirect) return n;
    if (const auto length = hop->head.header("content-length")) {
      const auto total = parseContentLength(*length);
      // A declared length over the limit is refused before any body byte arrives; returning 0
      // instead of n makes curl stop the transfer.
      if (total && *total > hop->maxBody) {
        hop->abort = Error{ErrorKind::Body, described("request or response body error", hop->url,
                                                      "the response body is larger than " +
                                                          std::to_string(hop->maxBody) + " bytes")};
        return 0;
      }
    }
    if (hop->handlers->onHead) {
      // The caller may refuse the head; its text becomes the error's message.
      if (auto refusal = hop->handlers->onHead(hop->head)) {
        hop->abort = Error{ErrorKind::Aborted, *refusal};
        return 0;
      }
    }
    return n;
  }
  const std::size_t colon = trimmed.find(':');
  // Names are lowercased and values trimmed; a line without a colon is ignored, and a repeated
  // header is kept as another entry in arrival order.
  if (colon != std::string_view::npos)
    hop->head.headers.emplace_back(lower(trimOws(trimmed.substr(0, colon))), std::string(trimOws(trimmed.substr(colon + 1))));
  return n;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* hop = static_cast<Hop*>(user);
  const size_t n = size * count;
  hop->lastByte = std::chrono::steady_clock::now();
  // A redirect answer's body still counts for the stall and rate checks but is neither limited nor
  // handed on.
  hop->windowBytes += n;
  if (hop->isRedirect) return n;
  hop->received += n;
  // Chunks already handed on stay with the caller: with a 100-byte limit, chunks of 60 and 50
  // bytes pass the first and abort on the second, at 110.
  if (hop->received > hop->maxBody) {
    hop->abort = Error{ErrorKind::Body, described("request or response body error", hop->url,
                                                  "the response body is larger than " + std::to_string(hop->maxBody) +
                                                      " bytes")};
    return 0;
  }
  if (hop->handlers->onChunk) hop->handlers->onChunk(std::string_view(data, n));
  return n;
}

class CurlClient final : public Client {
 public:
  explicit CurlClient(Options options) : m_options(std::move(options)) {
    curlGlobalInit();
    if (!m_options.env) m_options.env = proxy::processEnvironment();
  }

  std::optional<Error> get(const Request& request, const Handlers& handlers) override {
    // A relative reference is refused before parsing, since there is no base address to resolve it
    // against.
    if (!hasScheme(request.url)) return Error{ErrorKind::Builder, "builder error: relative URL without a base"};
    Url url;
    const CURLUcode parsed = url.set(request.url);
    // Another scheme is refused as such even when its address has no host ("mailto:", "data:"),
    // which the parser would otherwise turn into a complaint about slashes.
    const std::string scheme = lower(request.url.substr(0, request.url.find(':')));
    if (parsed != CURLUE_OK && scheme != "http" && scheme != "https")
      return Error{ErrorKind::Builder, described("builder error", scheme + request.url.substr(scheme.size()),
                                                 "URL scheme is not allowed")};
    if (parsed != CURLUE_OK) return Error{ErrorKind::Builder, described("builder error", "", curl_url_strerror(parsed))};
    // This catches addresses that parse but are not plain http or https with a host, such as an
    // ftp address.
    if (!allowed(url)) return Error{ErrorKind::Builder, described("builder error", url.text(), "URL scheme is not allowed")};

    int redirectAnswers = 0;
    std::optional<std::string> referer;
    while (true) {
      Hop hop;
      hop.handlers = &handlers;
      hop.maxBody = m_options.maxBodyBytes;
      hop.url = url.text();
      if (auto failure = perform(request, url, referer, hop)) return failure;
      if (!hop.isRedirect) return std::nullopt;

      // The count includes this answer, so with a limit of 10 the tenth redirect answer is an
      // error and at most nine are followed.
      if (++redirectAnswers >= m_options.redirectRecordLimit)
        return Error{ErrorKind::Redirect, described("error following redirect", hop.url, "too many redirects")};
      Url next(url);
      // The Location header is present, since isRedirect requires it; a relative value is resolved
      // against the current address.
      if (const CURLUcode rc = next.set(*hop.head.header("location")); rc != CURLUE_OK)
        return Error{ErrorKind::Redirect, described("error following redirect", hop.url, curl_url_strerror(rc))};
      if (!allowed(next))
        return Error{ErrorKind::Redirect, described("error following redirect", next.text(), "URL scheme is not allowed")};
      // No referer when leaving https for http, so a secure address does not leak to plain text.
      if (url.scheme() == "https" && next.scheme() == "http") referer.reset();
      else referer = url.refererText();
      // The resolved text is absolute, so setting it replaces the whole address.
      url.set(next.text());
    }
  }

 private:
  bool allowed(const Url& url) const {
    const std::string scheme = url.scheme();
    if (m_options.httpsOnly && scheme != "https") return false;
    // An address without a host is refused even with an allowed scheme.
    return (scheme == "http" || scheme == "https") && !url.host().empty();
  }

  std::optional<Error> perform(const Request& request, const Url& url, const std::optional<std::string>& referer,
                               Hop& hop) {
    // A new easy handle per hop, cleaned up before returning, so no connection or setting carries
    // over between hops.
    CURL* curl = curl_easy_init();
    if (!curl) return Error{ErrorKind::Builder, "builder error: the HTTP client could not be created"};
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    bool hasAccept = false;
    for (const auto& [name, value] : request.headers) {
      if (lower(name) == "accept") hasAccept = true;
      headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    if (!hasAccept) headers = curl_slist_append(headers, "accept: */*");
    if (referer) headers = curl_slist_append(headers, ("referer: " + *referer).c_str());

    const std::string address = url.text();
    const std::string scheme = url.scheme();
    const proxy::ProxyTable& table = m_options.proxies ? *m_options.proxies : proxy::processTable();
    std::string host = url.host();
    // The proxy is chosen from the scheme and host of this hop, so a redirect to another host may
    // use another proxy.
    const auto proxyAddress = proxy::proxyFor(table, scheme, host, m_options.env);

    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Redirects are followed by get() so each new address passes allowed() first.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its timeouts, which matters when transfers run on several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // HTTP/2 is tried over TLS only; plain http stays on HTTP/1.1.
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_2TLS);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, m_options.connectTimeoutSeconds);
    hop.stallAfter = std::chrono::seconds(m_options.stallSeconds);
    hop.headWithin = std::chrono::seconds(m_options.headSeconds);
    hop.rateWindow = std::chrono::seconds(m_options.rateWindowSeconds);
    hop.minWindowBytes = m_options.minBytesPerWindow;
    // The stall clock starts when this hop's transfer starts, not when the Hop was made.
    hop.lastByte = std::chrono::steady_clock::now();
    // Without this curl never calls the progress function, and the stall, head and rate limits
    // would not apply.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &hop);
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, onRequestReady);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, &hop);
    // Proxies come from our own table only; curl must not read the environment itself.
    curl_easy_setopt(curl, CURLOPT_PROXY, proxyAddress ? proxyAddress->c_str() : "");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
    // The proxy's answer to CONNECT is kept out of onHeaderLine, so it is not taken for the
    // server's head.
    curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (m_options.caFile) curl_easy_setopt(curl, CURLOPT_CAINFO, m_options.caFile->c_str());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &hop);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &hop);

    const CURLcode rc = curl_easy_perform(curl);
    // The easy handle goes first because it still refers to the header list.
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    // An abort from a callback also makes curl fail, so the callback's own error wins over curl's.
    if (hop.abort) return hop.abort;
    if (rc == CURLE_OK) {
      // A transfer that finished without a complete head is still an error.
      if (!hop.headDone) return Error{ErrorKind::Request, described("error sending request", address, "no response")};
      return std::nullopt;
    }
    std::string cause = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
    // The flag set by onProgress names the exact limit instead of curl's generic "aborted by
    // callback".
    if (hop.stalled) cause = "timeout: no data arrived for " + std::to_string(m_options.stallSeconds) + " seconds";
    else if (hop.headTooSlow)
      cause = "timeout: the response head was not complete " + std::to_string(m_options.headSeconds) +
              " seconds after the request";
    else if (hop.tooSlow)
      cause = "timeout: fewer than " + std::to_string(m_options.minBytesPerWindow) + " bytes arrived in " +
              std::to_string(m_options.rateWindowSeconds) + " seconds";
    else if (rc == CURLE_OPERATION_TIMEDOUT) cause = "timeout: " + cause;
    // A failure once the final head is in counts as a body error; before it, or during a redirect
    // answer, as a request error.
    if (hop.headDone && !hop.isRedirect)
      return Error{ErrorKind::Body, described("request or response body error", address, cause)};
    return Error{ErrorKind::Request, described("error sending request", address, cause)};
  }

  Options m_options;
};

}  // namespace

// A linear search returning the first match; the name must be given in lowercase, as the stored
// names are.
std::optional<std::string> ResponseHead::header(std::string_view lowerName) const {
  for (const auto& [name, value] : headers)
    if (name == lowerName) return value;
  return std::nullopt;
}

std::unique_ptr<Client> makeCurlClient(Options options) { return std::make_unique<CurlClient>(std::move(options)); }

// Accepts only decimal digits after an optional '+': "+42" gives 42, while "", "4 2", "-1" and
// "0x10" give nothing.
std::optional<std::uint64_t> parseContentLength(std::string_view value) {
  for (char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && u != '\t') || u >= 0x7F) return std::nullopt;
  }
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  if (value.empty()) return std::nullopt;
  std::uint64_t total = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Refuses a value over UINT64_MAX: for "18446744073709551616" the total before the last digit
    // is 1844674407370955161, above (UINT64_MAX − 6) / 10 = 1844674407370955160, so nothing is
    // returned.
    if (total > (UINT64_MAX - digit) / 10) return std::nullopt;
    total = total * 10 + digit;
  }
  return total;
}

std::optional<Error> fetch(Client& client, const Request& request, Response& out) {
  Handlers handlers;
  // The head is copied and never refused, so fetch() fails only for transport, size, timing or
  // redirect reasons.
  handlers.onHead = [&out](const ResponseHead& head) -> std::optional<std::string> {
    out.head = head;
    return std::nullopt;
  };
  // Chunks are appended to whatever out.body holds when fetch() is called.
  handlers.onChunk = [&out](std::string_view piece) { out.body.append(piece); };
  return client.get(request, handlers);
}

}  // namespace zembrola::http
