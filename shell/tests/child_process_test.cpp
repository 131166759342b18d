// Programs the shell starts inherit none of its descriptors but standard input, output and error:
// not a file, a socket (the debugging port's listener), a pair of sockets or shared memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "core/system_opener.h"
#include "core/updater_install.h"
#include "support/test_support.h"

namespace zembrola {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A named way of starting a program. The name is used only for printing.
struct Starter {
  const char* name;
  std::function<void(const std::string& program)> start;
};

// Lets gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const Starter& starter, std::ostream* out) { *out << starter.name; }

class StartedProgram : public ::testing::TestWithParam<Starter> {
 protected:
  // Compiles support/fd_lister.c into the temporary folder, skipping the test when cc is absent.
  // FD_LIST then names the list file that inherited() reads back.
  void SetUp() override {
    if (!testing::haveProgram("cc")) GTEST_SKIP() << "cc needed";
    ASSERT_EQ(testing::run("cc -O2 -o " + testing::quoted(lister) + " " +
                           testing::quoted((fs::path(testing::supportDir()) / "fd_lister.c").lexically_normal().string())),
              0);
    setenv("FD_LIST", list.c_str(), 1);
  }
  // Closes the deliberately leaked descriptors so later tests in this process do not carry them.
  void TearDown() override {
    unsetenv("FD_LIST");
    for (int fd : leaked) close(fd);
  }
  // Descriptors of the kinds the shell holds, none of them marked close-on-exec.
  void leakDescriptors() {
    // The file, the loopback listener, the socket pair and the memfd are all opened without
    // close-on-exec flags, so an unguarded exec would pass each of them on. The zeroed sin_port
    // lets the system pick any free port.
    leaked.push_back(::open(dir.file("profile-LOCK").c_str(), O_RDWR | O_CREAT, 0600));
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in loopback{};
    loopback.sin_family = AF_INET;
    loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    leaked.push_back(listener);
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    leaked.insert(leaked.end(), {pair[0], pair[1]});
    leaked.push_back(memfd_create("shared", 0));
    // Checks every descriptor after opening, so a -1 from open, socket or memfd_create fails the
    // test here.
    for (int fd : leaked) ASSERT_GE(fd, 0);
  }
  // The started program's descriptors, once it has written them (bounded, so a fault cannot hang).
  std::map<int, std::string> inherited() {
    // Polls up to 400 times at 50 ms intervals, about 20 seconds, until the file ends with
    // "end\n". The expected format is "started <pid>", then one "<fd> <target>" line per
    // descriptor, then "end".
    for (int i = 0; i < 400; ++i) {
      const std::string text = testing::readFile(list);
      if (text.size() >= 4 && text.compare(text.size() - 4, 4, "end\n") == 0) {
        std::map<int, std::string> fds;
        std::istringstream lines(text);
        std::string line;
        std::getline(lines, line);  // "started <pid>"
        while (std::getline(lines, line) && line != "end") {
          const std::size_t space = line.find(' ');
          // The descriptor number is the text before the first space, and the rest of the line is
          // what it refers to.
          fds[std::stoi(line.substr(0, space))] = line.substr(space + 1);
        }
        return fds;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "the started program wrote no list";
    return {};
  }

  TempDir dir;
  const std::string lister = dir.file("fd-lister");
  const std::string list = dir.file("fds.txt");
  std::vector<int> leaked;
};

// Only the descriptor numbers are compared. The full map is printed on failure to show what
// leaked.
TEST_P(StartedProgram, InheritsOnlyStandardInputOutputAndError) {
  leakDescriptors();
  GetParam().start(lister);
  const auto fds = inherited();
  std::set<int> numbers;
  for (const auto& [fd, target] : fds) numbers.insert(fd);
  EXPECT_EQ(numbers, (std::set<int>{0, 1, 2})) << ::testing::PrintToString(fds);
}

// Both ways of starting a program are given the compiled lister. gtest test names may hold only
// letters, digits and underscores, hence the explicit names.
INSTANTIATE_TEST_SUITE_P(
    Starters, StartedProgram,
    ::testing::Values(Starter{"opener", [](const std::string& program) {
                                XdgOpener opener(program);
                                EXPECT_EQ(opener.open("https://example.com/"), std::nullopt);
                              }},
                      Starter{"program after an update", [](const std::string& program) {
                                EXPECT_TRUE(updater::startDetached(program, {"ZEMBROLA_WAIT_FOR_LOCK=1"}).ok());
                              }}),
    [](const ::testing::TestParamInfo<Starter>& info) { return info.index == 0 ? "Opener" : "AfterUpdate"; });

}  // namespace
}  // namespace zembrola
