// Whole-file replacement through symbolic links, and the sweep of temporary files that an
// interrupted write left behind.
#include "core/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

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

// A journal line as the shell writes it, for the file now at `file` (or made up when there is none).
std::string entryFor(const std::string& path, const std::string& file) {
  struct stat info{};
  const bool there = lstat(file.c_str(), &info) == 0;
  return nlohmann::json{{"path", path},
                        {"dev", there ? static_cast<std::uint64_t>(info.st_dev) : 1},
                        {"ino", there ? static_cast<std::uint64_t>(info.st_ino) : 1}}
             .dump() +
         "\n";
}
std::string entryFor(const std::string& path) { return entryFor(path, path); }

TEST_F(TempSweep, TakesOnlyRegularFilesWithOurNames) {
  testing::writeFile(dir.file("victim"), "keep");
  fs::create_directory(dir.path() / "folder");
  testing::writeFile(dir.file(".zembrola-tmp-abc123"), "ours");
  fs::create_symlink(dir.file("victim"), dir.file(".zembrola-tmp-link01"));
  testing::writeFile(journal, entryFor(dir.file(".zembrola-tmp-abc123")) + entryFor(dir.file("victim")) +
                                  entryFor(dir.file(".zembrola-tmp-link01")) + entryFor(dir.file("folder")) +
                                  entryFor("relative/.zembrola-tmp-abc123", dir.file(".zembrola-tmp-abc123")) +
                                  "not json\n");
  sweepTempFiles(journal);
  EXPECT_FALSE(fs::exists(dir.file(".zembrola-tmp-abc123")));
  EXPECT_EQ(testing::readFile(dir.file("victim")), "keep");
  EXPECT_TRUE(fs::is_symlink(dir.file(".zembrola-tmp-link01")));
  EXPECT_TRUE(fs::is_directory(dir.file("folder")));
}

// Forged entries: each names a file that must stay. `keep` is the user's file, `ours` a file with
// the shell's name that the shell never made.
struct ForgedEntry {
  const char* what;
  std::function<std::string(const TempDir&)> line;
};

void PrintTo(const ForgedEntry& entry, std::ostream* out) { *out << entry.what; }

class ForgedJournal : public ::testing::TestWithParam<ForgedEntry> {};

TEST_P(ForgedJournal, RemovesNothing) {
  TempDir dir;
  const std::string journal = dir.file("temp-files");
  testing::writeFile(dir.file("keep-me.txt"), "the user's");
  testing::writeFile(dir.file(".zembrola-tmp-abcdef"), "looks like ours");
  testing::writeFile(journal, GetParam().line(dir));
  sweepTempFiles(journal);
  EXPECT_EQ(testing::readFile(dir.file("keep-me.txt")), "the user's");
  EXPECT_EQ(testing::readFile(dir.file(".zembrola-tmp-abcdef")), "looks like ours");
  EXPECT_FALSE(fs::exists(journal));
}

const std::string kNul(1, '\0');

