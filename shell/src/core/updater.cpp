/*
 * Checks a list of update endpoints for a manifest offering a version newer than the running one,
 * then downloads, verifies and installs the offered package. `create` validates the settings and
 * parses the public key once, so every later step can rely on them. `check` tries the endpoints in
 * order through `readManifest`, whose `why` argument tells a failure to reach an endpoint (try the
 * next one) from a fault in a usable manifest (stop at once). `downloadAndInstall` keeps the whole
 * package in memory and passes it to the installer only after the signature verifies. A
 * process-wide flag, taken and released through `UpdateTicket`, allows one update at a time.
 */
#include "core/updater.h"

#include <sys/utsname.h>

#include <utility>

#include "core/base64.h"
#include "core/json_reader.h"

namespace zembrola::updater {
namespace {

bool isHttps(std::string_view url) {
  return url.size() > 8 && (url.substr(0, 8) == "https://" || url.substr(0, 8) == "HTTPS://");
}

// Shared by every ticket in the process; it is true exactly while some ticket is held.
std::atomic<bool> g_updateRunning{false};

// A missing key and a value of another type are treated alike; for example {"version": 2} gives
// nothing.
std::optional<std::string> optionalText(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::string currentTarget() {
  struct utsname names{};
  std::string arch = "x86_64";
  // If uname fails the default stays, giving "linux-x86_64"; on an aarch64 machine the result is
  // "linux-aarch64".
  if (uname(&names) == 0) arch = names.machine;
  return "linux-" + arch;
}

Outcome<std::shared_ptr<Updater>> Updater::create(const Settings& settings, SemVer current,
                                                  std::shared_ptr<http::Client> client,
                                                  std::shared_ptr<Installer> installer, std::string target) {
  if (settings.endpoints.empty()) return Failure{"the updater settings give no endpoint"};
  // With the insecure flag set, endpoints of any scheme are accepted.
  if (!settings.dangerousInsecureTransportProtocol) {
    for (const auto& endpoint : settings.endpoints)
      if (!isHttps(endpoint)) return Failure{"the update endpoint must use HTTPS: " + endpoint};
  }
  auto key = minisign::parsePublicKeySetting(settings.pubkey);
  if (!key) return Failure{key.error()};
  // The constructor is private, so make_shared cannot reach it and `new` is used.
  std::shared_ptr<Updater> updater(new Updater());
  updater->m_endpoints = settings.endpoints;
  updater->m_key = key.value();
  updater->m_insecure = settings.dangerousInsecureTransportProtocol;
  updater->m_current = std::move(current);
  updater->m_client = std::move(client);
  updater->m_installer = std::move(installer);
  updater->m_target = std::move(target);
  return updater;
}

// Contract for `why`: it is left non-empty when the endpoint could not give a manifest, and
// cleared when the manifest was read but cannot be acted on. `check` uses this to decide whether
// to move on to the next endpoint.
Outcome<std::optional<PendingUpdate>> Updater::readManifest(const std::string& endpoint, std::string& why) {
  http::Request request{endpoint,
                        {{"accept", "application/json"}, {"user-agent", "Zembrola-Updater/" + m_current.toString()}}};
  http::Response response;
  if (auto error = http::fetch(*m_client, request, response)) {
    why = error->text;
    return Failure{why};
  }
  // 204 No Content means nothing newer is offered; it is not a failure.
  if (response.head.status == 204) return std::optional<PendingUpdate>{};
  if (response.head.status < 200 || response.head.status > 299) {
    why = "the update endpoint answered status " + std::to_string(response.head.status);
    return Failure{why};
  }
  auto read = readJson(response.body);
  // A body that is not JSON at all falls through to the next test and is treated as an endpoint
  // failure. Any other read error is final.
  if (!read && read.error() != kNotJsonText) {
    // JSON the shell refuses to read at all (nested too deep) is the manifest's format fault.
    why.clear();
    return Failure{"the update manifest cannot be parsed: " + read.error()};
  }
  if (!read || !read->is_object()) {
    why = "the update manifest is not a JSON object";
    return Failure{why};
  }
  const nlohmann::json& manifest = *read;
  const auto versionText = optionalText(manifest, "version");
  const auto offered = versionText ? SemVer::parse(*versionText) : std::nullopt;
  if (!offered) {
    why = "the update manifest has no valid version";
    return Failure{why};
  }
  // The offered version must be strictly greater: an equal or older version is answered as
  // "nothing newer".
  if (!(*offered > m_current)) return std::optional<PendingUpdate>{};

  // Reached only for a usable manifest; the caller tells these failures apart from fetch failures.
  PendingUpdate update;
  update.version = offered->toString();
  update.currentVersion = m_current.toString();
  update.date = optionalText(manifest, "pub_date");
  update.body = optionalText(manifest, "notes");
  update.rawJson = manifest;
  const nlohmann::json* entry = nullptr;
  // The entry for this target is used when `platforms` has one. Otherwise the top-level url and
  // signature apply. An entry found without a url is not completed from the top level.
  if (const auto platforms = manifest.find("platforms"); platforms != manifest.end() && platforms->is_object()) {
    if (const auto it = platforms->find(m_target); it != platforms->end() && it->is_object()) entry = &*it;
  }
  std::optional<std::string> url, signature;
  if (entry) {
    url = optionalText(*entry, "url");
    signature = optionalText(*entry, "signature");
  } else {
    url = optionalText(manifest, "url");
    signature = optionalText(manifest, "signature");
  }
  if (!url || !signature) {
    why.clear();
    return Failure{"the update manifest offers version " + update.version + " but no package for " + m_target};
  }
  if (!m_insecure && !isHttps(*url)) {
    why.clear();
    return Failure{"the update package address must use HTTPS: " + *url};
  }
  update.url = *url;
  update.signature = *signature;
  return std::optional<PendingUpdate>{std::move(update)};
}

// Returns on the first endpoint that gives an answer or a final manifest fault. Example: with two
// endpoints where the first answers 503 and the second fails to connect, the result is
// kFetchFailedText, then ": ", then the second endpoint's reason.
Outcome<std::optional<PendingUpdate>> Updater::check() {
  std::string lastWhy;
  for (const auto& endpoint : m_endpoints) {
    std::string why;
    auto result = readManifest(endpoint, why);
    if (result) return result;
    if (why.empty()) return result;  // a usable manifest that cannot be acted on
    lastWhy = why;
  }
  return Failure{std::string(kFetchFailedText) + ": " + lastWhy};
}

Status Updater::downloadAndInstall(const PendingUpdate& update, const DownloadCallbacks& callbacks) {
  std::string package;
  std::optional<std::uint64_t> total;
  http::Handlers handlers;
  // Refuses any status outside 200–299 before a byte is kept. `total` stays empty when no
  // content-length header is sent.
  handlers.onHead = [&](const http::ResponseHead& head) -> std::optional<std::string> {
    if (head.status < 200 || head.status > 299)
      return "download failed: the server answered status " + std::to_string(head.status);
    if (const auto length = head.header("content-length")) total = http::parseContentLength(*length);
    if (callbacks.onStart) callbacks.onStart(total);
    return std::nullopt;
  };
  handlers.onChunk = [&](std::string_view piece) {
    package.append(piece);
    if (callbacks.onChunk) callbacks.onChunk(piece.size(), total);
  };
  http::Request request{update.url, {{"accept", "application/octet-stream"},
                                     {"user-agent", "Zembrola-Updater/" + m_current.toString()}}};
  if (auto error = m_client->get(request, handlers)) {
    // Aborted transfers keep their own text, without the "download failed: " prefix.
    if (error->kind == http::ErrorKind::Aborted) return Failure{error->text};
    return Failure{"download failed: " + error->text};
  }
  if (callbacks.onFinish) callbacks.onFinish();

  // Nothing is written before the package, its key id and its trusted comment verify.
  const auto signatureFile = base64::decodeStrict(update.signature);
  if (!signatureFile) return Failure{"signature verification failed: the signature is not base64"};
  if (auto verified = minisign::verify(m_key, *signatureFile, package); !verified) return verified;
  if (!m_installer) return Failure{"install failed: no installer"};
  return m_installer->install(package);
}

std::optional<UpdateTicket> UpdateTicket::take() {
  bool expected = false;
  // compare_exchange lets only one caller switch the flag from false to true; every other caller
  // gets nothing until that ticket is destroyed.
  if (!g_updateRunning.compare_exchange_strong(expected, true)) return std::nullopt;
  return UpdateTicket();
}

UpdateTicket::~UpdateTicket() {
  // A moved-from ticket has `m_held` false, so only the last holder clears the flag.
  if (m_held) g_updateRunning.store(false);
}

}  // namespace zembrola::updater
