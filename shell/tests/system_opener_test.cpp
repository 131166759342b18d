// The system opener: the text reaches the opener program as one argument, and a refusal by
// the program comes back as an OS error text.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "core/system_opener.h"
#include "support/test_support.h"

namespace zembrola {
namespace {

using testing::TempDir;

// A stand-in opener program that records its arguments and ends with the given code.
std::string writeOpener(const TempDir& dir, const std::string& body) {
  const std::string path = dir.file("opener");
  std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << dir.file("args") << "\"\n" << body << "\n";
  chmod(path.c_str(), 0755);
  return path;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ExitCase {
  std::string body;  // the opener's script after recording its arguments
  std::optional<std::string> expected;
};

class OpenerOutcome : public ::testing::TestWithParam<ExitCase> {};

// The outcome is the opener's own: it is waited for, not guessed after a moment.
TEST_P(OpenerOutcome, IsTheProgramsExitCode) {
  TempDir dir;
  XdgOpener opener(writeOpener(dir, GetParam().body));
  EXPECT_EQ(opener.open("mailto:help@zembrola.test?subject=x"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    ExitCodes, OpenerOutcome,
    ::testing::Values(ExitCase{"exit 0", std::nullopt},
                      ExitCase{"exit 2", std::string("No such file or directory (os error 2)")},
                      // Debian's xdg-open without a mail program gives up after about 4 s.
                      ExitCase{"sleep 4; exit 3", std::string("Exec format error (os error 8)")},
                      ExitCase{"exit 4", std::string("Input/output error (os error 5)")},
                      ExitCase{"kill -9 $$", std::string("Input/output error (os error 5)")}));

TEST(SystemOpener, HandsTheTextOverAsOneArgumentUnchanged) {
  TempDir dir;
  XdgOpener opener(writeOpener(dir, "exit 0"));
  const std::string text = " https://example.test/a b?x=1;$(touch pwned) ";
  ASSERT_EQ(opener.open(text), std::nullopt);
  EXPECT_EQ(readAll(dir.file("args")), "1\n" + text + "\n");
}

TEST(SystemOpener, AHandlerStillRunningAtTheEndOfTheWaitIsASuccess) {
  TempDir dir;
  XdgOpener opener(writeOpener(dir, "sleep 30; exit 3"), std::chrono::milliseconds(1000));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(opener.open("/tmp"), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));  // not held until it ends
}

TEST(SystemOpener, ATextLikeAnOptionArrivesAsAPath) {
  TempDir dir;
  XdgOpener opener(writeOpener(dir, "exit 0"));
  ASSERT_EQ(opener.open("--help"), std::nullopt);
  EXPECT_EQ(readAll(dir.file("args")), "1\n./--help\n");
}

// The opener's output quotes the text (a mail link holds the user's message): dropped unless asked for.
TEST(SystemOpener, ItsOutputReachesOursOnlyWhenAskedFor) {
  TempDir dir;
  const std::string opener = writeOpener(dir, "echo \"out $1\"; echo \"err $1\" >&2; exit 0");
  const std::string capture = dir.file("captured");
  for (bool pass : {false, true}) {
    const pid_t child = fork();
    if (child == 0) {
      const int fd = ::open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, 1);
      dup2(fd, 2);
      XdgOpener o(opener, kOpenerWait, pass);
      _exit(o.open("mailto:?body=secret").has_value() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readAll(capture).find("secret") != std::string::npos, pass) << readAll(capture);
  }
}

TEST(SystemOpener, AMissingProgramIsAnOsError) {
  XdgOpener opener("/nonexistent/xdg-open");
  EXPECT_EQ(opener.open("/tmp"), std::string("No such file or directory (os error 2)"));
}

}  // namespace
}  // namespace zembrola
