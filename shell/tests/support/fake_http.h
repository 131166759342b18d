/*
 * Stands in for http::Client: get records every request, then looks up the request's URL in
 * responses and plays the stored FakeResponse through the caller's handlers. An unknown URL gives
 * a Request error, and a stored error is returned before any handler runs. onHead may refuse,
 * which turns the call into an Aborted error carrying its text. Otherwise each piece goes to
 * onChunk in order. Tests fill responses before calling and read requests afterwards.
 */
#pragma once
// An HTTP client that answers from a table, piece by piece, exactly as told.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/http.h"

namespace zembrola::testing {

struct FakeResponse {
  long status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::string> pieces;
  std::optional<http::Error> error;  // instead of any response
};

class FakeHttp final : public http::Client {
 public:
  std::map<std::string, FakeResponse> responses;
  std::vector<http::Request> requests;

  std::optional<http::Error> get(const http::Request& request, const http::Handlers& handlers) override {
    requests.push_back(request);
    const auto it = responses.find(request.url);
    if (it == responses.end())
      return http::Error{http::ErrorKind::Request,
                         "error sending request for url (" + request.url + "): Could not connect to server"};
    const FakeResponse& r = it->second;
    if (r.error) return r.error;
    http::ResponseHead head{r.status, r.headers};
    if (handlers.onHead) {
      if (auto refusal = handlers.onHead(head)) return http::Error{http::ErrorKind::Aborted, *refusal};
    }
    for (const auto& piece : r.pieces)
      if (handlers.onChunk) handlers.onChunk(piece);
    return std::nullopt;
  }
};

// A single piece holding the whole body, with no headers.
inline FakeResponse json(const std::string& body, long status = 200) { return FakeResponse{status, {}, {body}, {}}; }

}  // namespace zembrola::testing
