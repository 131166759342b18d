// Serving the embedded page: lookup, fallbacks, decoding, corrupt entries and content types.
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>

#include "core/assets.h"

namespace zembrola {
namespace {

// Compresses at quality 5 into a buffer sized to Brotli's worst case plus slack. The buffer is
// then shrunk to the size the encoder reports back through `size`.
std::string compress(const std::string& in) {
  size_t size = BrotliEncoderMaxCompressedSize(in.size()) + 16;
  std::string out(size, '\0');
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, in.size(),
                                    reinterpret_cast<const uint8_t*>(in.data()), &size,
                                    reinterpret_cast<uint8_t*>(out.data())));
  out.resize(size);
  return out;
}

class Assets : public ::testing::Test {
 protected:
  // A corrupt entry stores 12 fixed bytes instead of a compressed stream. The table points into
  // stored_ and paths_, and deque::push_back does not move existing elements, so those pointers
  // stay valid as entries are added.
  void add(const std::string& path, const std::string& bytes, bool corrupt = false) {
    stored_.push_back(corrupt ? std::string("\x1b\xff\xff\xff garbage", 12) : compress(bytes));
    paths_.push_back(path);
    const std::string& s = stored_.back();
    table_.push_back({paths_.back(), reinterpret_cast<const unsigned char*>(s.data()), s.size()});
  }
  void SetUp() override {
    add("/index.html", "<!doctype html><title>home</title>");
    add("/assets/index-1.js", std::string(300000, 'x'));  // larger than one 4096-byte step
    add("/assets/index-2.css", "body{}");
    add("/about.html", "about page");
    add("/guide/index.html", "guide page");
    add("/ä b.txt", "umlaut");
    add("/%61.txt", "literal percent name");
    add("/secret.txt", "top level");
    add("/broken.js", "", true);
    add("/icon.ico", std::string("\x00\x00\x01\x00", 4) + "icon");
  }
  // Looks a request path up in this fixture's table.
  std::optional<AssetResponse> get(std::string_view path) { return lookupAsset(table_, path); }

  std::deque<std::string> stored_;
  std::deque<std::string> paths_;
  std::vector<AssetEntry> table_;
};

// A request path and the table key whose entry must answer it.
struct Served {
  const char* request;
  const char* key;
};
class Lookup : public Assets, public ::testing::WithParamInterface<Served> {};
TEST_P(Lookup, ServesTheRightEntry) {
  auto found = get(GetParam().request);
  ASSERT_TRUE(found) << GetParam().request;
  EXPECT_EQ(found->key, GetParam().key) << GetParam().request;
}
// Paths with no entry are answered by "/index.html"; this includes client routes, ".." parts and a
// corrupt entry. A name without an entry of its own is also found as name.html or name/index.html.
INSTANTIATE_TEST_SUITE_P(
    Paths, Lookup,
    ::testing::Values(Served{"/", "/index.html"}, Served{"", "/index.html"}, Served{"/index.html", "/index.html"},
                      Served{"/assets/index-2.css/", "/assets/index-2.css"},   // one trailing slash dropped
                      Served{"/bets/today", "/index.html"},                     // client route
                      Served{"/about", "/about.html"}, Served{"/guide", "/guide/index.html"},
                      Served{"/guide/", "/guide/index.html"},
                      Served{"/%C3%A4%20b.txt", "/ä b.txt"},                    // percent-decoded
                      Served{"/%2561.txt", "/%61.txt"},                         // ...exactly once
                      Served{"/assets\\index-2.css", "/assets/index-2.css"},    // both separators
                      Served{"//assets/./index-2.css", "/assets/index-2.css"},  // empty and "." parts
                      Served{"/assets/../secret.txt", "/index.html"},           // ".." stays a part
                      Served{"/broken.js", "/index.html"}));                    // corrupt entry = missing

// The whole 300000-byte body comes back, so decompression runs past the first 4096-byte step.
TEST_F(Assets, DecompressesWholeLargeEntries) {
  auto found = get("/assets/index-1.js");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->body.size(), 300000u);
  EXPECT_EQ(found->contentType, "text/javascript");
}

