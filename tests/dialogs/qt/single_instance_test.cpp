#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

#include "dialogs/qt/SingleInstance.h"
#include "support/App.h"
#include "support/WaitUntil.h"

namespace trevona {
namespace {

using test::App;

const QString kTitle = QStringLiteral("Trevona 3D");

TEST(SingleInstance, SecondCopyIsTurnedAwayAndTheFirstIsRaised) {
  App();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TOne first(kTitle, dir.path());
  int raised = 0;
  first.OnRaise = [&] { ++raised; };
  ASSERT_FALSE(first.Check());
  EXPECT_TRUE(first.Holding());
  EXPECT_TRUE(first.LockPath().startsWith(dir.path()));

  TOne second(kTitle, dir.path());
  int told = 0;
  second.AlreadyExist = [&] { ++told; };
  EXPECT_TRUE(second.Check());
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(second.Holding());
  EXPECT_TRUE(test::WaitUntil([&] { return raised == 1; }));

  // Another program title is another guard.
  TOne other(QStringLiteral("Other"), dir.path());
  EXPECT_FALSE(other.Check());
}

// A copy that crashed left its lock and socket behind; the next start takes
// them over. A folder where no lock can be made lets the program start.
TEST(SingleInstance, StaleLockOrUnusableFolderLetsTheProgramStart) {
  App();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  TOne probe(kTitle, dir.path());
  {
    QFile lock(probe.LockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(static_cast<qint64>(gone)) + "\ndialogs_qt_tests\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
    QFile socket(probe.ServerName());
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
  }
  TOne next(kTitle, dir.path());
  int raised = 0;
  next.OnRaise = [&] { ++raised; };
  EXPECT_FALSE(next.Check());
  EXPECT_TRUE(next.Holding());
  // The socket was taken over too: a later copy still reaches this one.
  TOne later(kTitle, dir.path());
  EXPECT_TRUE(later.Check());
  EXPECT_TRUE(test::WaitUntil([&] { return raised == 1; }));

  // A folder that cannot exist (it lies under a file).
  QFile blocker(dir.filePath(QStringLiteral("file")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  TOne nowhere(kTitle, dir.filePath(QStringLiteral("file/runtime")));
  EXPECT_FALSE(nowhere.Check());
  EXPECT_FALSE(nowhere.Holding());
}

}  // namespace
}  // namespace trevona
