// The Linux opener: xdg-open (here a recording stand-in) gets the text as its one argument.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "commands/xdg_opener.h"
#include "support/test_support.h"

namespace zembrola {
namespace {

using testing::TempDir;

// A shell script in a temporary folder takes the place of xdg-open; it writes its argument count
// to "count" and its arguments to "args" next to itself.
class XdgOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script = dir.file("fake-xdg-open");
    // Records its arguments, NUL-separated, and exits with the code in exit-code (0 when absent).
    testing::writeFile(script,
                       "#!/bin/sh\n"
                       "d=$(dirname \"$0\")\n"
                       "printf '%s' \"$#\" > \"$d/count\"\n"
                       ": > \"$d/args\"\n"
                       "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$d/args\"; done\n"
                       "exit $(cat \"$d/exit-code\" 2>/dev/null || echo 0)\n");
    // Mode 0755 makes the script executable, so the opener can start it.
    chmod(script.c_str(), 0755);
  }
  std::string argumentCount() const { return testing::readFile(dir.file("count")); }
  std::string arguments() const { return testing::readFile(dir.file("args")); }

  TempDir dir;
  std::string script;
};

TEST_F(XdgOpenerTest, PassesAnAddressWithShellSyntaxAsOneArgument) {
  commands::XdgOpener opener(script);
  // The address carries ;, $(), backticks and quotes. One recorded argument equal to the address,
  // and no "pwned" file, show that no shell read the text.
  const std::string address = "https://example.invalid/?a=1;touch " + dir.file("pwned") + "&b=$(id) `id` 'q\"";
  EXPECT_EQ(opener.open(address), std::nullopt);
  EXPECT_EQ(argumentCount(), "1");
  EXPECT_EQ(arguments(), address + std::string(1, '\0'));
  EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
}

TEST_F(XdgOpenerTest, OpensAnExistingFolderOrFileAsGiven) {
  commands::XdgOpener opener(script);
  // A trailing slash is passed through unchanged.
  const std::string folder = dir.path().string() + "/";
  EXPECT_EQ(opener.open(folder), std::nullopt);
  EXPECT_EQ(arguments(), folder + std::string(1, '\0'));
}

TEST_F(XdgOpenerTest, APathThatNamesNothingFailsWithTheSystemText) {
  commands::XdgOpener opener(script);
  // A path that does not exist, and the empty text, fail with the ENOENT text before anything is
  // started.
  EXPECT_EQ(opener.open(dir.file("no-such-file.txt")), "No such file or directory (os error 2)");
  EXPECT_EQ(opener.open(""), "No such file or directory (os error 2)");
  EXPECT_FALSE(std::filesystem::exists(dir.file("count")));  // the opener was not started
}

TEST_F(XdgOpenerTest, ARefusalOfTheOpenerIsAnOsError) {
  commands::XdgOpener opener(script);
  // Exit code 4 is reported as the EIO text and exit code 3 as the ENOENT text.
  testing::writeFile(dir.file("exit-code"), "4");
  EXPECT_EQ(opener.open("https://example.invalid/"), "Input/output error (os error 5)");
  testing::writeFile(dir.file("exit-code"), "3");
  EXPECT_EQ(opener.open("https://example.invalid/"), "No such file or directory (os error 2)");
}

TEST_F(XdgOpenerTest, AHandlerThatKeepsRunningCountsAsOpened) {
  const std::string slow = dir.file("slow-open");
  testing::writeFile(slow, "#!/bin/sh\nsleep 5\n");
  chmod(slow.c_str(), 0755);
  // This script only sleeps for 5 seconds, and open must still report success.
  commands::XdgOpener opener(slow);
  EXPECT_EQ(opener.open("https://example.invalid/"), std::nullopt);
}

TEST_F(XdgOpenerTest, AMissingOpenerProgramIsAnOsError) {
  // A program path with no file behind it gives the ENOENT text.
  commands::XdgOpener opener(dir.file("not-installed"));
  EXPECT_EQ(opener.open("https://example.invalid/"), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace zembrola
