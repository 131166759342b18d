// The program's entry: fills the compiled-in values and hands over to the shell's start-up.
#include <cstddef>
#include <cstdint>

#include "build_info.h"
#include "core/app_context.h"
#include "lib/quit_signals.h"
#include "lib/startup.h"

extern const std::uint8_t kDefaultWindowIcon[];
extern const std::size_t kDefaultWindowIconSize;

// The quit signals are caught before anything else of the program runs: the libraries' own start
// (the web engine's among them) takes tens of milliseconds before main.
[[gnu::used, gnu::section(".preinit_array")]] static void (*const kCatchQuitSignalsFirst)(int, char**, char**) =
    [](int, char**, char**) { (void)zembrola::catchQuitSignals(); };

int main(int argc, char** argv) {
  zembrola::BuildValues values;
  values.productName = zembrola::build::kProductName;
  values.version = zembrola::build::kVersion;
  values.identifier = zembrola::build::kIdentifier;
  values.packageName = zembrola::build::kPackageName;
  values.description = zembrola::build::kDescription;
  values.authors = zembrola::build::kAuthors;
  values.updateEndpoint = zembrola::build::kUpdateEndpoint;
  values.updatePublicKey = zembrola::build::kUpdatePublicKey;
  values.defaultIcon = {kDefaultWindowIcon, kDefaultWindowIconSize};
  values.assets = zembrola::embeddedAssets();
  values.testPowers = zembrola::build::testPowers();
  // The process arguments configure nothing; only the program's own path is passed on.
  return zembrola::run(argc > 0 ? argv[0] : "zembrola", values);
}
