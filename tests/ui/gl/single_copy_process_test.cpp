// Two starts of the program on one display: the second hands over to the
// first and ends at once, writing nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <filesystem>
#include <map>
#include <unistd.h>
#include "support/App.h"
#include "support/DataCopy.h"
#include "support/WaitUntil.h"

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

  // The second start runs in a data folder of its own, which the first
  // never writes: whatever the first still writes after its start-up, a
  // file that changes there was written by the second.
  const trevona::test::TDataCopy secondCopy("trevona_single_copy_second_", trevona::test::TDataCopy::Stay);
  trevona::test::App();  // the event loop the waits run

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.string()));
  auto start = [&](QProcess& p, const fs::path& folder) {
    p.setProgram(QStringLiteral(TREVONA_APP));
    p.setWorkingDirectory(QString::fromStdString(folder.string()));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start();
    return p.waitForStarted(10000);
  };

  QProcess first;
  ASSERT_TRUE(start(first, data));
  // The first copy is up once it listens for later starts.
  auto listening = [&] {
    for (const auto& e : fs::directory_iterator(runtime))
      if (e.path().extension() == ".socket") return true;
    return false;
  };
  ASSERT_TRUE(trevona::test::WaitUntil([&] { return listening() || first.state() != QProcess::Running; }));
  ASSERT_TRUE(listening());
  // The lock comes before the window: wait until its start-up has written
  // what it writes (the last of it is the library and project indexes; on a
  // loaded machine they can come long after the lock).
  auto startedUp = [&] {
    return fs::exists(data / "Cabinets" / "Cabinets.inf") && fs::exists(data / "Projects" / "Projects.inf");
  };
  ASSERT_TRUE(trevona::test::WaitUntil([&] { return startedUp() || first.state() != QProcess::Running; }));
  ASSERT_TRUE(startedUp());
  const auto before = Snapshot(secondCopy.Data);

  QProcess second;
  ASSERT_TRUE(start(second, secondCopy.Data));
  EXPECT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(Snapshot(secondCopy.Data), before);
  EXPECT_EQ(first.state(), QProcess::Running);

  first.kill();
  first.waitForFinished(10000);
}

}  // namespace
