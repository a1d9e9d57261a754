#include "framework/HTTPSocket.h"

#include <zlib.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <algorithm>
#include <cctype>

#include "framework/internal/WebAddress.h"

namespace {

std::function<bool(const std::string&)> gHostFilter;

// One manager for every socket; it goes with the application object.
QNetworkAccessManager* Manager() {
  static QPointer<QNetworkAccessManager> manager;
  if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
  return manager;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

int32_t ErrorCodeFor(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::HostNotFoundError:
      return HTTPSocket::kErrorHostNotFound;
    case QNetworkReply::TimeoutError:
      return HTTPSocket::kErrorTimeout;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
      return HTTPSocket::kErrorNoNetwork;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
      return HTTPSocket::kErrorRefusedAddress;
    default:
      return HTTPSocket::kErrorLostConnection;
  }
}

// The error Qt raises for an answer of this HTTP status; none below 400.
QNetworkReply::NetworkError ErrorOfStatus(int status) {
  switch (status) {
    case 400:
    case 418:
      return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
      return QNetworkReply::AuthenticationRequiredError;
    case 403:
      return QNetworkReply::ContentAccessDenied;
    case 404:
      return QNetworkReply::ContentNotFoundError;
    case 405:
      return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
      return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
      return QNetworkReply::ContentConflictError;
    case 410:
      return QNetworkReply::ContentGoneError;
    case 500:
      return QNetworkReply::InternalServerError;
    case 501:
      return QNetworkReply::OperationNotImplementedError;
    case 503:
      return QNetworkReply::ServiceUnavailableError;
    default:
      break;
  }
  if (status > 500) return QNetworkReply::UnknownServerError;
  if (status >= 400) return QNetworkReply::UnknownContentError;
  return QNetworkReply::NoError;
}

// Any error the status does not account for (connection, TLS, a body that
// would not decompress) means the page did not arrive whole. A proxy's
// demand is below the server's answers: no page either.
bool AnswerArrivedWhole(QNetworkReply::NetworkError error, int status) {
  if (error == QNetworkReply::NoError) return true;
  return error >= QNetworkReply::ContentAccessDenied && error == ErrorOfStatus(status);
}

enum class Body { kWhole, kNotWhole, kTooLarge };

// Undoes the Content-Encoding a server applied although the request asked
// for none. The toolkit's own decompression does not notice a stream that
// ends early, so the body is checked here: a gzip or zlib stream must run
// to its end, checksum and length included, with nothing left over but
// further whole gzip members.
Body DecodeBody(const std::string& encodingHeader, std::string& body) {
  std::string encoding;
  for (char c : encodingHeader) {
    if (c != ' ' && c != '\t')
      encoding += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (encoding.empty() || encoding == "identity") return Body::kWhole;
  // An encoding we cannot undo leaves bytes that are not the page.
  if (encoding != "gzip" && encoding != "x-gzip" && encoding != "deflate") return Body::kNotWhole;
  // No body at all is an empty page (a 204 or 304 has none to encode).
  if (body.empty()) return Body::kWhole;

  z_stream stream{};
  // 32: a gzip or a zlib header, whichever the stream starts with.
  if (inflateInit2(&stream, MAX_WBITS + 32) != Z_OK) return Body::kNotWhole;
  stream.next_in = reinterpret_cast<Bytef*>(body.data());
  stream.avail_in = static_cast<uInt>(body.size());
  std::string out;
  char chunk[16384];
  Body result = Body::kNotWhole;
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    int status = inflate(&stream, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - stream.avail_out);
    if (static_cast<int64_t>(out.size()) > HTTPSocket::kMaxBodyBytes) {
      result = Body::kTooLarge;
      break;
    }
    if (status == Z_STREAM_END) {
      if (stream.avail_in == 0) {
        result = Body::kWhole;
        break;
      }
      // gzip allows several members one after another; only gzip does.
      const auto* rest = stream.next_in;
      if (encoding == "deflate" || stream.avail_in < 2 || rest[0] != 0x1f || rest[1] != 0x8b ||
          inflateReset(&stream) != Z_OK) {
        break;
      }
      continue;
    }
    // Out of input before the stream's end: cut short.
    if (status != Z_OK) break;
  }
  inflateEnd(&stream);
  if (result == Body::kWhole) body = std::move(out);
  return result;
}

}  // namespace

void InternetHeaders::Add(std::string name, std::string value) {
  lines_.emplace_back(std::move(name), std::move(value));
}

std::string InternetHeaders::Value(const std::string& name) const {
  for (const auto& [key, value] : lines_) {
    if (SameNameIgnoringCase(key, name)) return value;
  }
  return {};
}

HTTPSocket::HTTPSocket() : receiver_(std::make_unique<QObject>()) {
  timeout_.Action.Bind([this] {
    if (busy_) Fail(kErrorTimeout);
  });
}

HTTPSocket::~HTTPSocket() {
  Cancel();
}

void HTTPSocket::SetTimeout(int seconds) {
  timeoutSeconds_ = std::clamp(seconds, 1, 86400);
}

