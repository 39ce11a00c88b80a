// The platform services through the real binary and the driver: the test ads backend, the
// house cards played with taps, the reminder over a manual clock, and bad service settings.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives each test a scratch folder of its own and starts the real binary in it as a child process.
// run() can be called several times in one test: each call is a new process, but all of them use
// the same data folder, so what one run saves is there for the next.
class ServicesBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side out of each other's
    // folders. The folder is still cleared first, since a process id can come round again.
    dir_ = fs::temp_directory_path() /
           ("veltrane-services-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The unnamed stream closes at the end of its statement, so the text is on disk before the path
  // reaches a command line.
  fs::path write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }
  // Runs the binary headless with `flags` and the script; the dumps it printed, in order.
  std::vector<json> run(const std::string& flags, const std::string& script, int expectedExit = 0) {
    // The shell splits this line, which lets `flags` carry several options in one string. Standard
    // error goes to err.txt, which each run replaces, so stderrText() speaks for the latest run.
    std::string command = std::string(VT_BINARY) + " --headless --data-dir " +
                          (dir_ / "data").string() + " " + flags + " --script " +
                          write("s.vts", script).string() + " 2>" + (dir_ / "err.txt").string();
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    // The pipe is read to its end before this wait; a child blocked on a full pipe would never
    // exit.
    int status = pclose(pipe);
    // A child ended by a signal has no exit code. It becomes -1, which matches none of the codes
    // expected here (0, 1 and 2).
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    EXPECT_EQ(code, expectedExit) << stderrText();
    std::vector<json> dumps;
    std::istringstream lines(out);
    // A dump is one line of JSON starting with {" and other output is skipped. A dump spread over
    // several lines would not be parsed.
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("{\"")) dumps.push_back(json::parse(line));
    return dumps;
  }
  std::string stderrText() {
    std::ifstream in(dir_ / "err.txt");
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
};

TEST_F(ServicesBinary, TheDriverControlsTheTestAds) {
  // Five requests are made. The first rewarded one comes before the ad is ready, the second is
  // finished, and the third is closed early without a new `ad ready`, so readiness outlasts one
  // showing. The interstitial opens without being made ready; withdrawing that while it is open
  // does not spoil its outcome, but the next request finds none.
  auto dumps = run("--ads test", R"(dump Nothing
call-static Ads ShowRewarded
ad ready rewarded true
call-static Ads ShowRewarded
frames 1
dump Nothing
ad finish
frames 1
call-static Ads ShowRewarded
frames 1
ad close
frames 1
call-static Ads ShowInterstitial
ad ready interstitial false
ad close
ad ready interstitial false
call-static Ads ShowInterstitial
frames 1
dump Nothing
)");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(dumps[0]["services"]["ads"]["backend"], "test");
  EXPECT_EQ(dumps[0]["services"]["ads"]["rewardedReady"], false);
  json open = dumps[1]["services"]["ads"];
  EXPECT_EQ(open["open"], "rewarded");
  EXPECT_EQ(dumps[1]["timeScale"], 0) << "game time stands while the ad is open";
  json requests = dumps[2]["services"]["ads"]["requests"];
  std::vector<std::string> outcomes;
  // Each request becomes "kind outcome", so one comparison checks the number, order and result of
  // them all.
  for (auto& r : requests)
    outcomes.push_back(r["kind"].get<std::string>() + " " + r["outcome"].get<std::string>());
  EXPECT_EQ(outcomes, (std::vector<std::string>{"rewarded not ready", "rewarded completed",
                                                "rewarded closed early", "interstitial completed",
                                                "interstitial not ready"}));
  EXPECT_EQ(dumps[2]["timeScale"], 1);

  // A script command that cannot be carried out ends the binary with 1: here first with no ad
  // open, then without the test backend.
  run("--ads test", "ad finish\n", 1);
  EXPECT_NE(stderrText().find("ad finish: no ad is open"), std::string::npos);
  run("", "ad close\n", 1);
  EXPECT_NE(stderrText().find("run with --ads test"), std::string::npos);
}

TEST_F(ServicesBinary, HouseCardsArePlayedWithTaps) {
  // The first interstitial is asked for at once and refused; after 10.2 seconds the second opens
  // and stays until tapped. No tap is sent for the first rewarded card, which must complete within
  // 5.2 seconds. The second is tapped after 1 second and so counts as closed early.
  auto dumps = run("--ads house", R"(call-static Ads ShowInterstitial
frames 1
wait 10.2
call-static Ads ShowInterstitial
frames 1
dump HouseInterstitial(Clone)/Panel/Close
tap "HouseInterstitial(Clone)/Panel/Close"
frames 1
call-static Ads ShowRewarded
wait 5.2
call-static Ads ShowRewarded
wait 1
tap "HouseRewarded(Clone)/Panel/Close"
frames 1
dump HouseRewarded(Clone)
)");
  ASSERT_EQ(dumps.size(), 2u);
  ASSERT_FALSE(dumps[0]["objects"].empty()) << "the card's close button is up";
  EXPECT_EQ(dumps[0]["objects"][0]["path"], "HouseInterstitial(Clone)/Panel/Close");
  EXPECT_EQ(dumps[0]["timeScale"], 0);
  EXPECT_TRUE(dumps[1]["objects"].empty()) << "no card is left";
  std::vector<std::string> outcomes;
  for (auto& r : dumps[1]["services"]["ads"]["requests"])
    outcomes.push_back(r["kind"].get<std::string>() + " " + r["outcome"].get<std::string>());
  EXPECT_EQ(outcomes, (std::vector<std::string>{"interstitial refused", "interstitial completed",
                                                "rewarded completed", "rewarded closed early"}));
  EXPECT_EQ(dumps[1]["timeScale"], 1);
  EXPECT_NE(stderrText().find("rewarded video watched to the end"), std::string::npos);
  EXPECT_NE(stderrText().find("rewarded video closed early"), std::string::npos);
}

