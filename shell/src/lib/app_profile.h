#pragma once
// The web profile the page runs in: its storage under the data folder and the embedded origin's
// scheme handler. Shared by the program and the bare window the start-up bench compares it with.
#include <QString>
#include <QWebEngineProfile>
#include <optional>
#include <span>

#include "core/asset_table.h"

namespace zembrola {

// `pageDir`: a test build's page build on disk, served instead of `assets`.
QWebEngineProfile* createAppProfile(const QString& dataDir, std::span<const AssetEntry> assets, QObject* parent,
                                    std::optional<QString> pageDir = std::nullopt);

}  // namespace zembrola
