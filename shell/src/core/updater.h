#pragma once
// The updater both update paths use (the page's updater calls and the install_update command):
// fetch the manifest over HTTPS, compare versions, download the package, verify its minisign
// signature before anything is written, then hand it to the installer.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/http.h"
#include "core/minisign.h"
#include "core/outcome.h"
#include "core/semver.h"

namespace zembrola::updater {

struct Settings {
  std::vector<std::string> endpoints;
  std::string pubkey;  // standard base64 of a minisign public-key file
  bool dangerousInsecureTransportProtocol = false;
};

// The manifest key of the running system: "<os>-<arch>".
[[nodiscard]] std::string currentTarget();

struct PendingUpdate {
  std::string version;         // offered, standard text form
  std::string currentVersion;  // running
  std::string url;             // package address
  std::string signature;       // base64 of the .minisig file
  std::optional<std::string> date;
  std::optional<std::string> body;
  nlohmann::json rawJson;
};

// Puts a verified package in place. The Linux installer replaces the running executable, starts the
// new one and ends the process; it returns only on failure.
class Installer {
 public:
  virtual ~Installer() = default;
  [[nodiscard]] virtual Status install(std::string_view package) = 0;
};

struct DownloadCallbacks {
  std::function<void(std::optional<std::uint64_t> total)> onStart;               // the head arrived
  std::function<void(std::uint64_t length, std::optional<std::uint64_t> total)> onChunk;
  std::function<void()> onFinish;  // the whole package arrived; verification follows
};

class Updater {
 public:
  // Fails when the settings give no endpoint, an endpoint is not HTTPS, or the key is missing or
  // malformed: without a key nothing could ever be verified.
  [[nodiscard]] static Outcome<std::shared_ptr<Updater>> create(const Settings& settings, SemVer current,
                                                                std::shared_ptr<http::Client> client,
                                                                std::shared_ptr<Installer> installer,
                                                                std::string target = currentTarget());

  // A pending update, nothing when the feed offers nothing newer, or a failure.
  [[nodiscard]] Outcome<std::optional<PendingUpdate>> check();

  [[nodiscard]] Status downloadAndInstall(const PendingUpdate& update, const DownloadCallbacks& callbacks);

 private:
  Updater() = default;
  [[nodiscard]] Outcome<std::optional<PendingUpdate>> readManifest(const std::string& endpoint, std::string& why);

  std::vector<std::string> m_endpoints;
  minisign::PublicKey m_key;
  bool m_insecure = false;
  SemVer m_current;
  std::shared_ptr<http::Client> m_client;
  std::shared_ptr<Installer> m_installer;
  std::string m_target;
};

// One update at a time across both paths: holding a ticket means this caller may download and
// install; a second caller gets nothing and fails with kBusyText.
class UpdateTicket {
 public:
  [[nodiscard]] static std::optional<UpdateTicket> take();
  UpdateTicket(UpdateTicket&& other) noexcept : m_held(other.m_held) { other.m_held = false; }
  UpdateTicket(const UpdateTicket&) = delete;
  UpdateTicket& operator=(const UpdateTicket&) = delete;
  ~UpdateTicket();

 private:
  UpdateTicket() : m_held(true) {}
  bool m_held;
};
inline constexpr const char* kBusyText = "an update is already in progress";

inline constexpr const char* kFetchFailedText = "Could not fetch a valid release JSON from the remote";

}  // namespace zembrola::updater
