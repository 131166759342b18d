// Whole-file replacement through symbolic links, and the sweep of temporary files that an
// interrupted write left behind.
#include "core/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/test_support.h"

namespace zembrola {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(WholeFile, ThroughALinkReplacesTheFileItNames) {
  TempDir dir;
  testing::writeFile(dir.file("real.txt"), "old");
  fs::create_symlink("real.txt", dir.file("link.txt"));
  ASSERT_TRUE(replaceFileWhole(dir.file("link.txt"), "new").ok());
  EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
  EXPECT_EQ(testing::readFile(dir.file("real.txt")), "new");
}

TEST(WholeFile, ThroughADanglingLinkCreatesTheFileItNames) {
  TempDir dir;
  fs::create_directory(dir.path() / "sub");
  fs::create_symlink("sub/made.txt", dir.file("relative.txt"));
  fs::create_symlink(dir.file("sub/absolute.txt"), dir.file("absolute.txt"));
  fs::create_symlink("relative.txt", dir.file("chain.txt"));  // a link to the dangling link
  ASSERT_TRUE(replaceFileWhole(dir.file("chain.txt"), "via chain").ok());
  ASSERT_TRUE(replaceFileWhole(dir.file("absolute.txt"), "via absolute").ok());
  for (const char* link : {"relative.txt", "absolute.txt", "chain.txt"}) EXPECT_TRUE(fs::is_symlink(dir.file(link))) << link;
  EXPECT_EQ(testing::readFile(dir.file("sub/made.txt")), "via chain");
  EXPECT_EQ(testing::readFile(dir.file("sub/absolute.txt")), "via absolute");

  fs::create_symlink("missing/x.txt", dir.file("nowhere.txt"));  // its folder does not exist either
  EXPECT_EQ(replaceFileWhole(dir.file("nowhere.txt"), "x").error(), "No such file or directory (os error 2)");
  EXPECT_TRUE(fs::is_symlink(dir.file("nowhere.txt")));
}

class TempSweep : public ::testing::Test {
 protected:
  void SetUp() override { setTempFileJournal(journal); }
  void TearDown() override { setTempFileJournal(""); }
  TempDir dir;
  const std::string journal = dir.file("temp-files");
};

TEST_F(TempSweep, RemovesWhatAnInterruptedWriteLeftAndNothingElse) {
  // An interrupted write: the temporary file is made and written, and never renamed.
  fs::create_directory(dir.path() / "out");
  int code = 0;
  auto left = createTempBeside(dir.file("out/report.xlsx"), code);
  ASSERT_TRUE(left.ok());
  ASSERT_EQ(write(left->fd, "half", 4), 4);
  close(left->fd);
  // A finished write beside it, and files of the user's that only look like ours.
  ASSERT_TRUE(replaceFileWhole(dir.file("out/done.txt"), "whole").ok());
  testing::writeFile(dir.file("out/.zembrola-tmp-user01"), "the user's own");

  sweepTempFiles(journal);
  EXPECT_FALSE(fs::exists(left->path));
  EXPECT_EQ(testing::readFile(dir.file("out/done.txt")), "whole");
  EXPECT_TRUE(fs::exists(dir.file("out/.zembrola-tmp-user01")));  // never noted, so never removed
  EXPECT_FALSE(fs::exists(journal));
}

TEST_F(TempSweep, TakesOnlyRegularFilesWithOurNames) {
  testing::writeFile(dir.file("victim"), "keep");
  fs::create_directory(dir.path() / "folder");
  testing::writeFile(dir.file(".zembrola-tmp-abc123"), "ours");
  fs::create_symlink(dir.file("victim"), dir.file(".zembrola-tmp-link01"));
  const auto line = [](const std::string& path) { return nlohmann::json(path).dump() + "\n"; };
  testing::writeFile(journal, line(dir.file(".zembrola-tmp-abc123")) + line(dir.file("victim")) +
                                  line(dir.file(".zembrola-tmp-link01")) + line(dir.file("folder")) +
                                  line("relative/.zembrola-tmp-abc123") + "not json\n");
  sweepTempFiles(journal);
  EXPECT_FALSE(fs::exists(dir.file(".zembrola-tmp-abc123")));
  EXPECT_EQ(testing::readFile(dir.file("victim")), "keep");
  EXPECT_TRUE(fs::is_symlink(dir.file(".zembrola-tmp-link01")));
  EXPECT_TRUE(fs::is_directory(dir.file("folder")));
}

}  // namespace
}  // namespace zembrola
