/*
 * Checks which addresses reach the installed opener and what the log says about them. The fixture
 * collects log messages in place of the usual sink, then restores the opener and that sink after
 * each test.
 */
#include "engine/services/url_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace vt {
namespace {

class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = setLogSink([this](LogLevel, std::string_view, std::string_view message) {
      lines.emplace_back(message);
    });
  }
  void TearDown() override {
    setUrlOpener({});
    setLogSink(previousSink_);
  }
  std::vector<std::string> lines;
  LogSink previousSink_;
};

TEST_F(UrlOpenerTest, RefusalsAreLoggedEscapedAndCut) {
  std::vector<std::string> opened;
  setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  EXPECT_FALSE(openUrl("javascript:alert(1)\x1b]0;owned\x07"));
  // The prefix has 8 characters, so the address is 8 + 100000 = 100008 bytes long. The log gives
  // that full size but only a short piece of the text.
  EXPECT_FALSE(openUrl("file:///" + std::string(100'000, 'a')));
  EXPECT_TRUE(openUrl("https://example.org/app"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/app"});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\\x1b]0;owned\\x07"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find('\x1b'), std::string::npos);
  EXPECT_LT(lines[1].size(), 400u);
  EXPECT_NE(lines[1].find("(100008 bytes)"), std::string::npos) << lines[1];
}

TEST_F(UrlOpenerTest, TheRecordingOpenerOnlyLogs) {
  setUrlOpener(recordingUrlOpener());
  // The recording opener reports success although it opens nothing.
  EXPECT_TRUE(openUrl("market://details?id=x"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("would open 'market://details?id=x'"), std::string::npos);
}

}  // namespace
}  // namespace vt
