// Installing on Linux: an x86-64 ELF package replaces the executable whole, the new one is handed
// over to, and nothing is written when the package is refused. Also a whole update against a local
// HTTPS feed with a test CA and throw-away keys.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/base64.h"
#include "core/updater.h"
#include "core/updater_install.h"
#include "core/updater_service.h"
#include "support/test_support.h"

namespace zembrola {
namespace {

using testing::TempDir;
using Json = nlohmann::json;

// The running test binary's own bytes, used wherever a package must pass the x86-64 ELF check.
std::string thisExecutable() { return testing::readFile(updater::runningExecutable()); }

// Takes the bytes by value, so the caller's copy is left unchanged; `at` must be below the size.
std::string withByte(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

TEST(ElfCheck, AcceptsOnlyX8664Executables) {
  const std::string elf = thisExecutable();
  EXPECT_TRUE(updater::isX8664Elf(elf));
  EXPECT_FALSE(updater::isX8664Elf(""));
  // 63 bytes is one short of a 64-bit ELF header.
  EXPECT_FALSE(updater::isX8664Elf(elf.substr(0, 63)));
  EXPECT_FALSE(updater::isX8664Elf("#!/bin/sh\necho not a program\n" + std::string(64, ' ')));
  EXPECT_FALSE(updater::isX8664Elf(withByte(elf, 4, 1)));     // 32-bit
  EXPECT_FALSE(updater::isX8664Elf(withByte(elf, 5, 2)));     // big-endian
  EXPECT_FALSE(updater::isX8664Elf(withByte(elf, 18, 183)));  // aarch64
  EXPECT_FALSE(updater::isX8664Elf(withByte(elf, 16, 1)));    // relocatable object, not a program
}

// Each test gets a fresh temporary app folder holding "old program" with mode 0755. The
// installer's hand-over callback records the path and throws, so a successful install shows up as
// that exception, not as a return.
class SelfReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = dir.path() / "app";
    std::filesystem::create_directory(folder);
    executable = (folder / "zembrola").string();
    testing::writeFile(executable, "old program");
    chmod(executable.c_str(), 0755);
  }
  updater::SelfReplaceInstaller installer() {
    return updater::SelfReplaceInstaller(executable, [this](const std::string& path) {
      handedOver.push_back(path);
      throw std::runtime_error("handed over");  // stands for the end of the process
    });
  }
  TempDir dir;
  std::filesystem::path folder;
  std::string executable;
  std::vector<std::string> handedOver;
};

// The package is the test binary itself, so it passes the ELF check.
TEST_F(SelfReplace, ReplacesTheExecutableWholeAndHandsOverToIt) {
  const std::string package = thisExecutable();
  auto i = installer();
  EXPECT_THROW((void)i.install(package), std::runtime_error);
  EXPECT_EQ(handedOver, std::vector<std::string>{executable});
  EXPECT_EQ(testing::readFile(executable), package);
  struct stat info{};
  stat(executable.c_str(), &info);
  // The file's mode is still 0755 after being replaced.
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  // A single entry left in the folder shows that no temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(SelfReplace, RefusesAPackageThatIsNoProgramForThisMachine) {
  auto i = installer();
  // The script is padded past 64 bytes, as in the ElfCheck shell-script case.
  const auto done = i.install("#!/bin/sh\nrm -rf ~\n" + std::string(100, '#'));
  ASSERT_FALSE(done.ok());
  EXPECT_EQ(done.error(), "install failed: the package is not an x86-64 ELF executable");
  EXPECT_EQ(testing::readFile(executable), "old program");
  EXPECT_TRUE(handedOver.empty());
}

TEST_F(SelfReplace, AFolderThatIsAFileSaysPermission) {
  // A folder that is a file cannot take the temporary file, whoever runs the test.
  updater::SelfReplaceInstaller blocked(executable + "/zembrola", [](const std::string&) {});
  // The callback here does nothing, but a refused install never reaches it.
  const auto done = blocked.install(thisExecutable());
  ASSERT_FALSE(done.ok());
  EXPECT_NE(done.error().find("permission"), std::string::npos) << done.error();
  // Every install error starts with this prefix.
  EXPECT_EQ(done.error().rfind("install failed: ", 0), 0u);
  EXPECT_EQ(testing::readFile(executable), "old program");

}

TEST_F(SelfReplace, AReadOnlyFolderSaysPermission) {
  // The outer folder stays traversable so an unprivileged child can reach the app folder, which is
  // made read-only.
  chmod(dir.path().c_str(), 0755);
  chmod(folder.c_str(), 0555);
  const std::string package = thisExecutable();
  // Root may write anywhere, so the attempt runs as an unprivileged user in a child process.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is dropped before the user, because once setuid has given up root the process can
    // no longer change its group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    updater::SelfReplaceInstaller i(executable, [](const std::string&) { _exit(4); });
    const auto done = i.install(package);
    _exit(!done.ok() && done.error().find("permission") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Write access is restored before any assertion can return, because TempDir only restores access
  // on its top folder before removing it.
  chmod(folder.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no 'permission' in the text, 3: could not drop privileges, 4: installed";
  EXPECT_EQ(testing::readFile(executable), "old program");
}

TEST(StartDetached, StartsAProgramAndReportsAMissingOne) {
  TempDir dir;
  const std::string script = dir.file("started.sh");
  testing::writeFile(script, "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
  chmod(script.c_str(), 0755);
  ASSERT_TRUE(updater::startDetached(script).ok());
  // startDetached does not wait for the program, so this polls up to 100 × 20 ms = 2 s for the
  // marker file.
  for (int i = 0; i < 100 && !std::filesystem::exists(dir.file("ran")); ++i) usleep(20000);
  EXPECT_TRUE(std::filesystem::exists(dir.file("ran")));
  EXPECT_EQ(updater::startDetached(dir.file("missing")).error(), "No such file or directory (os error 2)");
}

// The real client, a local HTTPS feed with a test CA, and minisign keys made now.
class UpdateOverHttps : public ::testing::Test {
 protected:
  // The PKI is made before the server, which is started with its certificate and key.
  void SetUp() override {
    for (const char* tool : {"node", "openssl", "minisign"})
      if (!testing::haveProgram(tool)) GTEST_SKIP() << tool << " needed";
    pki = std::make_unique<testing::TestPki>(dir);
    server = std::make_unique<testing::LocalServer>(dir, pki.get());
    keys = std::make_unique<testing::MinisignKeys>(dir, "release");
    std::filesystem::create_directory(dir.path() / "app");
    executable = dir.file("app/zembrola");
    testing::writeFile(executable, "old program");
    chmod(executable.c_str(), 0755);
  }
  // The bytes that are signed and the bytes that are served are passed separately, so a test can
  // serve a package that does not match its signature. Version 3.2.0 is above the running 3.1.5,
  // so check finds an update. setRoutes rewrites the table of the server that is already running,
  // so calling this again changes what an updater made earlier is served.
  std::shared_ptr<updater::Updater> make(const std::string& signedBytes, const std::string& servedBytes,
                                         const nlohmann::json& packageRoute = nlohmann::json::object(),
                                         http::Options options = {}) {
    testing::writeFile(dir.file("package.bin"), servedBytes);
    const Json manifest = {{"version", "3.2.0"},
                           {"platforms",
                            {{"linux-x86_64",
                              {{"url", server->url("/pkg")}, {"signature", base64::encode(keys->sign(signedBytes))}}}}}};
    Json route = packageRoute;
    route["bodyFile"] = dir.file("package.bin");
    server->setRoutes({{"/update/latest.json", {{"body", manifest.dump()}}}, {"/pkg", route}});
    // Only the test CA is used, and only HTTPS is allowed. An empty proxy table and an environment
    // lookup that finds nothing keep proxy settings out. `none` is static, so it outlives the
    // client that points at it.
    options.caFile = pki->caFile();
    options.httpsOnly = true;
    static const proxy::ProxyTable none;
    options.proxies = &none;
    options.env = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    auto installer = std::make_shared<updater::SelfReplaceInstaller>(executable, [this](const std::string& path) {
      handedOver.push_back(path);
      throw std::runtime_error("handed over");
    });
    updater::Settings settings{{server->url("/update/latest.json")}, base64::encode(keys->publicKeyFile()), false};
    return updater::Updater::create(settings, *SemVer::parse("3.1.5"), http::makeCurlClient(options), installer,
                                    "linux-x86_64")
        .value();
  }
  TempDir dir;
  std::unique_ptr<testing::TestPki> pki;
  std::unique_ptr<testing::LocalServer> server;
  std::unique_ptr<testing::MinisignKeys> keys;
  std::string executable;
  std::vector<std::string> handedOver;
};

TEST_F(UpdateOverHttps, InstallsASignedPackage) {
  const std::string package = thisExecutable();
  auto u = make(package, package);
  auto found = u->check();
  ASSERT_TRUE(found.ok() && found.value()) << (found.ok() ? "nothing newer" : found.error());
  std::uint64_t received = 0;
  updater::DownloadCallbacks callbacks;
  callbacks.onChunk = [&](std::uint64_t n, std::optional<std::uint64_t> total) {
    received += n;
    EXPECT_EQ(total, package.size());
  };
  // The throw comes from the hand-over callback, which marks a completed install.
  EXPECT_THROW((void)u->downloadAndInstall(*found.value(), callbacks), std::runtime_error);
  EXPECT_EQ(received, package.size());
  EXPECT_EQ(handedOver, std::vector<std::string>{executable});
  EXPECT_EQ(testing::readFile(executable), package);
}

TEST_F(UpdateOverHttps, RefusesATamperedPackageAndLeavesTheProgramAlone) {
  const std::string package = thisExecutable();
  // Flips the lowest bit of the middle byte, while the signature covers the original bytes.
  auto u = make(package, withByte(package, package.size() / 2, static_cast<char>(package[package.size() / 2] ^ 1)));
  auto found = u->check();
  ASSERT_TRUE(found.ok() && found.value());
  const auto done = u->downloadAndInstall(*found.value(), {});
  ASSERT_FALSE(done.ok());
  EXPECT_EQ(done.error(), "signature verification failed: the package does not match its signature");
  EXPECT_EQ(testing::readFile(executable), "old program");
  // The app folder still holds only the old executable, with no partial download left in it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "app"), std::filesystem::directory_iterator()), 1);
}

TEST_F(UpdateOverHttps, ATricklingPackageFailsAndTheNextInstallCanStart) {
  const std::string package = thisExecutable();
  http::Options slow;
  slow.rateWindowSeconds = 1;
  slow.minBytesPerWindow = 1000;
  // 1000 one-byte chunks sent 200 ms apart arrive at about 5 bytes per second, far below 1000
  // bytes per 1-second window, so the download times out long before the 200 s a full send would
  // take.
  auto trickling = make(package, package, {{"chunks", std::vector<int>(1000, 1)}, {"chunkDelayMs", 200}}, slow);
  updater::UpdaterService service;
  // The service gets its updater from the factory and returns an offer object whose "rid" names it
  // for the install call.
  const auto offer = service.check([&]() -> Outcome<std::shared_ptr<updater::Updater>> { return trickling; });
  ASSERT_TRUE(offer.ok() && offer->is_object()) << (offer.ok() ? offer->dump() : offer.error());
  const auto failed = service.downloadAndInstall(offer->at("rid"), [](const Json&) {});
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().rfind("download failed: request or response body error for url (", 0), 0u) << failed.error();
  EXPECT_NE(failed.error().find("timeout: fewer than 1000 bytes arrived in 1 seconds"), std::string::npos);
  EXPECT_EQ(testing::readFile(executable), "old program");

  // The package now comes whole: the same offer installs, no "already in progress".
  (void)make(package, package);
  // The offer still uses the same updater, but the rewritten route now serves the package whole,
  // so the install reaches the hand-over callback.
  EXPECT_THROW((void)service.downloadAndInstall(offer->at("rid"), [](const Json&) {}), std::runtime_error);
  EXPECT_EQ(handedOver, std::vector<std::string>{executable});
}

TEST_F(UpdateOverHttps, AnUnreachableFeedIsAFetchFailure) {
  auto u = make("x", "x");
  // Destroying the LocalServer stops its node process, so the feed URL refuses connections.
  server.reset();  // nobody listens any more
  auto found = u->check();
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.error().rfind("Could not fetch a valid release JSON from the remote: error sending request for url (", 0), 0u)
      << found.error();
}

}  // namespace
}  // namespace zembrola
