#include "lib/bridge.h"

#include <QMetaObject>
#include <QUrl>
#include <QWebEnginePage>
#include <atomic>

#include "core/base64.h"
#include "core/contract.h"
#include "core/json_reader.h"
#include "core/shell_texts.h"

namespace zembrola {
namespace {

// Delivers the first reply of one call; a call dropped unanswered gets a failure, so no page
// promise waits forever.
class BridgeResponder final : public Responder {
 public:
  BridgeResponder(QPointer<Bridge> bridge, Json id) : bridge_(std::move(bridge)), id_(std::move(id)) {}
  ~BridgeResponder() override {
    if (!done_.load()) respond("", CommandReply::failure("the call ended without an answer"));
  }
  void respond(std::string_view, CommandReply reply) override {
    if (done_.exchange(true)) return;
    if (reply.ok) {
      // The value is compact JSON text already; it goes in as it is rather than being read and
      // written again (a page of stored bets runs to megabytes).
      send("{\"id\":" + compact(id_) + ",\"ok\":true,\"value\":" + (reply.json.empty() ? "null" : reply.json) + "}");
    } else {
      send(compact(Json{{"id", id_}, {"ok", false}, {"error", reply.error}}));
    }
  }

 private:
  // Replacement of invalid UTF-8 keeps one bad byte from losing the whole reply.
  static std::string compact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }
  void send(const std::string& text) {
    if (Bridge* b = bridge_.data()) b->deliverFromAnyThread(QString::fromStdString(text));
  }
  QPointer<Bridge> bridge_;
  Json id_;
  std::atomic<bool> done_{false};
};

class BridgeChannels final : public ChannelSender {
 public:
  explicit BridgeChannels(QPointer<Bridge> bridge) : bridge_(std::move(bridge)) {}
  void send(std::uint32_t channel, std::uint64_t index, const Json& message) override {
    Json m = {{"channel", channel}, {"index", index}, {"message", message}};
    post(m);
  }
  void end(std::uint32_t channel, std::uint64_t index) override {
    Json m = {{"channel", channel}, {"index", index}, {"end", true}};
    post(m);
  }

 private:
  void post(const Json& m) {
    if (Bridge* b = bridge_.data())
      b->deliverFromAnyThread(QString::fromStdString(m.dump(-1, ' ', false, Json::error_handler_t::replace)));
  }
  QPointer<Bridge> bridge_;
};

}  // namespace

bool isAppOrigin(const QUrl& url) {
  return url.scheme() == QString::fromStdString(contractOriginScheme()) &&
         url.host() == QString::fromStdString(contractOriginHost()) && url.port() == -1 &&
         url.userInfo().isEmpty();
}

Bridge::Bridge(BridgeRouting routing, QWebEnginePage* page, QObject* parent)
    : QObject(parent), routing_(std::move(routing)), page_(page) {}

bool Bridge::callerIsOurPage() const {
  // The transport lives in the main frame of this window's page only (sub-frames of other
  // origins are never loaded), so the page's current address decides.
  return page_ && isAppOrigin(page_->url()) && routing_.window && routing_.window->label() == "main";
}

void Bridge::deliverFromAnyThread(QString text) {
  QMetaObject::invokeMethod(this, [this, text = std::move(text)]() { emit deliver(text); }, Qt::QueuedConnection);
}

void Bridge::sendEvent(const std::string& name) {
  emit deliver(QString::fromStdString(Json{{"event", name}, {"payload", nullptr}}.dump()));
}

void Bridge::post(const QString& text) {
  const std::string raw = text.toStdString();
  auto read = readJson(raw);
  if (!read) {
    // Answered when its id can still be found, so the page's promise does not wait for ever.
    if (auto id = recoverTopLevelMember(raw, "id"))
      BridgeResponder(QPointer<Bridge>(this), *id).respond("", CommandReply::failure(texts::kRequestUnreadable + read.error()));
    return;
  }
  Json& request = *read;
  if (!request.is_object() || !request.contains("id")) return;  // cannot be answered
  auto responder = std::make_shared<BridgeResponder>(QPointer<Bridge>(this), request["id"]);

  if (!callerIsOurPage()) {
    // Not our page (navigated away, or another window): nothing runs.
    auto cmd = request.find("cmd");
    const std::string name = cmd != request.end() && cmd->is_string() ? cmd->get<std::string>() : std::string();
    responder->respond(name, CommandReply::failure(notAllowedText(name)));
    return;
  }
  auto cmd = request.find("cmd");
  if (cmd == request.end() || !cmd->is_string()) {
    responder->respond("", CommandReply::failure(notFoundText("")));
    return;
  }

  CommandRequest call;
  call.name = cmd->get<std::string>();
  if (auto bytes = request.find("bytes"); bytes != request.end() && bytes->is_string()) {
    auto decoded = base64::decodeStrict(bytes->get<std::string>());
    if (!decoded) {
      responder->respond(call.name, CommandReply::failure("the byte body is not valid base64"));
      return;
    }
    call.body = CommandBody::fromBytes(Bytes(decoded->begin(), decoded->end()));
  } else if (auto args = request.find("args"); args != request.end()) {
    call.body = CommandBody::fromJson(*args);
  } else {
    call.body = CommandBody::fromJson(Json::object());
  }
  if (auto headers = request.find("headers"); headers != request.end() && headers->is_object())
    call.headers = *headers;
  call.app = routing_.app;
  call.window = routing_.window;
  call.responder = responder;
  call.channels = std::make_shared<BridgeChannels>(QPointer<Bridge>(this));

  const std::string prefix = contractPluginPrefix();
  if (call.name.rfind(prefix, 0) == 0) {
    CallOrigin origin{routing_.window->label(), routing_.window->label(), true};
    handleServiceCall(*routing_.access, *routing_.services, *routing_.runtime, std::move(call), origin);
    return;
  }
  const std::string name = call.name;
  if (!invoke_handler(*routing_.commands, *routing_.runtime, std::move(call))) {
    responder->respond(name, CommandReply::failure(notFoundText(name)));
  }
}

}  // namespace zembrola
