#pragma once
// Serves the embedded page under zembrola://app/ from the compressed asset table (never the disk,
// unless a test build is asked to serve a page build of its own).
#include <QWebEngineUrlSchemeHandler>
#include <QString>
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
  // `pageDir`: a test build's page build on disk, served instead of the table.
  AssetSchemeHandler(std::span<const AssetEntry> assets, std::optional<QString> pageDir, QObject* parent = nullptr)
      : QWebEngineUrlSchemeHandler(parent), assets_(assets), pageDir_(std::move(pageDir)) {}
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  std::optional<AssetResponse> find(std::string_view path) const;

  std::span<const AssetEntry> assets_;
  std::optional<QString> pageDir_;
};

}  // namespace zembrola
