// A child process commits frame after frame and is killed with SIGKILL; every frame it reported
// as committed must be in the file, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/key_value_store.h"
#include "tests/engine/store/store_test_support.h"

namespace vt {
namespace {

// Every key the child writes is a function of the frame number, so a partly applied frame shows.
void writeFrame(KeyValueStore& store, int frame) {
  store.setInt("frame", frame);
  store.setString("label", "frame-" + std::to_string(frame));
  store.setIntArray("history", std::vector<int>{frame, frame * 2, frame % 7});
  store.setInt("slot-" + std::to_string(frame % 10), frame);
  if (frame % 2 == 1) {
    store.setInt("odd", frame);
  } else {
    store.deleteKey("odd");
  }
}

void expectWholeFrame(const KeyValueStore& store, int frame) {
  EXPECT_EQ(store.getString("label"), "frame-" + std::to_string(frame));
  EXPECT_EQ(store.getIntArray("history"), (std::vector<int>{frame, frame * 2, frame % 7}));
  EXPECT_EQ(store.getInt("slot-" + std::to_string(frame % 10)), frame);
  EXPECT_EQ(store.hasKey("odd"), frame % 2 == 1);
}

// Runs in the child: commits frames forever, reporting each after its commit returned.
[[noreturn]] void commitFramesForever(const std::filesystem::path& file, int reportFd) {
  auto store = KeyValueStore::open(file);
  if (!store->openReport().ok()) _exit(2);
  for (int frame = store->getInt("frame") + 1;; ++frame) {
    writeFrame(*store, frame);
    if (!store->commit()) _exit(3);
    if (frame % 25 == 0 && !store->flush()) _exit(4);
    if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(5);
  }
}

TEST(StoreKillTest, SigkillLosesNoCommittedFrame) {
  test::TempDir dir;
  const std::filesystem::path file = dir / "save.sqlite";
  int lastReported = 0;
  // Each round kills after a different number of reports, so the kill lands at different
  // points of the child's loop, often in the middle of a later commit.
  for (int framesBeforeKill : {1, 17, 40, 63}) {
    SCOPED_TRACE("kill after " + std::to_string(framesBeforeKill) + " frames");
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      commitFramesForever(file, pipeFds[1]);
    }
    close(pipeFds[1]);
    int reports = 0;
    int frame = 0;
    while (reports < framesBeforeKill && read(pipeFds[0], &frame, sizeof frame) == sizeof frame) {
      ++reports;
      lastReported = frame;
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(pipeFds[0]);
    ASSERT_EQ(reports, framesBeforeKill) << "child exited early with status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    const auto store = KeyValueStore::open(file);
    ASSERT_TRUE(store->openReport().ok()) << store->openReport().problem;
    const int stored = store->getInt("frame");
    EXPECT_GE(stored, lastReported);
    expectWholeFrame(*store, stored);
  }
}

}  // namespace
}  // namespace vt