void HTTPSocket::Get(const std::string& url) {
  Cancel();
  busy_ = true;
  redirects_ = 0;
  request_ = std::make_shared<uint64_t>(0);
  QUrl parsed = ParseWebAddress(url);
  if (!IsWebUrl(parsed)) {
    FailLater(kErrorRefusedAddress);
    return;
  }
  timeout_.SetPeriod(timeoutSeconds_ * 1000);
  timeout_.SetMode(Timer::kModeSingle);
  Start(parsed);
}

void HTTPSocket::Cancel() {
  DropReply();
  timeout_.SetMode(Timer::kModeOff);
  busy_ = false;
  request_.reset();
  body_.clear();
}

void HTTPSocket::Start(const QUrl& url) {
  body_.clear();
  if (gHostFilter && !gHostFilter(url.host().toStdString())) {
    FailLater(kErrorHostNotFound);
    return;
  }
  QNetworkRequest request(url);
  // Redirects are followed here, so each target passes the address check.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  // The toolkit would decompress without noticing a body cut short; asked
  // by name, it passes the bytes on as they came and DecodeBody checks them.
  request.setRawHeader("Accept-Encoding", "identity");
  reply_ = Manager()->get(request);
  // Past the cap the body is refused anyway; an unbounded buffer would let
  // a server fill memory faster than the cap is checked.
  reply_->setReadBufferSize(kMaxBodyBytes + 1);
  QObject* receiver = receiver_.get();
  QObject::connect(reply_, &QNetworkReply::readyRead, receiver, [this] { OnReadyRead(); });
  QObject::connect(reply_, &QNetworkReply::finished, receiver, [this] { OnFinished(); });
  // The reply goes with the manager, which goes with the application
  // object; a socket destroyed after them must not reach for it.
  QObject::connect(reply_, &QObject::destroyed, receiver, [this] { reply_ = nullptr; });
}

void HTTPSocket::OnReadyRead() {
  QByteArray chunk = reply_->readAll();
  if (static_cast<int64_t>(body_.size()) + chunk.size() > kMaxBodyBytes) {
    Fail(kErrorTooLarge);
    return;
  }
  body_.append(chunk.constData(), static_cast<size_t>(chunk.size()));
}

void HTTPSocket::OnFinished() {
  QNetworkReply* reply = reply_;
  QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid() || !AnswerArrivedWhole(reply->error(), status.toInt())) {
    Fail(ErrorCodeFor(reply->error()));
    return;
  }
  int32_t httpStatus = status.toInt();
  // A redirect status that names no place to go is an answer like any
  // other; followed, it would lead back to the same address.
  QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
  if (httpStatus >= 300 && httpStatus < 400 && target.isValid() && !target.isEmpty()) {
    QUrl next = reply->url().resolved(target);
    DropReply();
    if (++redirects_ > kMaxRedirects || !IsWebUrl(next)) {
      Fail(kErrorRefusedAddress);
      return;
    }
    Start(next);
    return;
  }
  QByteArray rest = reply->readAll();
  if (static_cast<int64_t>(body_.size()) + rest.size() > kMaxBodyBytes) {
    Fail(kErrorTooLarge);
    return;
  }
  body_.append(rest.constData(), static_cast<size_t>(rest.size()));
  switch (DecodeBody(reply->rawHeader("Content-Encoding").toStdString(), body_)) {
    case Body::kWhole:
      break;
    case Body::kNotWhole:
      Fail(kErrorLostConnection);
      return;
    case Body::kTooLarge:
      Fail(kErrorTooLarge);
      return;
  }

  // Everything the handler gets is its own: it may destroy this socket.
  std::string url = reply->url().toString(QUrl::FullyEncoded).toStdString();
  InternetHeaders headers;
  for (const auto& [name, value] : reply->rawHeaderPairs()) {
    headers.Add(name.toStdString(), value.toStdString());
  }
  std::string content = std::move(body_);
  DropReply();
  timeout_.SetMode(Timer::kModeOff);
  busy_ = false;
  request_.reset();
  body_.clear();
  PageReceived(url, httpStatus, headers, content);
}

void HTTPSocket::Fail(int32_t code) {
  DropReply();
  timeout_.SetMode(Timer::kModeOff);
  busy_ = false;
  request_.reset();
  body_.clear();
  // The handler may destroy this socket: nothing is touched after it.
  Error(code);
}

void HTTPSocket::FailLater(int32_t code) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  std::weak_ptr<uint64_t> request = request_;
  QMetaObject::invokeMethod(
      app,
      [this, request, code] {
        // Gone with its socket, or replaced by a newer request.
        if (request.expired()) return;
        Fail(code);
      },
      Qt::QueuedConnection);
}

void HTTPSocket::SetHostFilterForTests(std::function<bool(const std::string& host)> filter) {
  gHostFilter = std::move(filter);
}

void HTTPSocket::DropReply() {
  if (!reply_) return;
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  // Ours are cut first: aborting raises finished, which must not reach us.
  QObject::disconnect(reply, nullptr, receiver_.get(), nullptr);
  if (reply->isRunning()) reply->abort();
  // May be inside one of its own signals.
  reply->deleteLater();
}
