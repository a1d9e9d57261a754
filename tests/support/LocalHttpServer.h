#pragma once

// A small HTTP server on 127.0.0.1 for tests, answering each path as the
// test scripts it and recording the paths asked for. Delays run on the
// program's clock, so a test moves them on with Clock::Advance.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Timer.h"

// The text as one gzip member, the way a server compresses a body.
inline std::string Gzip(const std::string& text) {
  static const std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : text) crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  crc ^= 0xFFFFFFFFu;
  // qCompress gives a 4-byte size and a zlib stream: 2 bytes of header,
  // the deflate data, 4 bytes of checksum. gzip wants the deflate data.
  QByteArray zlib =
      qCompress(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())), 9);
  std::string out("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10);
  out.append(zlib.constData() + 6, static_cast<size_t>(zlib.size() - 10));
  const auto size = static_cast<uint32_t>(text.size());
  for (uint32_t word : {crc, size}) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((word >> shift) & 0xFF);
  }
  return out;
}

struct ScriptedAnswer {
  enum class Kind { kAnswer, kNeverAnswer, kCloseAtOnce, kEndless };
  Kind kind = Kind::kAnswer;
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  int delayMs = 0;  // on the program's clock

  static ScriptedAnswer Page(int status, std::string body, int delayMs = 0) {
    ScriptedAnswer a;
    a.status = status;
    a.body = std::move(body);
    a.delayMs = delayMs;
    return a;
  }
  // The body is sent as it stands, announced as gzip-compressed, whatever
  // the request accepts; a part of a gzip stream makes a server that stops
  // partway and says nothing of it (Content-Length counts what is sent).
  static ScriptedAnswer GzipEncoded(int status, std::string body) {
    ScriptedAnswer a = Page(status, std::move(body));
    a.headers.emplace_back("Content-Encoding", "gzip");
    return a;
  }
  static ScriptedAnswer Redirect(std::string location, int status = 302) {
    ScriptedAnswer a;
    a.status = status;
    a.headers.emplace_back("Location", std::move(location));
    return a;
  }
  static ScriptedAnswer NeverAnswer() {
    ScriptedAnswer a;
    a.kind = Kind::kNeverAnswer;
    return a;
  }
  // Reads the request and closes the connection without a byte of answer.
  static ScriptedAnswer CloseAtOnce() {
    ScriptedAnswer a;
    a.kind = Kind::kCloseAtOnce;
    return a;
  }
  // A 200 whose chunked body never ends: the server writes more whenever
  // the client has taken what was written.
  static ScriptedAnswer Endless() {
    ScriptedAnswer a;
    a.kind = Kind::kEndless;
    return a;
  }
};

