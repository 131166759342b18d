#include "core/wal_match.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace zembrola::days {
namespace {

constexpr std::size_t kDatabaseHeader = 100;
constexpr std::size_t kLogHeader = 32;
constexpr std::size_t kFrameHeader = 24;
constexpr std::uint32_t kLogMagicLittle = 0x377f0682;  // checksums over little-endian words
constexpr std::uint32_t kLogMagicBig = 0x377f0683;     // … over big-endian words
constexpr std::size_t kSaveNumberAt = 68;              // the application id, in page 1's header

std::uint32_t bigEndian(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
std::uint32_t littleEndian(const unsigned char* p) {
  return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// The log's running checksum, as SQLite computes it over pairs of 32-bit words.
struct Checksum {
  bool bigEndianWords;
  std::uint32_t s0 = 0, s1 = 0;
  void add(const unsigned char* data, std::size_t n) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
      s0 += (bigEndianWords ? bigEndian(data + i) : littleEndian(data + i)) + s1;
      s1 += (bigEndianWords ? bigEndian(data + i + 4) : littleEndian(data + i + 4)) + s0;
    }
  }
  bool matches(const unsigned char* stored) const { return bigEndian(stored) == s0 && bigEndian(stored + 4) == s1; }
};

template <std::size_t N>
bool readExactly(std::ifstream& in, unsigned char (&bytes)[N]) {
  return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes), N));
}

}  // namespace

bool logOfAnotherFile(const std::string& databaseFile, const std::string& logFile) {
  std::ifstream dbIn(databaseFile, std::ios::binary);
  unsigned char db[kDatabaseHeader];
  if (!readExactly(dbIn, db) || std::memcmp(db, "SQLite format 3", 16) != 0) return false;
  const std::uint32_t storedPageSize = std::uint32_t{db[16]} << 8 | db[17];
  const std::uint32_t dbPageSize = storedPageSize == 1 ? 65536 : storedPageSize;
  const std::uint32_t dbNumber = bigEndian(db + kSaveNumberAt);
  // Not numbered yet: a new file, whose first numbers are all in its log, or one kept before saves
  // were numbered.
  if (dbNumber == 0) return false;

  std::ifstream log(logFile, std::ios::binary);
  unsigned char header[kLogHeader];
  if (!readExactly(log, header)) return false;
  const std::uint32_t magic = bigEndian(header);
  if (magic != kLogMagicLittle && magic != kLogMagicBig) return false;
  Checksum sum{magic == kLogMagicBig};
  sum.add(header, 24);
  if (!sum.matches(header + 24)) return false;  // a log SQLite ignores
  const std::uint32_t pageSize = bigEndian(header + 8);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return false;

  // The numbers of the page-1 images in committed frames, in order.
  std::vector<std::uint32_t> committed, pending;
  std::vector<unsigned char> frame(kFrameHeader + pageSize);
  while (log.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()))) {
    if (std::memcmp(frame.data() + 8, header + 16, 8) != 0) break;  // salts of an earlier log
    Checksum next = sum;
    next.add(frame.data(), 8);
    next.add(frame.data() + kFrameHeader, pageSize);
    if (!next.matches(frame.data() + 16)) break;
    sum = next;
    if (bigEndian(frame.data()) == 1) pending.push_back(bigEndian(frame.data() + kFrameHeader + kSaveNumberAt));
    if (bigEndian(frame.data() + 4) != 0) {  // a commit frame: the database's size after it
      if (pageSize != dbPageSize) return true;
      committed.insert(committed.end(), pending.begin(), pending.end());
      pending.clear();
    }
  }
  if (committed.empty()) return false;
  if (std::find(committed.begin(), committed.end(), dbNumber) != committed.end()) return false;
  return committed.front() != static_cast<std::uint32_t>(nextSaveNumber(dbNumber));
}

}  // namespace zembrola::days
