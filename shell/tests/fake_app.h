#pragma once
// Test doubles for the application handle and a responder that records what it got.
#include <map>
#include <mutex>
#include <vector>

#include "core/app_handle.h"
#include "core/command.h"
#include "core/file_scope.h"

namespace zembrola::testing {

// Appends each reply in call order and ignores the first argument, so tests inspect `replies`
// directly.
struct RecordingResponder final : Responder {
  std::vector<CommandReply> replies;
  void respond(std::string_view, CommandReply reply) override { replies.push_back(std::move(reply)); }
};

// saveFile records the request and returns `answer`, which stays empty unless a test sets it.
// message and confirm record their text, then call `done` at once; confirm passes `confirmAnswer`.
struct FakeDialogs final : DialogService {
  std::optional<std::string> answer;
  std::vector<SaveDialogRequest> saveRequests;
  std::vector<std::string> messages;
  bool confirmAnswer = true;
  std::optional<std::string> saveFile(const SaveDialogRequest& r) override {
    saveRequests.push_back(r);
    return answer;
  }
  void message(const std::string& text, std::function<void()> done) override {
    messages.push_back(text);
    done();
  }
  void confirm(const std::string& text, std::function<void(bool)> done) override {
    messages.push_back(text);
    done(confirmAnswer);
  }
};

// Records every target and returns `failure` unchanged; it is empty unless a test sets it.
struct FakeOpener final : OpenerService {
  std::vector<std::string> opened;
  std::optional<std::string> failure;
  std::optional<std::string> open(const std::string& t) override {
    opened.push_back(t);
    return failure;
  }
};

struct FakeClipboard final : ClipboardService {
  std::optional<std::string> text;
  std::optional<std::string> readText() override { return text; }
  // A write replaces the stored text, and the next readText returns it.
  void writeText(const std::string& t) override { text = t; }
};

struct FakeWindow final : WindowHandle {
  std::string label() const override { return "main"; }
};

// Its services are the fakes held as members, so a test can reach into `dialogsFake` and the
// others after a command runs. The name and version in `meta` are the values the dispatcher tests
// expect from get_app_name and get_app_version.
struct FakeApp final : AppHandle {
  AppMetadata meta{"Zembrola", "3.1.5", "Zembrola - 专业的彩票投注风险分析与盈亏计算工具", "Zembrola", "zembrola"};
  UpdaterSettings updater;
  FakeDialogs dialogsFake;
  FakeOpener openerFake;
  FakeClipboard clipboardFake;
  GrantedPaths scope;
  const AppMetadata& metadata() const override { return meta; }
  const UpdaterSettings& updaterSettings() const override { return updater; }
  DialogService& dialogs() override { return dialogsFake; }
  OpenerService& opener() override { return openerFake; }
  ClipboardService& clipboard() override { return clipboardFake; }
  FileScope& fileScope() override { return scope; }
  // Only the label "main" yields a window, a new one on each call; any other label gives null.
  std::shared_ptr<WindowHandle> window(const std::string& label) override {
    return label == "main" ? std::make_shared<FakeWindow>() : nullptr;
  }
  // Throws instead of ending the process, so a test can catch the attempt.
  [[noreturn]] void exitProcess(int) override { throw std::logic_error("exitProcess"); }
  [[noreturn]] void restart() override { throw std::logic_error("restart"); }
};

// A request of `name` with a JSON body, answered into `responder`.
inline CommandRequest makeRequest(const std::string& name, CommandBody body, std::shared_ptr<FakeApp> app,
                                  std::shared_ptr<RecordingResponder> responder) {
  CommandRequest r;
  r.name = name;
  r.body = std::move(body);
  r.app = std::move(app);
  // Every request gets its own window labelled "main", whatever the app would return.
  r.window = std::make_shared<FakeWindow>();
  r.responder = std::move(responder);
  return r;
}

}  // namespace zembrola::testing
