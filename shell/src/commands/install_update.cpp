/*
 * Carries out install_update in order: get an updater from the provider, check, take the update
 * ticket, download and install while reporting progress lines, then restart. StdStreams sends each
 * line to stdout or stderr.
 */
#include "commands/install_update.h"

#include <cstdio>

namespace zembrola::commands {
namespace {
constexpr const char* kTag = "[install_update] ";
}

void StdStreams::out(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void StdStreams::err(const std::string& line) {
  std::fputs((line + "\n").c_str(), stderr);
  std::fflush(stderr);
}

std::optional<CommandResult> installUpdate(const UpdaterProvider& provider, LineSink& lines,
                                           const std::function<void()>& restart) {
  // Each failure is written as a tagged line on the error stream and is answered untagged, keeping
  // its prefix.
  auto fail = [&lines](const std::string& prefix, const std::string& text) {
    lines.err(kTag + prefix + text);
    return CommandResult::failure(prefix + text);
  };

  auto updater = provider();
  if (!updater) return fail("获取更新器失败: ", updater.error());

  auto found = updater.value()->check();
  if (!found) return fail("检查更新失败: ", found.error());
  // Having no update is a failure answer but writes no error line.
  if (!found.value()) return CommandResult::failure("没有可用的更新");
  const updater::PendingUpdate& update = *found.value();
  lines.out(std::string(kTag) + "发现更新: " + update.version);

  // One update at a time, whichever path started the other one.
  auto ticket = updater::UpdateTicket::take();
  if (!ticket) return fail("下载安装失败: ", updater::kBusyText);

  updater::DownloadCallbacks callbacks;
  // Each line tells the size of its own piece; nothing is summed.
  callbacks.onChunk = [&lines](std::uint64_t length, std::optional<std::uint64_t> total) {
    // An unknown total prints as 0. For example, a 4096-byte piece gives "4096/0".
    lines.out(std::string(kTag) + "下载进度: " + std::to_string(length) + "/" + std::to_string(total.value_or(0)));
  };
  callbacks.onFinish = [&lines] { lines.out(std::string(kTag) + "下载完成"); };
  if (auto done = updater.value()->downloadAndInstall(update, callbacks); !done)
    return fail("下载安装失败: ", done.error());

  lines.out(std::string(kTag) + "更新安装完成，准备重启应用");
  restart();
  // Reached only if restart returns; the caller then answers on its own.
  return std::nullopt;
}

}  // namespace zembrola::commands