class LocalHttpServer {
 public:
  LocalHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { Accept(); });
  }
  ~LocalHttpServer() {
    for (auto& c : connections_) {
      if (c) c->abort();
    }
    for (auto& c : connections_) delete c.data();
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int Port() const { return server_.serverPort(); }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(Port()) + path;
  }

  // Paths without a script get the default answer (404 unless set).
  void Answer(const std::string& path, ScriptedAnswer answer) {
    scripts_[path] = std::move(answer);
  }
  void AnswerOthers(ScriptedAnswer answer) { default_ = std::move(answer); }

  // Paths asked for, in order.
  const std::vector<std::string>& Paths() const { return paths_; }
  // Connections accepted so far, and those still open on the server's side
  // (a client that closes its end closes the server's too).
  int Connections() const { return connections_count_; }
  int OpenConnections() const { return open_count_; }
  // Bytes of endless answers handed to the connections so far.
  int64_t EndlessBytesSent() const { return endless_sent_; }

 private:
  struct Pending {
    QPointer<QTcpSocket> socket;
    std::string request;
    bool answered = false;
  };

  void Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      ++connections_count_;
      ++open_count_;
      connections_.push_back(socket);
      auto pending = std::make_shared<Pending>();
      pending->socket = socket;
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, pending] { Read(pending); });
      // The client's close is seen as end of input; the server closes too.
      QObject::connect(socket, &QTcpSocket::readChannelFinished, socket,
                       [socket] { socket->abort(); });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] { --open_count_; });
    }
  }

  void Read(const std::shared_ptr<Pending>& pending) {
    if (!pending->socket || pending->answered) return;
    pending->request += pending->socket->readAll().toStdString();
    size_t end = pending->request.find("\r\n\r\n");
    if (end == std::string::npos) return;
    pending->answered = true;
    // "GET /path HTTP/1.1"
    std::string line = pending->request.substr(0, pending->request.find("\r\n"));
    size_t first = line.find(' ');
    size_t second = line.find(' ', first + 1);
    std::string path =
        first == std::string::npos ? std::string() : line.substr(first + 1, second - first - 1);
    paths_.push_back(path);
    auto script = scripts_.find(path);
    const ScriptedAnswer& answer = script == scripts_.end() ? default_ : script->second;
    switch (answer.kind) {
      case ScriptedAnswer::Kind::kNeverAnswer:
        return;
      case ScriptedAnswer::Kind::kCloseAtOnce:
        pending->socket->abort();
        return;
      case ScriptedAnswer::Kind::kEndless:
        SendEndless(pending->socket);
        return;
      case ScriptedAnswer::Kind::kAnswer:
        break;
    }
    std::string reply = ReplyText(answer);
    if (answer.delayMs <= 0) {
      Send(pending->socket, reply);
      return;
    }
    auto timer = std::make_unique<Timer>();
    Timer* raw = timer.get();
    QPointer<QTcpSocket> socket = pending->socket;
    raw->Action.Bind([socket, reply] { Send(socket, reply); });
    raw->SetPeriod(answer.delayMs);
    raw->SetMode(Timer::kModeSingle);
    timers_.push_back(std::move(timer));
  }

  static std::string ReplyText(const ScriptedAnswer& answer) {
    std::string text = "HTTP/1.1 " + std::to_string(answer.status) + " Scripted\r\n";
    text += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    text += "Connection: close\r\n";
    for (const auto& [name, value] : answer.headers) text += name + ": " + value + "\r\n";
    text += "\r\n";
    return text + answer.body;
  }

  static void Send(const QPointer<QTcpSocket>& socket, const std::string& reply) {
    if (!socket) return;
    socket->write(reply.data(), static_cast<qint64>(reply.size()));
    socket->disconnectFromHost();  // after the bytes are out
  }

  void SendEndless(QTcpSocket* socket) {
    static const std::string kHead =
        "HTTP/1.1 200 Scripted\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    constexpr int kChunk = 16 * 1024;
    static const std::string kChunkText = "4000\r\n" + std::string(kChunk, 'x') + "\r\n";
    socket->write(kHead.data(), static_cast<qint64>(kHead.size()));
    // Kept at a few chunks ahead of the client, so the server itself holds
    // little and sends only as fast as the client takes.
    auto topUp = [socket] {
      while (socket->state() == QAbstractSocket::ConnectedState &&
             socket->bytesToWrite() < 4 * kChunk) {
        socket->write(kChunkText.data(), static_cast<qint64>(kChunkText.size()));
      }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, topUp](qint64 written) {
      endless_sent_ += written;
      topUp();
    });
    topUp();
  }

  QTcpServer server_;
  std::map<std::string, ScriptedAnswer> scripts_;
  ScriptedAnswer default_ = ScriptedAnswer::Page(404, "<html>Not found</html>");
  std::vector<std::string> paths_;
  std::vector<QPointer<QTcpSocket>> connections_;
  std::vector<std::unique_ptr<Timer>> timers_;
  int connections_count_ = 0;
  int open_count_ = 0;
  int64_t endless_sent_ = 0;
};

// Serves events until done() holds; false if it does not within a generous
// real-time bound (a hung test fails instead of blocking the run).
inline bool ServeEventsUntil(const std::function<bool()>& done, int boundMs = 20000) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!done()) {
    if (elapsed.elapsed() > boundMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

// A few more rounds of the event loop, so a second outcome that should
// not come has had its chance, and sockets dropped meanwhile are freed.
inline void ServePendingEvents(int rounds = 20) {
  for (int i = 0; i < rounds; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
