#include "build_info.h"
#include "core/asset_table.h"
#include "lib/page_scripts.h"

int main() { return zembrola::embeddedAssets().size() + zembrola::pageScripts().size() > 1000000 ? 1 : 0; }
