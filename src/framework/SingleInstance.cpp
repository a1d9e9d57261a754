#include "framework/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>

namespace {

// How long a later start waits for the first run to take its call.
constexpr int kConnectTimeoutMs = 5000;

}  // namespace

SingleInstance::SingleInstance(const FolderItem& folder, const std::string& name)
    : lockFile_(folder.Child(name + ".lock")), socketFile_(folder.Child(name + ".socket")) {
  if (!lockFile_.IsValid()) return;
  lockFd_ = ::open(lockFile_.Path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) return;
  int result;
  do {
    result = ::flock(lockFd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    heldElsewhere_ = errno == EWOULDBLOCK;
    ::close(lockFd_);
    lockFd_ = -1;
    return;
  }
  Listen();
}

SingleInstance::~SingleInstance() {
  if (server_) {
    server_->close();  // removes the socket file
    server_.reset();
  }
  // The lock file stays: removing it could let two runs lock two files.
  if (lockFd_ >= 0) ::close(lockFd_);
}

void SingleInstance::Listen() {
  if (!socketFile_.IsValid()) return;
  const QString path = QString::fromStdString(socketFile_.Path().string());
  // Only the lock's holder gets here, so a socket left there is a dead
  // run's.
  QLocalServer::removeServer(path);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
    while (QLocalSocket* caller = server_->nextPendingConnection()) {
      // Only a start of the same user may call the program forward.
      ucred peer{};
      socklen_t size = sizeof peer;
      const bool ours = ::getsockopt(static_cast<int>(caller->socketDescriptor()), SOL_SOCKET,
                                     SO_PEERCRED, &peer, &size) == 0 &&
                        peer.uid == ::getuid();
      caller->disconnectFromServer();
      caller->deleteLater();
      if (ours) ComeForward();
    }
  });
  // Without a place to listen the run still holds the lock; later starts
  // then only end.
  if (!server_->listen(path)) server_.reset();
}

bool SingleInstance::AskToComeForward() const {
  if (!socketFile_.IsValid()) return false;
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(socketFile_.Path().string()));
  const bool heard = socket.waitForConnected(kConnectTimeoutMs);
  socket.abort();
  return heard;
}