TEST_F(ServicesBinary, TheReminderFollowsPauseAndResumeOnTheManualClock) {
  // The first dump falls inside a pause, when one reminder is pending. Five pauses and five
  // resumes later none may be left, so each resume has to withdraw what its pause set.
  auto dumps = run("", R"(pause
dump Nothing
resume
pause
resume
pause
resume
pause
resume
pause
resume
dump Nothing
advance-clock 7200
pause
advance-clock 7199
dump Nothing
advance-clock 1
frames 1
dump Nothing
)");
  ASSERT_EQ(dumps.size(), 4u);
  json first = dumps[0]["services"]["notifications"];
  ASSERT_EQ(first["pending"].size(), 1u);
  EXPECT_EQ(first["pending"][0]["title"], "\U0001F3F9 Let's Play! \U0001F3F9");
  EXPECT_EQ(first["pending"][0]["message"], "Toppleby");
  EXPECT_EQ(first["pending"][0]["inSeconds"], 7200);
  EXPECT_TRUE(dumps[1]["services"]["notifications"]["pending"].empty());
  // No reminder came from the 7200 seconds that passed while the game was resumed, and 7199
  // seconds into the last pause it is still one second early. The final second makes 7200 and
  // delivers it.
  EXPECT_EQ(dumps[2]["services"]["notifications"]["delivered"], 0);
  EXPECT_EQ(dumps[3]["services"]["notifications"]["delivered"], 1);
  EXPECT_TRUE(dumps[3]["services"]["notifications"]["pending"].empty());

  run("--services desktop", "advance-clock 10\n", 1);
  EXPECT_NE(stderrText().find("run with --services test"), std::string::npos);
}

TEST_F(ServicesBinary, TheRatePopupIsAnsweredWithTaps) {
  // Show is called three times: with no stars stored, with three levels at 3 stars, and again
  // after Later was tapped. Only the second opens the popup.
  auto dumps = run("", R"(call-static RatePopup Show
frames 1
dump RatePopup(Clone)
set intarray levelStars 3,3,3
call-static RatePopup Show
frames 1
dump RatePopup(Clone)/Panel/Title
tap "RatePopup(Clone)/Panel/Later"
frames 1
call-static RatePopup Show
frames 1
dump RatePopup(Clone)
)");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_TRUE(dumps[0]["objects"].empty()) << "not before three won levels";
  ASSERT_FALSE(dumps[1]["objects"].empty());
  EXPECT_EQ(dumps[1]["objects"][0]["text"], "Rate Us");
  EXPECT_TRUE(dumps[2]["objects"].empty()) << "not twice on one day of play";
  // One tap on Later makes one refusal, in the service's state and in the store alike. The two
  // calls that opened nothing add none.
  EXPECT_EQ(dumps[2]["services"]["ratePopup"]["refusals"], 1);
  EXPECT_EQ(dumps[2]["store"]["RatePopupRefusals"], 1);
}

TEST_F(ServicesBinary, BadServiceSettingsAndFlagsExitWithTwo) {
  struct Case {
    const char* settings;
    const char* message;
  };
  // In order: a host with plain http, a host followed by a path, an unknown backend, a package id
  // with a space, and a store page with plain http.
  for (Case c : {Case{R"({"tuningHost": "http://tuning.example"})", "'tuningHost'"},
                 Case{R"({"tuningHost": "https://tuning.example/path"})", "'tuningHost'"},
                 Case{R"({"adsBackend": "bogus"})", "'adsBackend' must be house, none or test"},
                 Case{R"({"appPackageId": "a b"})", "'appPackageId'"},
                 Case{R"({"webStorePages": {"com.x": "http://x"}})", "'webStorePages'"}}) {
    SCOPED_TRACE(c.settings);
    // Bad settings exit with 2, which sets them apart from a failed script command, which exits
    // with 1.
    run("--settings " + write("settings.json", c.settings).string(), "dump\n", 2);
    EXPECT_NE(stderrText().find(c.message), std::string::npos) << stderrText();
  }
  run("--ads bogus", "dump\n", 2);
  // Plain http is accepted for the loopback address, unlike the named host above. No --ads flag is
  // given, so the backend in the dump can come only from the file.
  auto dumps =
      run("--settings " +
              write("ok.json", R"({"tuningHost": "http://127.0.0.1:9", "adsBackend": "test"})")
                  .string(),
          "dump Nothing\n");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["services"]["ads"]["backend"], "test");
}

}  // namespace
