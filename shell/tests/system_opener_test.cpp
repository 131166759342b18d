// The system opener: the text reaches the opener program as one argument, and a refusal by
// the program comes back as an OS error text.
#include <gtest/gtest.h>
#include <sys/stat.h>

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
  int code;
  std::optional<std::string> expected;
};

class OpenerExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(OpenerExit, AnswersThePrograms) {
  TempDir dir;
  XdgOpener opener(writeOpener(dir, "exit " + std::to_string(GetParam().code)));
  EXPECT_EQ(opener.open("/no/such/file"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(ExitCodes, OpenerExit,
                         ::testing::Values(ExitCase{0, std::nullopt},
                                           ExitCase{2, std::string("No such file or directory (os error 2)")},
                                           ExitCase{4, std::string("Input/output error (os error 5)")}));

TEST(SystemOpener, HandsTheTextOverAsOneArgumentUnchanged) {
  TempDir dir;
  XdgOpener opener(writeOpener(dir, "exit 0"));
  const std::string text = " https://example.test/a b?x=1;$(touch pwned) ";
  ASSERT_EQ(opener.open(text), std::nullopt);
  EXPECT_EQ(readAll(dir.file("args")), "1\n" + text + "\n");
}

TEST(SystemOpener, AHandlerThatKeepsRunningIsASuccess) {
  TempDir dir;
  XdgOpener opener(writeOpener(dir, "sleep 5"));
  EXPECT_EQ(opener.open("/tmp"), std::nullopt);
}

TEST(SystemOpener, AMissingProgramIsAnOsError) {
  XdgOpener opener("/nonexistent/xdg-open");
  EXPECT_EQ(opener.open("/tmp"), std::string("No such file or directory (os error 2)"));
}

}  // namespace
}  // namespace zembrola
