// Two starts of the program on one display: the second hands over to the
// first and ends at once, writing nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <filesystem>
#include <map>
#include <unistd.h>
#include "support/DataCopy.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(const fs::path& folder) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().string()] = {e.file_size(), e.last_write_time()};
  return files;
}

TEST(SingleCopyProcess, SecondStartEndsAtOnceAndTheFirstKeepsRunning) {
  const trevona::test::TDataCopy copy("trevona_single_copy_", trevona::test::TDataCopy::Stay);
  const fs::path data = copy.Data, runtime = copy.Root / "run";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.string()));
  auto start = [&](QProcess& p) {
    p.setProgram(QStringLiteral(TREVONA_APP));
    p.setWorkingDirectory(QString::fromStdString(data.string()));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start();
    return p.waitForStarted(10000);
  };

  QProcess first;
  ASSERT_TRUE(start(first));
  // The first copy is up once it listens for later starts.
  QElapsedTimer clock;
  clock.start();
  auto listening = [&] {
    for (const auto& e : fs::directory_iterator(runtime))
      if (e.path().extension() == ".socket") return true;
    return false;
  };
  while (!listening() && clock.elapsed() < 60000 && first.state() == QProcess::Running) QThread::msleep(50);
  ASSERT_TRUE(listening());
  // The lock comes before the window: wait until its start-up has written
  // what it writes (the last of it is the library and project indexes; on a
  // loaded machine they can come long after the lock).
  auto startedUp = [&] {
    return fs::exists(data / "Cabinets" / "Cabinets.inf") && fs::exists(data / "Projects" / "Projects.inf");
  };
  for (clock.restart(); !startedUp() && clock.elapsed() < 60000 && first.state() == QProcess::Running;)
    QThread::msleep(50);
  ASSERT_TRUE(startedUp());
  auto before = Snapshot(data);
  for (clock.restart(); clock.elapsed() < 60000;) {
    QThread::msleep(750);
    auto now = Snapshot(data);
    if (now == before) break;
    before = std::move(now);
  }

  QProcess second;
  ASSERT_TRUE(start(second));
  EXPECT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(Snapshot(data), before);
  EXPECT_EQ(first.state(), QProcess::Running);

  first.kill();
  first.waitForFinished(10000);
}

}  // namespace
