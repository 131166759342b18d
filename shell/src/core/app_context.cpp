/*
 * Assembles the application context from the compiled-in build values and applies a test build's
 * updater overrides. It then checks the version, resolves the access capability and checks the
 * default icon, turning any failure into a ContextError.
 */
#include "core/app_context.h"

#include "core/semver.h"

namespace zembrola {

AppContext createAppContext(const BuildValues& v) {
  AppContext ctx;
  ctx.settings.identifier = v.identifier;
  ctx.settings.productName = v.productName;
  ctx.settings.version = v.version;

  WindowSettings main;
  // The one window's title joins name and version, for example "Zembrola v3.1.5".
  main.title = v.productName + " v" + v.version;
  ctx.settings.windows.push_back(main);

  ctx.capability = mainCapability();
  ctx.settings.packagingIcons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.ico"};

  ctx.settings.updater.dangerousInsecureTransportProtocol = false;
  if (!v.updateEndpoint.empty()) ctx.settings.updater.endpoints.push_back(v.updateEndpoint);
  ctx.settings.updater.pubkey = v.updatePublicKey;
  // A test build's local feed and the key of its packages replace the compiled ones.
  if (v.testPowers.updateEndpoint) ctx.settings.updater.endpoints = {*v.testPowers.updateEndpoint};
  if (v.testPowers.updatePublicKey) ctx.settings.updater.pubkey = *v.testPowers.updatePublicKey;
  ctx.testPowers = v.testPowers;

  // Only the span is copied: the asset table, like the icon bytes, stays in the caller's memory,
  // which has to outlive the context.
  ctx.assets = v.assets;

  const auto version = SemVer::parse(v.version);
  if (!version) {
    throw ContextError("failed to parse the package version `" + v.version + "` as a semantic version");
  }
  ctx.metadata.name = v.productName;
  // The metadata keeps the parsed version's own text rather than the raw build string.
  ctx.metadata.version = version->toString();
  ctx.metadata.description = v.description;
  ctx.metadata.authors = v.authors;
  ctx.metadata.packageName = v.packageName;

  try {
    ctx.authority = AccessAuthority::resolve(ctx.capability);
  } catch (const AccessDataError& e) {
    throw ContextError(std::string("failed to resolve the access capability: ") + e.what());
  }

  // The icon must be exactly 256 × 256 × 4 = 262144 bytes; any other size fails before the context
  // is returned.
  if (v.defaultIcon.size() != static_cast<size_t>(kDefaultIconSize) * kDefaultIconSize * 4) {
    throw ContextError("the default window icon is not " + std::to_string(kDefaultIconSize) + "x" +
                       std::to_string(kDefaultIconSize) + " RGBA pixels");
  }
  ctx.defaultIcon = v.defaultIcon;
  return ctx;
}

}  // namespace zembrola