INSTANTIATE_TEST_SUITE_P(
    Entries, ForgedJournal,
    ::testing::Values(
        // lstat and unlink would stop at the NUL and take the file named before it.
        ForgedEntry{"nul", [](const TempDir& d) {
                      return entryFor(d.file("keep-me.txt") + kNul + "/.zembrola-tmp-abcdef", d.file("keep-me.txt"));
                    }},
        ForgedEntry{"nul in the folder", [](const TempDir& d) {
                      return entryFor(d.path().string() + kNul + "x/.zembrola-tmp-abcdef", d.file(".zembrola-tmp-abcdef"));
                    }},
        ForgedEntry{"path alone, as an older shell wrote it",
                    [](const TempDir& d) { return nlohmann::json(d.file(".zembrola-tmp-abcdef")).dump() + "\n"; }},
        ForgedEntry{"another inode", [](const TempDir& d) {
                      return entryFor(d.file(".zembrola-tmp-abcdef"), d.file("keep-me.txt"));
                    }},
        ForgedEntry{"inode as text", [](const TempDir& d) {
                      struct stat info{};
                      lstat(d.file(".zembrola-tmp-abcdef").c_str(), &info);
                      return nlohmann::json{{"path", d.file(".zembrola-tmp-abcdef")},
                                            {"dev", info.st_dev},
                                            {"ino", std::to_string(info.st_ino)}}
                                 .dump() +
                             "\n";
                    }},
        ForgedEntry{"relative", [](const TempDir& d) {
                      return entryFor(".zembrola-tmp-abcdef", d.file(".zembrola-tmp-abcdef"));
                    }},
        ForgedEntry{"not our name", [](const TempDir& d) { return entryFor(d.file("keep-me.txt")); }}),
    [](const ::testing::TestParamInfo<ForgedEntry>& info) {
      std::string name;
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// A sweep that waits on its journal would hold the start before the window shows; this one is
// given a bound, and a pipe left blocked is opened from here so the test ends either way.
void sweepWithin(const std::string& journal, std::chrono::seconds bound) {
  auto done = std::async(std::launch::async, [journal] { sweepTempFiles(journal); });
  if (done.wait_for(bound) == std::future_status::ready) return;
  ADD_FAILURE() << "the sweep still waited on its journal after " << bound.count() << " s";
  // A writer that comes and goes lets the blocked open through; its read then ends at once.
  if (const int writer = ::open(journal.c_str(), O_RDWR | O_NONBLOCK); writer >= 0) close(writer);
  done.wait();
}

TEST(TempSweepJournal, APipeOrAFolderInItsPlaceNamesNothingAndHoldsNoOne) {
  TempDir dir;
  const std::string pipe = dir.file("temp-files");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  sweepWithin(pipe, std::chrono::seconds(20));
  EXPECT_FALSE(fs::exists(pipe));  // gone, so the next note makes a regular journal

  // A note into a pipe would wait for a reader for ever.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  setTempFileJournal(pipe);
  auto made = std::async(std::launch::async, [&] { return replaceFileWhole(dir.file("out.txt"), "x"); });
  const bool returned = made.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  EXPECT_TRUE(returned) << "the note still waited on the pipe after 20 s";
  if (!returned) {
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);  // takes the note, so the write ends
    made.wait();
    close(reader);
  }
  EXPECT_TRUE(made.get().ok());
  setTempFileJournal("");
  EXPECT_EQ(testing::readFile(dir.file("out.txt")), "x");

  const std::string folder = dir.file("folder-journal");
  fs::create_directory(folder);
  sweepWithin(folder, std::chrono::seconds(20));
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST(TempSweepJournal, ALinkedUnreadableOrHugeJournalIsReadNoFurtherThanItShould) {
  TempDir dir;
  testing::writeFile(dir.file(".zembrola-tmp-abc123"), "ours");
  const std::string entry = entryFor(dir.file(".zembrola-tmp-abc123"));

  // A link in the journal's place is not followed (it may lead anywhere), only removed.
  testing::writeFile(dir.file("elsewhere"), entry);
  fs::create_symlink(dir.file("elsewhere"), dir.file("linked"));
  sweepTempFiles(dir.file("linked"));
  EXPECT_TRUE(fs::exists(dir.file(".zembrola-tmp-abc123")));
  EXPECT_FALSE(fs::is_symlink(dir.file("linked")));
  EXPECT_TRUE(fs::exists(dir.file("elsewhere")));

  // Without read rights the sweep still ends (as root it reads the journal anyway).
  testing::writeFile(dir.file("unreadable"), entry);
  chmod(dir.file("unreadable").c_str(), 0);
  sweepTempFiles(dir.file("unreadable"));
  EXPECT_FALSE(fs::exists(dir.file("unreadable")));

  // A journal of 4 GiB (sparse) is read up to its cap: the first entry counts, the rest is ignored.
  testing::writeFile(dir.file(".zembrola-tmp-def456"), "ours");
  testing::writeFile(dir.file("huge"), entryFor(dir.file(".zembrola-tmp-def456")));
  ASSERT_EQ(truncate(dir.file("huge").c_str(), 4ll << 30), 0);
  sweepTempFiles(dir.file("huge"));
  EXPECT_FALSE(fs::exists(dir.file(".zembrola-tmp-def456")));
  EXPECT_FALSE(fs::exists(dir.file("huge")));
}

}  // namespace
}  // namespace zembrola
