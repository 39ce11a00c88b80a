#include "engine/services/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vt {
namespace {

namespace fs = std::filesystem;

std::vector<nlohmann::json> readLines(const fs::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vt_analytics_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override {
    Analytics::setSink(nullptr);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(AnalyticsTest, WritesOneEventPerLineWithTimeNameAndEntries) {
  Analytics::setSink(std::make_unique<JsonLinesAnalytics>(dir / "sub" / "analytics.jsonl"));
  Analytics::send(" PRO ", {{"PRO", "PLAYSTORE"}});
  Analytics::send("bad \xff name", {{"k", "v"}});
  auto lines = readLines(dir / "sub" / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], " PRO ");
  EXPECT_EQ(lines[0]["entries"]["PRO"], "PLAYSTORE");
  EXPECT_GT(lines[0]["time"].get<double>(), 1.0e9);
  EXPECT_TRUE(lines[1]["event"].is_string()) << "invalid UTF-8 is replaced, not dropped";
}

TEST_F(AnalyticsTest, RotatesAtTheCapAndKeepsOneOldFile) {
  const std::uintmax_t cap = 1000;
  JsonLinesAnalytics sink(dir / "a.jsonl", cap);
  for (int i = 0; i < 100; ++i) sink.send(AnalyticsEvent{"event" + std::to_string(i), {}});
  ASSERT_TRUE(fs::exists(sink.rotatedFile()));
  EXPECT_LE(fs::file_size(sink.file()), cap);
  EXPECT_LE(fs::file_size(sink.rotatedFile()), cap);
  EXPECT_FALSE(fs::exists(dir / "a.jsonl.2"));
  auto current = readLines(sink.file());
  auto old = readLines(sink.rotatedFile());
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(current.back()["event"], "event99");
  // The two files hold the latest events without a gap.
  int first = std::stoi(current.front()["event"].get<std::string>().substr(5));
  EXPECT_EQ(old.back()["event"], "event" + std::to_string(first - 1));
}

TEST_F(AnalyticsTest, ASinkReopenedLaterCountsWhatTheFileHolds) {
  fs::create_directories(dir);
  {
    std::ofstream f(dir / "a.jsonl");
    f << std::string(990, 'x') << '\n';
  }
  JsonLinesAnalytics sink(dir / "a.jsonl", 1000);
  sink.send(AnalyticsEvent{"next", {}});
  EXPECT_TRUE(fs::exists(sink.rotatedFile()));
  EXPECT_EQ(readLines(sink.file()).size(), 1u);
}

TEST_F(AnalyticsTest, AFailingSinkNeverReachesTheGame) {
  fs::create_directories(dir / "blocked.jsonl");  // a folder where the file should be
  Analytics::setSink(std::make_unique<JsonLinesAnalytics>(dir / "blocked.jsonl"));
  EXPECT_NO_THROW(Analytics::send("x"));
  auto capture = std::make_unique<CaptureAnalytics>();
  auto* events = &capture->events;
  Analytics::setSink(std::move(capture));
  Analytics::send("y", {{"a", "1"}});
  ASSERT_EQ(events->size(), 1u);
  EXPECT_EQ((*events)[0].entries.at("a"), "1");
  Analytics::setSink(nullptr);
  EXPECT_NO_THROW(Analytics::send("dropped"));
}

}  // namespace
}  // namespace vt
