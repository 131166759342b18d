#pragma once
// Serves the embedded page under zembrola://app/ from the compressed asset table (never the disk,
// unless a test build is asked to serve a page build of its own).
#include <QWebEngineUrlSchemeHandler>
#include <optional>
#include <span>
#include <string_view>

#include "core/asset_table.h"
#include "core/assets.h"

namespace zembrola {

// Registers the scheme with the web engine; must run before the application object exists.
void registerAppScheme();

class AssetSchemeHandler final : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  AssetSchemeHandler(std::span<const AssetEntry> assets, QObject* parent = nullptr)
      : QWebEngineUrlSchemeHandler(parent), assets_(assets) {}
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  std::optional<AssetResponse> find(std::string_view path) const;

  std::span<const AssetEntry> assets_;
};

}  // namespace zembrola
