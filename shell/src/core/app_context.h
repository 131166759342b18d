#pragma once
// The application context: everything the shell needs, built once from compiled-in values.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/app_handle.h"
#include "core/asset_table.h"
#include "core/test_powers.h"

namespace zembrola {

struct WindowSettings {
  std::string label = "main";
  std::string url = "index.html";
  std::string title;
  int width = 1310, height = 800;
  int minWidth = 800, minHeight = 600;
  bool center = true;
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  bool decorations = true, visible = true, focus = true;
  bool fullscreen = false, maximized = false, alwaysOnTop = false;
  bool dragDropEnabled = true;
  bool create = true;
};

struct AppSettings {
  std::string identifier;
  std::string productName;
  std::string version;
  std::vector<WindowSettings> windows;
  UpdaterSettings updater;
  std::vector<std::string> packagingIcons;  // relative to the shell's folder
};

inline constexpr int kDefaultIconSize = 256;  // square, RGBA, row by row

struct AppContext {
  AppSettings settings;
  AppMetadata metadata;
  std::span<const std::uint8_t> defaultIcon;  // kDefaultIconSize^2 * 4 bytes
  std::span<const AssetEntry> assets;
  AccessCapability capability;
  AccessAuthority authority;
  TestPowers testPowers;  // empty in a release build
};

// The compiled-in values the context is made from.
struct BuildValues {
  std::string productName;   // "Zembrola"
  std::string version;       // "3.1.5"
  std::string identifier;    // "com.zembrola.desktop"
  std::string packageName;   // "zembrola"
  std::string description;
  std::string authors;
  std::string updateEndpoint;  // empty: no endpoint
  std::string updatePublicKey;
  std::span<const std::uint8_t> defaultIcon;
  std::span<const AssetEntry> assets;
  TestPowers testPowers;  // empty in a release build
};

// Thrown when a compiled-in value does not parse; the message says which and why.
struct ContextError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

AppContext createAppContext(const BuildValues& values);

}  // namespace zembrola
