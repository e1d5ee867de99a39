#pragma once
// Keeps a second copy of the program from running: the first copy holds a
// lock file in the runtime folder and listens on a local socket of the same
// name; a second copy finds the lock held by a live process, sends "raise"
// and ends. A lock or socket left by a crashed copy is taken over, and a
// guard that cannot be set up at all lets the program start.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

namespace trevona {

class TOne : public QObject {
  Q_OBJECT
 public:
  // `folder` empty: the user's runtime folder, else the temporary folder.
  explicit TOne(const QString& title, const QString& folder = QString(), QObject* parent = nullptr);
  ~TOne() override;

  bool SwitchToPrevious = true;     // ask the first copy to come to the front
  std::function<void()> AlreadyExist;  // raised in the second copy

  // True when another copy runs: this copy must end now, showing nothing.
  bool Check();
  // The first copy: what a second start asks for ("raise").
  std::function<void()> OnRaise;

  QString LockPath() const;
  QString ServerName() const;
  bool Holding() const;  // this copy holds the lock

  // Brings `window` to the front, restoring it when minimised.
  static void Raise(QWidget* window);
  // Lock and socket name: the title and the user, reduced to plain characters.
  static QString GuardName(const QString& title);

 private:
  void Listen();
  QString folder_;
  QString name_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

}  // namespace trevona
