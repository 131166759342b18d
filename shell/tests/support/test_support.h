#pragma once
// Helpers for the shell's unit tests: temporary folders, local HTTP(S) servers on 127.0.0.1 with a
// test CA made at test time, and throw-away minisign keys.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace zembrola::testing {

namespace fs = std::filesystem;

inline std::string supportDir() { return std::string(ZEMBROLA_TEST_DATA_DIR) + "/../support"; }

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline bool haveProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a command line of our own making (fixed words and temporary paths only).
inline int run(const std::string& commandLine) { return std::system(("( " + commandLine + " ) >/dev/null 2>&1").c_str()); }

inline std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A program of the test's own started with its standard input and output on pipes; the test's ends
// are closed on exec, so a later child does not hold them open.
struct PipedChild {
  pid_t pid = 0;
  int in = -1;   // its standard input
  int out = -1;  // its standard output
};

inline PipedChild spawnPiped(std::vector<std::string> words) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  PipedChild child;
  const int rc = posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(toChild[0]);
  close(fromChild[1]);
  if (rc != 0) {
    close(toChild[1]);
    close(fromChild[0]);
    throw std::runtime_error(words[0] + " could not start");
  }
  child.in = toChild[1];
  child.out = fromChild[0];
  fcntl(child.in, F_SETFD, FD_CLOEXEC);
  fcntl(child.out, F_SETFD, FD_CLOEXEC);
  return child;
}

// One line from `fd`, without its line end (what was read when the other end closes first).
inline std::string readLine(int fd) {
  std::string line;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "zembrola-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const fs::path& path() const { return m_path; }
  [[nodiscard]] std::string file(const std::string& name) const { return (m_path / name).string(); }

 private:
  fs::path m_path;
};

// A CA and a server certificate for 127.0.0.1, made with openssl for this test run only.
class TestPki {
 public:
  explicit TestPki(const TempDir& dir) : m_dir(dir.path()) {
    const std::string d = quoted(m_dir.string());
    const std::string ext = (m_dir / "san.ext").string();
    writeFile(ext, "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n");
    const int rc =
        run("cd " + d +
            " && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key -out ca.crt -days 2 -subj /CN=zembrola-test-ca"
            " && openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout server.key -out server.csr -subj /CN=127.0.0.1"
            " && openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -out server.crt -days 2"
            " -extfile san.ext");
    if (rc != 0) throw std::runtime_error("openssl could not make the test certificates");
  }
  [[nodiscard]] std::string caFile() const { return (m_dir / "ca.crt").string(); }
  [[nodiscard]] std::string certFile() const { return (m_dir / "server.crt").string(); }
  [[nodiscard]] std::string keyFile() const { return (m_dir / "server.key").string(); }

 private:
  fs::path m_dir;
};

// test_server.mjs on 127.0.0.1; the route table can be rewritten while it runs.
class LocalServer {
 public:
  LocalServer(const TempDir& dir, const TestPki* pki, const nlohmann::json& routes = nlohmann::json::object())
      : m_routes(dir.file("routes-" + std::to_string(++counter()) + ".json")),
        m_log(dir.file("log-" + std::to_string(counter()) + ".jsonl")) {
    setRoutes(routes);
    std::vector<std::string> words = {"node", supportDir() + "/test_server.mjs", "--routes", m_routes, "--log", m_log};
    if (pki) {
      m_tls = true;
      words.insert(words.end(), {"--cert", pki->certFile(), "--key", pki->keyFile()});
    }
    const PipedChild child = spawnPiped(words);
    m_pid = child.pid;
    m_stdin = child.in;
    const std::string line = readLine(child.out);
    close(child.out);
    if (line.rfind("LISTENING ", 0) != 0) throw std::runtime_error("test server did not start: " + line);
    m_port = std::stoi(line.substr(10));
  }
  ~LocalServer() {
    close(m_stdin);
    kill(m_pid, SIGTERM);
    int status;
    waitpid(m_pid, &status, 0);
  }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  void setRoutes(const nlohmann::json& routes) {
    const std::string temp = m_routes + ".new";
    writeFile(temp, routes.dump());
    fs::rename(temp, m_routes);
  }
  [[nodiscard]] int port() const { return m_port; }
  [[nodiscard]] std::string url(const std::string& path) const {
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
  }
  // Every request the server saw, oldest first.
  [[nodiscard]] std::vector<nlohmann::json> requests() const {
    std::vector<nlohmann::json> out;
    std::istringstream in(readFile(m_log));
    std::string line;
    while (std::getline(in, line))
      if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
  }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::string m_routes, m_log;
  bool m_tls = false;
  pid_t m_pid = 0;
  int m_stdin = -1;
  int m_port = 0;
};

// A throw-away minisign key pair and signatures made with the minisign tool.
class MinisignKeys {
 public:
  MinisignKeys(const TempDir& dir, const std::string& name) : m_dir(dir.path()), m_name(name) {
    const int rc = run("cd " + quoted(m_dir.string()) + " && minisign -G -W -f -p " + name + ".pub -s " + name + ".key");
    if (rc != 0) throw std::runtime_error("minisign could not make a key pair");
  }
  [[nodiscard]] std::string publicKeyFile() const { return readFile(m_dir / (m_name + ".pub")); }
  // The .minisig text for `data`: prehashed by default, the legacy form when asked.
  [[nodiscard]] std::string sign(const std::string& data, bool legacy = false,
                                 const std::string& trusted = "zembrola test package") const {
    const fs::path file = m_dir / (m_name + "-data.bin");
    writeFile(file, data);
    const std::string sig = file.string() + ".minisig";
    const int rc = run("minisign -S " + std::string(legacy ? "-l " : "") + "-s " + quoted((m_dir / (m_name + ".key")).string()) +
                       " -m " + quoted(file.string()) + " -x " + quoted(sig) + " -t " + quoted(trusted) + " </dev/null");
    if (rc != 0) throw std::runtime_error("minisign could not sign");
    return readFile(sig);
  }

 private:
  fs::path m_dir;
  std::string m_name;
};

}  // namespace zembrola::testing
