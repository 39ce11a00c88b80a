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

// Enough keys per frame that a kill often lands inside a commit.
constexpr int kSlots = 20;

// Every key the child writes is a function of the frame number, so a partly applied frame shows.
void writeFrame(KeyValueStore& store, int frame) {
  store.setInt("frame", frame);
  store.setString("label", "frame-" + std::to_string(frame));
  store.setIntArray("history", std::vector<int>{frame, frame * 2, frame % 7});
  for (int slot = 0; slot < kSlots; ++slot) store.setInt("slot-" + std::to_string(slot), frame);
  if (frame % 2 == 1) {
    store.setInt("odd", frame);
  } else {
    store.deleteKey("odd");
  }
}

void expectWholeFrame(const KeyValueStore& store, int frame) {
  EXPECT_EQ(store.getString("label"), "frame-" + std::to_string(frame));
  EXPECT_EQ(store.getIntArray("history"), (std::vector<int>{frame, frame * 2, frame % 7}));
  for (int slot = 0; slot < kSlots; ++slot) {
    EXPECT_EQ(store.getInt("slot-" + std::to_string(slot)), frame) << "slot " << slot;
  }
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
  // Kills right after a reported commit and at staggered delays after it, so some land in the
  // middle of the next commit.
  const struct Round {
    int framesBeforeKill;
    int delayMicroseconds;
  } rounds[] = {{1, 0},   {3, 0},    {8, 0},   {2, 30},   {5, 60},  {13, 90},
                {4, 120}, {21, 150}, {6, 200}, {34, 250}, {7, 300}, {9, 400}};
  for (const auto [framesBeforeKill, delayMicroseconds] : rounds) {
    SCOPED_TRACE("kill " + std::to_string(delayMicroseconds) + " us after frame report " +
                 std::to_string(framesBeforeKill));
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
    if (delayMicroseconds > 0) usleep(static_cast<useconds_t>(delayMicroseconds));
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
