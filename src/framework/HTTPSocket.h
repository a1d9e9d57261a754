#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Event.h"
#include "framework/Timer.h"

class QNetworkReply;
class QObject;
class QUrl;

// The header lines of an HTTP answer, in the order they came.
class InternetHeaders {
 public:
  void Add(std::string name, std::string value);
  // The first value of a header, its name compared without regard to case;
  // empty when there is none.
  std::string Value(const std::string& name) const;
  size_t Count() const { return lines_.size(); }
  const std::vector<std::pair<std::string, std::string>>& Lines() const { return lines_; }

 private:
  std::vector<std::pair<std::string, std::string>> lines_;
};

// Asynchronous HTTP GET. Every request ends in exactly one of PageReceived
// (any HTTP status, 404 included, with the whole body) or Error, raised
// from the event loop, never from inside Get; a body that arrives only in
// part (cut off, or not decompressible) is an Error. The body is asked for
// uncompressed; one that a server compresses anyway (gzip or deflate) is
// decompressed here and counts only when its stream ends whole. Only http
// and https addresses with a host are fetched, also where a redirect
// leads. A handler may destroy the socket.
class HTTPSocket {
 public:
  // Error codes, as the update check reports them.
  static constexpr int kErrorTimeout = -1;
  static constexpr int kErrorNoNetwork = 100;
  static constexpr int kErrorRefusedAddress = 101;  // not http(s), no host, too many redirects
  static constexpr int kErrorLostConnection = 102;  // refused, reset or closed early
  static constexpr int kErrorHostNotFound = 103;
  static constexpr int kErrorTooLarge = 108;  // the body passed the cap

  static constexpr int kDefaultTimeoutSeconds = 120;
  static constexpr int64_t kMaxBodyBytes = 1 << 20;
  static constexpr int kMaxRedirects = 5;

  HTTPSocket();
  virtual ~HTTPSocket();
  HTTPSocket(const HTTPSocket&) = delete;
  HTTPSocket& operator=(const HTTPSocket&) = delete;

  // Seconds from Get to the time-out error, on the program's clock; counts
  // over redirects too.
  int Timeout() const { return timeoutSeconds_; }
  void SetTimeout(int seconds);

  // Starts a request. A request still running is dropped without an
  // outcome, so only the newest one reports.
  void Get(const std::string& url);
  bool IsBusy() const { return busy_; }
  // Drops the running request without an outcome.
  void Cancel();

  // url is the address finally fetched (after redirects).
  Event<void(const std::string& url, int32_t httpStatus, const InternetHeaders& headers,
             const std::string& content)>
      PageReceived;
  Event<void(int32_t code)> Error;

  // Tests keep every request on their own machine: a host the filter
  // refuses is not asked and the request fails as if it had no address.
  // Null lets every host through.
  static void SetHostFilterForTests(std::function<bool(const std::string& host)> filter);

 private:
  void Start(const QUrl& url);
  void OnReadyRead();
  void OnFinished();
  void Fail(int32_t code);
  void FailLater(int32_t code);
  void DropReply();

  int timeoutSeconds_ = kDefaultTimeoutSeconds;
  Timer timeout_;
  QNetworkReply* reply_ = nullptr;
  // The receiver of our connections to the reply, so they can be cut
  // without cutting the reply's own (its abort travels on those).
  std::unique_ptr<QObject> receiver_;
  bool busy_ = false;
  int redirects_ = 0;
  std::string body_;
  // Lets a posted outcome find out whether the socket and its request
  // still exist when it runs.
  std::shared_ptr<uint64_t> request_;
};
