#include "lib/scheme_handler.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "core/assets.h"
#include "core/contract.h"

namespace zembrola {

void registerAppScheme() {
  QWebEngineUrlScheme scheme(QByteArray::fromStdString(contractOriginScheme()));
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

namespace {

// A file of a page build on disk under its asset key. Neither a ".." part nor a symbolic link
// may lead out of `dir`.
std::optional<std::string> readPageFile(const QString& dir, const std::string& key) {
  const QString k = QString::fromStdString(key);
  if (k.split('/').contains(QStringLiteral(".."))) return std::nullopt;
  const QString root = QFileInfo(dir).canonicalFilePath();
  const QFileInfo info(dir + k);
  const QString real = info.canonicalFilePath();
  if (root.isEmpty() || real.isEmpty() || !real.startsWith(root + '/') || !QFileInfo(real).isFile()) return std::nullopt;
  QFile file(real);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll().toStdString();
}

}  // namespace

std::optional<AssetResponse> AssetSchemeHandler::find(std::string_view path) const {
  // Test runs may serve a page build of their own: the page's settings are fixed when it is built,
  // and a test that needs other settings (a local webhook) cannot rebuild the program for them.
  if (pageDir_) {
    const QString dir = *pageDir_;
    return lookupAsset([dir](const std::string& key) { return readPageFile(dir, key); }, path);
  }
  return lookupAsset(assets_, path);
}

void AssetSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  if (url.host() != QString::fromStdString(contractOriginHost()) || job->requestMethod() != "GET") {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // The raw (still percent-encoded) path: the lookup decodes it exactly once.
  const QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();
  auto found = find(std::string_view(path.constData(), static_cast<size_t>(path.size())));
  if (!found) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  auto* buffer = new QBuffer(job);
  buffer->setData(QByteArray::fromStdString(found->body));
  buffer->open(QIODevice::ReadOnly);
  job->reply(QByteArray::fromStdString(found->contentType), buffer);
}

}  // namespace zembrola
