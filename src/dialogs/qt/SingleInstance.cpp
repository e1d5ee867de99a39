#include "dialogs/qt/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

namespace trevona {

namespace {
constexpr char kRaise[] = "raise";

QString DefaultFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return folder;
}
}  // namespace

QString TOne::GuardName(const QString& title) {
  QString user = qEnvironmentVariable("USER");
  if (user.isEmpty()) user = qEnvironmentVariable("LOGNAME");
  QString name = title + QLatin1Char('-') + user;
  for (QChar& c : name)
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_'))
      c = QLatin1Char('_');
  return name;
}

TOne::TOne(const QString& title, const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder.isEmpty() ? DefaultFolder() : folder), name_(GuardName(title)) {}

TOne::~TOne() {
  if (server_) server_->close();
  if (lock_ && lock_->isLocked()) lock_->unlock();
}

QString TOne::LockPath() const { return QDir(folder_).filePath(name_ + QStringLiteral(".lock")); }
QString TOne::ServerName() const { return QDir(folder_).filePath(name_ + QStringLiteral(".socket")); }
bool TOne::Holding() const { return lock_ && lock_->isLocked(); }

bool TOne::Check() {
  lock_ = std::make_unique<QLockFile>(LockPath());
  // Only a lock whose process is gone is stale, however old it is.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) {
    Listen();
    return false;
  }
  if (lock_->error() != QLockFile::LockFailedError) {
    // No lock could be made (folder missing or not writable): a guard that
    // cannot be set up must not keep the program from starting.
    lock_.reset();
    return false;
  }
  // A live first copy holds the lock.
  if (AlreadyExist) AlreadyExist();
  if (SwitchToPrevious) {
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (socket.waitForConnected(1000)) {
      socket.write(kRaise);
      socket.waitForBytesWritten(1000);
      socket.disconnectFromServer();
    }
  }
  lock_.reset();
  return true;
}

void TOne::Listen() {
  // A socket file left by a crashed copy would make listen() fail.
  QLocalServer::removeServer(ServerName());
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(ServerName())) return;  // the lock still turns others away
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      auto read = [this, socket] {
        const QByteArray text = socket->readAll();
        if (text.contains(kRaise) && OnRaise) OnRaise();
      };
      connect(socket, &QLocalSocket::readyRead, this, read);
      if (socket->bytesAvailable() > 0) read();
    }
  });
}

void TOne::Raise(QWidget* window) {
  if (!window) return;
  if (window->isMinimized()) window->showNormal();
  window->raise();
  window->activateWindow();
}

}  // namespace trevona
