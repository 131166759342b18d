#include "lib/scheme_handler.h"

#include <QBuffer>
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

void AssetSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  if (url.host() != QString::fromStdString(contractOriginHost()) || job->requestMethod() != "GET") {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // The raw (still percent-encoded) path: the lookup decodes it exactly once.
  const QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();
  auto found = lookupAsset(assets_, std::string_view(path.constData(), static_cast<size_t>(path.size())));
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
