#pragma once
// Serves the embedded page under zembrola://app/ from the compressed asset table (never the disk).
#include <QWebEngineUrlSchemeHandler>
#include <span>

#include "core/asset_table.h"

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
  std::span<const AssetEntry> assets_;
};

}  // namespace zembrola