// With an empty table not even the document fallback exists, so lookup yields nothing.
TEST_F(Assets, NothingWhenEvenTheDocumentIsMissing) {
  std::vector<AssetEntry> none;
  EXPECT_FALSE(lookupAsset(none, "/"));
}

// Each invalid UTF-8 sequence in the decoded path becomes one U+FFFD, stored as the bytes EF BF
// BD, and a cut multi-byte sequence counts as a single one. So all three requests reach the added
// entry.
TEST_F(Assets, InvalidUtf8BecomesReplacementCharacter) {
  add("/\xEF\xBF\xBD.txt", "replaced");
  for (const char* request : {"/%FF.txt", "/%E4%B8.txt", "/%F0%9F%98.txt"}) {  // a cut sequence is one
    auto found = get(request);
    ASSERT_TRUE(found) << request;
    EXPECT_EQ(found->body, "replaced") << request;
  }
  // The dereference is sound because the fixture's "/index.html" answers any missing path.
  EXPECT_EQ(get("/%FF%FE.txt")->key, "/index.html");  // two bad bytes, two characters: no such entry
}

// The fallback document is typed as text/html even for a ".js" request. The icon's type comes from
// its leading bytes.
TEST_F(Assets, DocumentIsHtmlAndIconByItsBytes) {
  EXPECT_EQ(get("/")->contentType, "text/html");
  EXPECT_EQ(get("/nowhere.js")->contentType, "text/html");  // the document answers, typed as itself
  EXPECT_EQ(get("/icon.ico")->contentType, "image/vnd.microsoft.icon");
}

struct TypeCase {
  const char* path;
  std::string bytes;
  const char* type;
};
class ContentType : public ::testing::TestWithParam<TypeCase> {};
// Leading bytes decide first, except for ".svg". Otherwise the last extension of the last path
// part decides, in any letter case, and an unknown or missing extension gives "text/html".
TEST_P(ContentType, ByBytesThenExtension) {
  EXPECT_EQ(contentTypeFor(GetParam().path, GetParam().bytes), GetParam().type) << GetParam().path;
}
// The standard eight-byte PNG signature followed by other bytes.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest";
// "/dir.v2/file" is typed text/html, so a dot in a folder name does not count as an extension.
INSTANTIATE_TEST_SUITE_P(
    Types, ContentType,
    ::testing::Values(TypeCase{"/a.css", "x", "text/css"}, TypeCase{"/a.less", "x", "text/css"},
                      TypeCase{"/a.sass", "x", "text/css"}, TypeCase{"/a.styl", "x", "text/css"},
                      TypeCase{"/a.csv", "x", "text/csv"}, TypeCase{"/a.html", "x", "text/html"},
                      TypeCase{"/a.ico", "x", "image/vnd.microsoft.icon"}, TypeCase{"/a.js", "x", "text/javascript"},
                      TypeCase{"/a.mjs", "x", "text/javascript"}, TypeCase{"/a.json", "{}", "application/json"},
                      TypeCase{"/a.jsonld", "{}", "application/ld+json"}, TypeCase{"/a.mp4", "x", "video/mp4"},
                      TypeCase{"/a.bin", "x", "application/octet-stream"}, TypeCase{"/a.rtf", "x", "application/rtf"},
                      TypeCase{"/a.svg", "<svg/>", "image/svg+xml"}, TypeCase{"/a.txt", "x", "text/plain"},
                      TypeCase{"/a.woff3", "x", "text/html"}, TypeCase{"/noext", "x", "text/html"},
                      TypeCase{"/a.tar.gz", "x", "text/html"},    // the last extension decides
                      TypeCase{"/a.CSS", "x", "text/css"},        // extension case does not matter
                      TypeCase{"/a.js", kPng, "image/png"},       // leading bytes win...
                      TypeCase{"/a.bin", std::string("\x00\x00\x01\x00", 4), "image/vnd.microsoft.icon"},
                      TypeCase{"/a.svg", kPng, "image/svg+xml"},  // ...except for .svg
                      TypeCase{"/dir.v2/file", "x", "text/html"}));

}  // namespace
}  // namespace zembrola
