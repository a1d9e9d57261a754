/*
 * Drives HTTPSocket against a LocalHttpServer on the loopback address and checks that each request
 * produces exactly one outcome: a page through PageReceived or an error code through Error. The
 * fixture binds both handlers to record into got and destroy the socket from inside. Fetch then
 * waits on the event loop for the outcome and lets a possible second one arrive. Tests that loop
 * over rows call SetUp again on every pass, because the previous socket has destroyed itself.
 * Timeouts run on the program's Clock, which tests advance by hand.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Clock.h"
#include "framework/HTTPSocket.h"
#include "support/LocalHttpServer.h"

namespace {

// Tally of what the handlers saw. Count adds pages and errors, so anything above one means a
// request was reported twice.
struct Outcomes {
  int pages = 0;
  int errors = 0;
  int32_t status = 0;
  int32_t code = 0;
  std::string url;
  std::string content;
  std::string contentLength;
  int Count() const { return pages + errors; }
};

class HTTPSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Nothing leaves this machine, also where a redirect points.
    HTTPSocket::SetHostFilterForTests([](const std::string& host) { return host == "127.0.0.1"; });
    // SetUp also runs by hand inside row loops to replace a socket that the handlers have reset.
    socket = std::make_unique<HTTPSocket>();
    // The timeout is in seconds; the timeout test sees 5 become 5000 ms on Clock. Thirty is far
    // past any answer here.
    socket->SetTimeout(30);
    // Every outcome releases the socket from inside its own handler.
    socket->PageReceived.Bind([this](const std::string& url, int32_t status,
                                     const InternetHeaders& headers, const std::string& content) {
      ++got.pages;
      got.url = url;
      got.status = status;
      got.content = content;
      // The header name is looked up in mixed case, so Value must match names regardless of case.
      got.contentLength = headers.Value("content-LENGTH");
      // This destroys the socket while it is still emitting, which every outcome must survive.
      socket.reset();
    });
    socket->Error.Bind([this](int32_t code) {
      ++got.errors;
      got.code = code;
      socket.reset();
    });
  }

  // Removes the loopback-only filter so that later tests get the normal host check.
  void TearDown() override { HTTPSocket::SetHostFilterForTests(nullptr); }

  // Fetches and waits for the outcome, then gives a second one its chance.
  void Fetch(const std::string& url) {
    socket->Get(url);
    ASSERT_TRUE(ServeEventsUntil([this] { return got.Count() > 0; })) << url;
    // One more pass of pending events gives a late duplicate the chance to arrive before the count
    // is checked.
    ServePendingEvents();
    EXPECT_EQ(got.Count(), 1) << url;
  }

  LocalHttpServer server;
  std::unique_ptr<HTTPSocket> socket;
  Outcomes got;
};

// The replies the network layer is running for us.
std::vector<QNetworkReply*> RunningReplies() {
  // Looks at the network managers parented directly to the application. A reply still running
  // there means a request was not really given up.
  std::vector<QNetworkReply*> running;
  for (QNetworkAccessManager* manager :
       QCoreApplication::instance()->findChildren<QNetworkAccessManager*>(
           Qt::FindDirectChildrenOnly)) {
    for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>()) {
      if (reply->isRunning()) running.push_back(reply);
    }
  }
  return running;
}

// The most this machine's TCP may hold for one loopback connection, in
// the receiver's and the sender's kernel buffers together.
int64_t KernelSocketBufferBytes() {
  // Adds the largest receive size and the largest send size from /proc, taking each as at least 8
  // << 20 = 8,388,608 bytes. That floor also applies when a file cannot be read and most stays 0.
  int64_t total = 0;
  for (const char* file : {"/proc/sys/net/ipv4/tcp_rmem", "/proc/sys/net/ipv4/tcp_wmem"}) {
    int64_t least = 0, usual = 0, most = 0;
    std::ifstream(file) >> least >> usual >> most;
    total += std::max<int64_t>(most, 8 << 20);
  }
  return total;
}

// Chains /hop0 to /hop1 and on, each hop redirecting to the next, with the last answering
// 'landed'. With hops = 5 the chain has six paths.
std::string Redirects(LocalHttpServer& server, int hops) {
  for (int i = 0; i < hops; ++i) {
    server.Answer("/hop" + std::to_string(i),
                  ScriptedAnswer::Redirect("/hop" + std::to_string(i + 1)));
  }
  server.Answer("/hop" + std::to_string(hops), ScriptedAnswer::Page(200, "landed"));
  return "/hop0";
}

}  // namespace

TEST_F(HTTPSocketTest, PagesAndErrorsFromTheServer) {
  // A body of exactly kMaxBodyBytes is a page, and the row with one byte more is too large.
  const std::string megabyte(HTTPSocket::kMaxBodyBytes, 'x');
  // The rows show that a redirect with an empty or unparsable target comes back as the redirect
  // page itself. A redirect to a non-HTTP scheme is refused, and a 407 ends as a lost connection.
  struct Row {
    std::string path;
    ScriptedAnswer answer;
    int32_t status;  // 0: an error is expected
    int32_t code;
    std::string content;
  };
  // clang-format off
  const Row rows[] = {
      {"/ok",       ScriptedAnswer::Page(200, "hello"),                 200, 0,   "hello"},
      {"/missing",  ScriptedAnswer::Page(404, "<html>gone</html>"),     404, 0,   "<html>gone</html>"},
      {"/broken",   ScriptedAnswer::Page(500, "oops"),                  500, 0,   "oops"},
      {"/empty",    ScriptedAnswer::Page(200, ""),                      200, 0,   ""},
      {"/full",     ScriptedAnswer::Page(200, megabyte),                200, 0,   megabyte},
      {"/over",     ScriptedAnswer::Page(200, megabyte + "y"),          0,   HTTPSocket::kErrorTooLarge, ""},
      {"/to-file",  ScriptedAnswer::Redirect("file:///etc/passwd"),     0,   HTTPSocket::kErrorRefusedAddress, ""},
      {"/to-data",  ScriptedAnswer::Redirect("data:text/plain,hi"),     0,   HTTPSocket::kErrorRefusedAddress, ""},
      {"/to-js",    ScriptedAnswer::Redirect("javascript:alert(1)", 301), 0, HTTPSocket::kErrorRefusedAddress, ""},
      {"/elsewhere", ScriptedAnswer::Redirect("http://fenwix.invalid/"), 0, HTTPSocket::kErrorHostNotFound, ""},
      {"/to-ok",    ScriptedAnswer::Redirect("/ok", 307),               200, 0,   "hello"},
      {"/no-place", ScriptedAnswer::Page(302, "moved"),                 302, 0,   "moved"},
      {"/blank-to", ScriptedAnswer::Redirect(""),                       302, 0,   ""},
      {"/bad-to",   ScriptedAnswer::Redirect("http://[::1", 301),       301, 0,   ""},
      {"/closes",   ScriptedAnswer::CloseAtOnce(),                      0,   HTTPSocket::kErrorLostConnection, ""},
      {"/proxy",    ScriptedAnswer::Page(407, "a proxy's page"),        0,   HTTPSocket::kErrorLostConnection, ""},
  };
  // clang-format on
  for (const Row& row : rows) server.Answer(row.path, row.answer);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    got = {};
    // A fresh socket is needed for each row because the last outcome reset the previous one.
    SetUp();
    Fetch(server.Url(row.path));
    // Both handlers reset the socket, so it is gone after any row.
    EXPECT_EQ(socket, nullptr);
    if (row.status != 0) {
      EXPECT_EQ(got.pages, 1);
      EXPECT_EQ(got.status, row.status);
      // EXPECT_TRUE is used so that a megabyte-long mismatch prints only its size.
      EXPECT_TRUE(got.content == row.content) << got.content.size() << " bytes";
      // The length header must match the body, for example "5" for hello.
      EXPECT_EQ(got.contentLength, std::to_string(row.content.size()));
    } else {
      EXPECT_EQ(got.errors, 1);
      EXPECT_EQ(got.code, row.code);
    }
  }
}

// Qt reports an error of its own for every status from 400 on; those
// answers are still pages, body and all.
TEST_F(HTTPSocketTest, EveryErrorStatusIsAPageWithItsStatus) {
  // 999 lies outside the standard codes and still comes back as a page with its status.
  for (int status : {400, 401, 402, 403, 404, 405, 406, 408, 409, 410, 418,
                     429, 451, 499, 500, 501, 502, 503, 504, 599, 999}) {
    SCOPED_TRACE(status);
    const std::string path = "/status" + std::to_string(status);
    server.Answer(path, ScriptedAnswer::Page(status, "page " + std::to_string(status)));
    got = {};
    SetUp();
    Fetch(server.Url(path));
    EXPECT_EQ(got.pages, 1);
    EXPECT_EQ(got.status, status);
    EXPECT_EQ(got.content, "page " + std::to_string(status));
  }
}

// A body that does not decompress never arrived: whatever part of it came
// through is no page, whatever the status says. One that decompresses past
// the cap is too large, as a plain one would be.
TEST_F(HTTPSocketTest, CompressedBodyThatCannotBeDecompressedIsAFailedRequest) {
  // Far more zeros than any page, in a few kilobytes.
  const std::string bomb = Gzip(std::string(20 << 20, '\0'));
  // The bomb stays under 64 KiB but unpacks to 20 << 20 bytes, twenty times the cap. Only a limit
  // on decompressed size stops it.
  ASSERT_LT(bomb.size(), 64u << 10);
  const std::string garbage = "these bytes are no gzip stream";
  const int32_t lost = HTTPSocket::kErrorLostConnection, large = HTTPSocket::kErrorTooLarge;
  const std::string full(HTTPSocket::kMaxBodyBytes, 'z');
  // Builds a page carrying the given Content-Encoding header over a body that is already encoded.
  auto encoded = [](const std::string& encoding, std::string body) {
    ScriptedAnswer a = ScriptedAnswer::Page(200, std::move(body));
    a.headers.emplace_back("Content-Encoding", encoding);
    return a;
  };
  // The deflate row uses mid(4) to strip the four-byte length that qCompress puts before its zlib
  // stream. The 'br' row sends an encoding that ends as a lost connection.
  struct Row {
    std::string path;
    ScriptedAnswer answer;
    int32_t status;  // 0: an error is expected
    int32_t code;
    std::string content;
  };
  // clang-format off
  const Row rows[] = {
      {"/gzip",         ScriptedAnswer::GzipEncoded(200, Gzip("hello, compressed")), 200, 0,     "hello, compressed"},
      {"/gzip-404",     ScriptedAnswer::GzipEncoded(404, Gzip("not here")),          404, 0,     "not here"},
      {"/x-gzip",       encoded("X-Gzip", Gzip("old name")),                          200, 0,     "old name"},
      {"/deflate",      encoded("deflate", qCompress("zlib").mid(4).toStdString()),  200, 0,     "zlib"},
      {"/identity",     encoded("identity", "as it is"),                             200, 0,     "as it is"},
      {"/empty-gzip",   ScriptedAnswer::GzipEncoded(200, ""),                        200, 0,     ""},
      {"/at-cap",       ScriptedAnswer::GzipEncoded(200, Gzip(full)),                200, 0,     full},
      {"/past-cap",     ScriptedAnswer::GzipEncoded(200, Gzip(full + "z")),          0,   large, ""},
      {"/bomb",         ScriptedAnswer::GzipEncoded(200, bomb),                      0,   large, ""},
      {"/bomb-404",     ScriptedAnswer::GzipEncoded(404, bomb),                      0,   large, ""},
      {"/garbage",      ScriptedAnswer::GzipEncoded(200, garbage),                   0,   lost,  ""},
      {"/garbage-500",  ScriptedAnswer::GzipEncoded(500, garbage),                   0,   lost,  ""},
      {"/unknown",      encoded("br", "\x0b\x02\x80hello\x03"),                      0,   lost,  ""},
  };
  // clang-format on
  for (const Row& row : rows) server.Answer(row.path, row.answer);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    got = {};
    SetUp();
    Fetch(server.Url(row.path));
    if (row.status != 0) {
      EXPECT_EQ(got.pages, 1);
      EXPECT_EQ(got.status, row.status);
      EXPECT_TRUE(got.content == row.content) << got.content.size() << " bytes";
    } else {
      // Printing the size tells a partial page apart from a page never sent.
      EXPECT_EQ(got.errors, 1) << "a page of " << got.content.size() << " bytes";
      EXPECT_EQ(got.code, row.code);
    }
  }
}

// A server may compress although the request asks it not to. A stream cut
// short, with a Content-Length that matches what was sent, is no page at
// any status, and neither is one followed by bytes that belong to none.
TEST_F(HTTPSocketTest, CompressedBodyCutShortIsAFailedRequestWhateverTheStatus) {
  // About 61 000 bytes that compress to about half: a cut leaves a long,
  // plausible beginning.
  std::string text;
  uint32_t seed = 12345;
  while (text.size() < 61000) {
    // A fixed linear congruential sequence, taking bits 16 and up because a generator like this
    // repeats quickly in its low bits. About one step in seven also adds a space.
    seed = seed * 1103515245u + 12345u;
    text += static_cast<char>('a' + (seed >> 16) % 26);
    if (seed % 7 == 0) text += ' ';
  }
  const std::string whole = Gzip(text);
  const size_t size = whole.size();
  // size - 8 drops exactly gzip's eight-byte trailer, the CRC and length, and size - 1 drops one
  // byte of it. A second whole gzip member after the first decodes as the two texts joined, while
  // stray bytes after the stream do not.
  struct Cut {
    std::string name;
    std::string body;     // sent as gzip, with a Content-Length to match
    std::string content;  // empty: an error is expected
  };
  // clang-format off
  const Cut cuts[] = {
      {"whole",        whole,                        text},
      {"half",         whole.substr(0, size / 2),    ""},
      {"no-trailer",   whole.substr(0, size - 8),    ""},
      {"one-byte-off", whole.substr(0, size - 1),    ""},
      {"two-members",  whole + Gzip("!"),            text + "!"},
      {"bytes-after",  whole + "xx",                 ""},
  };
  // clang-format on
  for (int status : {200, 201, 203, 206, 299, 302, 400, 404, 418, 451, 500, 503, 599}) {
    // Every cut runs at every status: 13 statuses times 6 cuts gives 78 requests, each on its own
    // path.
    for (const Cut& cut : cuts) {
      SCOPED_TRACE(std::to_string(status) + " " + cut.name);
      const std::string path = "/" + std::to_string(status) + "/" + cut.name;
      server.Answer(path, ScriptedAnswer::GzipEncoded(status, cut.body));
      got = {};
      SetUp();
      Fetch(server.Url(path));
      if (!cut.content.empty()) {
        EXPECT_EQ(got.pages, 1);
        EXPECT_EQ(got.status, status);
        EXPECT_TRUE(got.content == cut.content) << got.content.size() << " bytes";
      } else {
        EXPECT_EQ(got.errors, 1) << "a page of " << got.content.size() << " bytes";
        EXPECT_EQ(got.code, HTTPSocket::kErrorLostConnection);
      }
    }
  }
}

TEST_F(HTTPSocketTest, RedirectStatusWithNowhereToGoIsAskedOnce) {
  server.Answer("/no-place", ScriptedAnswer::Page(302, "moved"));
  Fetch(server.Url("/no-place"));
  EXPECT_EQ(got.pages, 1);
  EXPECT_EQ(got.status, 302);
  // The server's log shows the 302 was requested once and never followed.
  EXPECT_EQ(server.Paths(), std::vector<std::string>{"/no-place"});
}

TEST_F(HTTPSocketTest, EndlessBodyIsHeldWithinTheCapAndNotReadOn) {
  server.Answer("/endless", ScriptedAnswer::Endless());
  socket->Get(server.Url("/endless"));
  // What the reply may hold unread is bounded from the start.
  std::vector<QNetworkReply*> replies = RunningReplies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_GT(replies[0]->readBufferSize(), 0);
  // Allowing one byte past the cap lets a body one byte over be seen without holding more.
  EXPECT_LE(replies[0]->readBufferSize(), HTTPSocket::kMaxBodyBytes + 1);
  ASSERT_TRUE(ServeEventsUntil([this] { return got.Count() > 0; }));
  EXPECT_EQ(got.errors, 1);
  EXPECT_EQ(got.code, HTTPSocket::kErrorTooLarge);
  // Given up for real: the connection closes and the server stops sending,
  // having handed over no more than the cap, a full buffer and what the
  // kernel holds in between.
  ASSERT_TRUE(ServeEventsUntil([this] { return server.OpenConnections() == 0; }));
  ServePendingEvents();
  // With the 8 MiB floor on each kernel size, this allows twice the cap plus at least 16 MiB.
  EXPECT_LE(server.EndlessBytesSent(), 2 * HTTPSocket::kMaxBodyBytes + KernelSocketBufferBytes());
  EXPECT_TRUE(RunningReplies().empty());
}

TEST_F(HTTPSocketTest, NoConnectionIsLeftOpenOnceARequestIsGivenUp) {
  server.Answer("/endless", ScriptedAnswer::Endless());
  server.Answer("/silent", ScriptedAnswer::NeverAnswer());
  server.Answer("/to-file", ScriptedAnswer::Redirect("file:///etc/passwd"));
  server.Answer("/ok", ScriptedAnswer::Page(200, "hello"));
  struct Row {
    const char* what;
    const char* path;
    std::function<void()> giveUp;  // once the request has reached the server
    int errors;
  };
  // The timeout row advances 30000 ms, which is the 30-second timeout SetUp sets. The destroyed
  // and replaced rows end with no error, by the socket going away or by the /ok page.
  const Row rows[] = {
      {"over the cap", "/endless", [] {}, 1},
      {"timed out", "/silent", [] { Clock::Advance(30000); }, 1},
      {"refused redirect", "/to-file", [] {}, 1},
      {"socket destroyed", "/silent", [this] { socket.reset(); }, 0},
      {"replaced", "/silent",
       [this] {
         socket->Get(server.Url("/ok"));
         EXPECT_TRUE(ServeEventsUntil([this] { return got.Count() > 0; }));
       },
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    got = {};
    SetUp();
    // The count before this row lets the wait below see this row's request arrive.
    size_t asked = server.Paths().size();
    socket->Get(server.Url(row.path));
    ASSERT_TRUE(ServeEventsUntil([&] { return server.Paths().size() > asked; }));
    // The request is given up only once the server has it, so a connection exists that must then
    // close.
    row.giveUp();
    ASSERT_TRUE(
        ServeEventsUntil([this] { return got.errors > 0 || !socket || !socket->IsBusy(); }));
    EXPECT_EQ(got.errors, row.errors);
    EXPECT_TRUE(ServeEventsUntil([this] { return server.OpenConnections() == 0; }))
        << server.OpenConnections() << " still open";
    // No reply may still be running once the connection has closed.
    EXPECT_TRUE(RunningReplies().empty());
  }
}

TEST_F(HTTPSocketTest, RedirectsAreFollowedUpToFiveTimes) {
  Fetch(server.Url(Redirects(server, 5)));
  EXPECT_EQ(got.pages, 1);
  EXPECT_EQ(got.content, "landed");
  EXPECT_EQ(got.url, server.Url("/hop5"));
  // All six paths of the five-redirect chain were requested.
  EXPECT_EQ(server.Paths().size(), 6u);

  // A fresh server whose path log holds only this chain.
  LocalHttpServer longer;
  got = {};
  SetUp();
  Fetch(longer.Url(Redirects(longer, 6)));
  EXPECT_EQ(got.errors, 1);
  // A sixth redirect is one too many and ends as a refused address.
  EXPECT_EQ(got.code, HTTPSocket::kErrorRefusedAddress);
  EXPECT_EQ(longer.Paths().size(), 6u);  // the sixth hop is never asked for
}

TEST_F(HTTPSocketTest, ServerThatNeverAnswersTimesOutOnTheProgramClock) {
  server.Answer("/silent", ScriptedAnswer::NeverAnswer());
  socket->SetTimeout(5);
  socket->Get(server.Url("/silent"));
  // The Clock moves only after the server has the request.
  ASSERT_TRUE(ServeEventsUntil([this] { return server.Paths().size() == 1; }));
  ServePendingEvents();
  // 4999 ms is one short of the 5000 ms timeout, so the request is still busy.
  Clock::Advance(4999);
  EXPECT_EQ(got.Count(), 0);
  ASSERT_NE(socket, nullptr);
  EXPECT_TRUE(socket->IsBusy());
  Clock::Advance(1);
  EXPECT_EQ(got.errors, 1);
  EXPECT_EQ(got.code, HTTPSocket::kErrorTimeout);
  EXPECT_EQ(socket, nullptr);  // released in its own handler
  ServePendingEvents();
  // Advancing far past the timeout brings no second outcome.
  Clock::Advance(60000);
  EXPECT_EQ(got.Count(), 1);
}

TEST_F(HTTPSocketTest, AnswerBeforeTheTimeOutIsAPageAndNothingMore) {
  // The answer comes once Clock has moved 4000 ms, within the 5000 ms timeout.
  server.Answer("/slow", ScriptedAnswer::Page(200, "late", 4000));
  socket->SetTimeout(5);
  socket->Get(server.Url("/slow"));
  ASSERT_TRUE(ServeEventsUntil([this] { return server.Paths().size() == 1; }));
  Clock::Advance(4000);
  ASSERT_TRUE(ServeEventsUntil([this] { return got.Count() > 0; }));
  EXPECT_EQ(got.content, "late");
  // Moving past the timeout after the page must not add an error.
  Clock::Advance(10000);
  ServePendingEvents();
  EXPECT_EQ(got.Count(), 1);
}

TEST_F(HTTPSocketTest, RefusedAddressesFailLaterWithoutAsking) {
  // Covers non-HTTP schemes, a missing host, a scheme-relative path, the empty URL and a host
  // containing a space.
  for (const std::string url :
       {"file:///etc/passwd", "javascript:alert(1)", "data:text/plain,x", "ftp://127.0.0.1/",
        "http:///no-host", "//127.0.0.1/relative", "", "http://exa mple.com/"}) {
    SCOPED_TRACE(url);
    got = {};
    SetUp();
    socket->Get(url);
    // Refusal is reported from the event loop, not from inside Get.
    EXPECT_EQ(got.Count(), 0);  // never from inside Get
    ASSERT_TRUE(ServeEventsUntil([this] { return got.Count() > 0; }));
    ServePendingEvents();
    EXPECT_EQ(got.errors, 1);
    EXPECT_EQ(got.code, HTTPSocket::kErrorRefusedAddress);
  }
  // None of the refused URLs opened a connection to the server.
  EXPECT_EQ(server.Connections(), 0);
}

TEST_F(HTTPSocketTest, ClosedPortIsALostConnection) {
  int port;
  {
    QTcpServer closed;
    // Port 0 lets the system choose a free port. Leaving the block closes the server, so nothing
    // listens on that port any more.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    port = closed.serverPort();
  }
  Fetch("http://127.0.0.1:" + std::to_string(port) + "/x");
  EXPECT_EQ(got.errors, 1);
  EXPECT_EQ(got.code, HTTPSocket::kErrorLostConnection);
}

TEST_F(HTTPSocketTest, NewRequestReplacesTheRunningOneAndDestroyingCancels) {
  server.Answer("/silent", ScriptedAnswer::NeverAnswer());
  server.Answer("/ok", ScriptedAnswer::Page(200, "hello"));
  socket->Get(server.Url("/silent"));
  // The second Get replaces the silent request, and only its /ok page is reported.
  Fetch(server.Url("/ok"));
  EXPECT_EQ(got.pages, 1);
  EXPECT_EQ(got.content, "hello");

  got = {};
  SetUp();
  socket->Get(server.Url("/ok"));
  socket.reset();  // gone before its answer: no outcome, no crash
  ServePendingEvents();
  // Even well past any timeout, the destroyed socket produces no outcome.
  Clock::Advance(60000);
  EXPECT_EQ(got.Count(), 0);
}

TEST_F(HTTPSocketTest, SocketThatOutlivesTheNetworkLayerIsDestroyedSafely) {
  // At exit the application object takes the network layer (and a running
  // reply) with it; a module-level socket is destroyed only after that.
  server.Answer("/silent", ScriptedAnswer::NeverAnswer());
  socket->Get(server.Url("/silent"));
  ASSERT_TRUE(ServeEventsUntil([this] { return server.Paths().size() == 1; }));
  // The same direct children of the application that RunningReplies searches are deleted here,
  // while the silent reply is still running.
  for (QNetworkAccessManager* manager :
       QCoreApplication::instance()->findChildren<QNetworkAccessManager*>(
           Qt::FindDirectChildrenOnly)) {
    delete manager;
  }
  // The socket is destroyed after its manager and reply are already gone, and it reports nothing.
  socket.reset();
  ServePendingEvents();
  EXPECT_EQ(got.Count(), 0);
  // A new socket works again.
  server.Answer("/ok", ScriptedAnswer::Page(200, "hello"));
  // A new socket made afterwards must reach the network again.
  SetUp();
  Fetch(server.Url("/ok"));
  EXPECT_EQ(got.content, "hello");
}
