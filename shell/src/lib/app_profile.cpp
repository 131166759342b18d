/*
 * Builds the named web profile the page runs in, keeping persistent storage and cache in their own
 * subfolders of the data folder.
 */
#include "lib/app_profile.h"

#include <QDir>

#include "core/contract.h"
#include "lib/scheme_handler.h"

namespace zembrola {

QWebEngineProfile* createAppProfile(const QString& dataDir, std::span<const AssetEntry> assets, QObject* parent,
                                    std::optional<QString> pageDir) {
  auto* profile = new QWebEngineProfile(QStringLiteral("zembrola"), parent);
  profile->setPersistentStoragePath(QDir(dataDir).filePath("profile"));
  profile->setCachePath(QDir(dataDir).filePath("cache"));
  // The handler's parent is the profile, so it is deleted together with the profile that uses it.
  profile->installUrlSchemeHandler(QByteArray::fromStdString(contractOriginScheme()),
                                   new AssetSchemeHandler(assets, std::move(pageDir), profile));
  return profile;
}

}  // namespace zembrola
