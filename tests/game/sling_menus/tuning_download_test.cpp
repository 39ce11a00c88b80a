/*
 * Runs the download of mrvConfig.json against a local HTTP server and compares what lands in
 * Global with the expected values. A test sets the host, starts TuningDownload::run() and calls
 * Http::poll() until the callback fires, since the answer only arrives through polling. Global,
 * the HTTP client, the log sink and the download's settings are static, so the fixture sets them
 * up and resets them around each test. The last two tests call the file reader and the host check
 * directly and need neither server nor fixture.
 */
#include "src/sling_menus/tuning_download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/services/http_client.h"
#include "src/core/global.h"
#include "src/sling_menus/tuning_file.h"
#include "tests/support/local_http_server.h"

namespace vt::sling_menus {
namespace {

// The tuned part of Global, to compare and to put back between cases.
struct Tuned {
  float AdGap1, AdGap2, AdGap3, AdGap4, const1;
  int retryCount1, retryCount2, retryCount3, retryCount4;
  bool backFillAds, useAnalytics, useIAP;
  int bannerLevel;
  float backFillAdGap, backFillAdGapToContinue;
  // Compares floats exactly. That works because the values are only assigned, never computed, and
  // fractions such as 15.5 have an exact float form.
  bool operator==(const Tuned&) const = default;

  // Fills the struct by position, so the order here must match the order of the fields. Two
  // swapped gaps would still compile.
  static Tuned read() {
    return {Global::AdGap1,      Global::AdGap2,        Global::AdGap3,
            Global::AdGap4,      Global::const1,        Global::retryCount1,
            Global::retryCount2, Global::retryCount3,   Global::retryCount4,
            Global::backFillAds, Global::useAnalytics,  Global::useIAP,
            Global::bannerLevel, Global::backFillAdGap, Global::backFillAdGapToContinue};
  }
  // The counterpart of read(). A new tuned field has to be added to both, or it leaks from one
  // case into the next.
  void write() const {
    Global::AdGap1 = AdGap1, Global::AdGap2 = AdGap2, Global::AdGap3 = AdGap3;
    Global::AdGap4 = AdGap4, Global::const1 = const1;
    Global::retryCount1 = retryCount1, Global::retryCount2 = retryCount2;
    Global::retryCount3 = retryCount3, Global::retryCount4 = retryCount4;
    Global::backFillAds = backFillAds, Global::useAnalytics = useAnalytics;
    Global::useIAP = useIAP, Global::bannerLevel = bannerLevel;
    Global::backFillAdGap = backFillAdGap;
    Global::backFillAdGapToContinue = backFillAdGapToContinue;
  }
};

// The baseline written to Global before each test: a key that is missing or refused must leave its
// value from here.
const Tuned kDefaults{60, 55, 50, 50, 30, 3, 3, 2, 2, true, false, true, 3, 60, 180};

// Changes a copy, so a case names only the fields that should differ from kDefaults.
Tuned with(std::function<void(Tuned&)> change) {
  Tuned t = kDefaults;
  change(t);
  return t;
}

class TuningDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kDefaults.write();
    Global::loadedFromServer = false;
    // The real curl client is used, so requests travel over a socket to the local server.
    Http::setClient(std::make_unique<CurlHttpClient>());
    // Only lines of the tuning module are kept. The sink holds this, so TearDown has to remove it
    // before the fixture is destroyed.
    setLogSink([this](LogLevel level, std::string_view module, std::string_view message) {
      if (module == "tuning") lines.push_back({level, std::string(message)});
    });
  }
  void TearDown() override {
    setLogSink({});
    TuningDownload::setHost("");
    // Keeps the short limits of the timeout test from reaching the tests after it.
    TuningDownload::setTimeouts(3, 10);
    Http::setClient(nullptr);
    kDefaults.write();
    Global::loadedFromServer = false;
  }
  // Polls like the frame loop until the download is over; returns the frames it took.
  int runToEnd(bool& done) {
    done = false;
    // The callback writes to the caller's variable by reference, so that variable must outlive the
    // download.
    TuningDownload::run([&] { done = true; });
    int frames = 0;
    // Ends the loop after five seconds even if the callback never comes, so callers have to check
    // done themselves.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && std::chrono::steady_clock::now() < deadline) {
      Http::poll();
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return frames;
  }
  // Matches part of a message, but only at exactly the given level.
  bool logged(LogLevel level, std::string_view part) const {
    for (auto& [l, m] : lines)
      if (l == level && m.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::pair<LogLevel, std::string>> lines;
};

struct TuningCase {
  const char* name;
  std::string body;
  Tuned expected;
  const char* logPart;  // a line that must be logged, or empty
};

TEST_F(TuningDownloadTest, TuningFilesAgainstTheResultingGlobal) {
  // Holds every tuned key with a value unlike its default, plus an unknown key that must be
  // ignored without a log check.
  const std::string full = R"({"adGap1": 11, "adGap2": 12, "adGap3": 13, "adGap4": 14,
      "const1": 15.5, "retryCount1": 6, "retryCount2": 7, "retryCount3": 8, "retryCount4": 9,
      "backFillAds": false, "useAnalytics": true, "useIAP": false, "bannerLevel": 4,
      "backFillAdGap": 70, "backFillAdGapToContinue": 200, "somethingNew": 1})";
  // Refusal works on two levels. A single bad value (string, negative, fraction for a whole
  // number, 0 for a bool, null, a number beyond 32 bits) costs only its own key, so adGap4 still
  // becomes 40. A body that fails as a whole changes nothing: the adGap1 of 21 next to the invalid
  // UTF-8 is dropped too, and the padded body of over 1048576 bytes exceeds the limit of 65536.
  const TuningCase cases[] = {
      {"full file", full, {11, 12, 13, 14, 15.5f, 6, 7, 8, 9, false, true, false, 4, 70, 200}, ""},
      {"only adGap1", R"({"adGap1": 20})", with([](Tuned& t) { t.AdGap1 = 20; }), ""},
      {"const1 fraction", R"({"const1": 12.5})", with([](Tuned& t) { t.const1 = 12.5f; }), ""},
      {"wrong types and ranges",
       R"({"adGap1": "20", "adGap2": -5, "adGap3": 2.5, "useIAP": 0, "retryCount1": -1,
           "const1": -3, "bannerLevel": 9999999999, "backFillAds": null, "adGap4": 40})",
       with([](Tuned& t) { t.AdGap4 = 40; }), "mrvConfig.json: adGap2: must be from 0"},
      {"not an object", "[1, 2, 3]", kDefaults, "ERROR: mrvConfig.json: must hold a JSON object"},
      {"empty body", "", kDefaults, "ERROR: mrvConfig.json"},
      {"1 MB body", "{\"adGap1\": 1, \"pad\": \"" + std::string(1 << 20, 'x') + "\"}", kDefaults,
       "ERROR: the answer is larger than 65536 bytes"},
      {"invalid UTF-8", "{\"adGap1\": 21, \"name\": \"\xff\xfe\"}", kDefaults, "ERROR: "},
  };
  for (const TuningCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One fixture serves all cases, so values, flag and log lines are reset here. The server is
    // new for each case, which makes its hit count start at zero.
    kDefaults.write();
    Global::loadedFromServer = false;
    lines.clear();
    test::LocalHttpServer server;
    server.answer("/mrvConfig.json", {200, c.body});
    TuningDownload::setHost(server.base());
    bool done = false;
    runToEnd(done);
    ASSERT_TRUE(done);
    // Set after a failed download as well: it means the step is over, not that a file was read.
    EXPECT_TRUE(Global::loadedFromServer);
    EXPECT_TRUE(Tuned::read() == c.expected);
    EXPECT_EQ(server.hits("/mrvConfig.json"), 1);
    if (*c.logPart) {
      EXPECT_TRUE(logged(LogLevel::Error, c.logPart) || logged(LogLevel::Warning, c.logPart))
          << c.logPart;
    }
  }
}

// Reading goes on after a bad value, so one file with five of them gives five warnings, each with
// its key.
TEST_F(TuningDownloadTest, EveryBadKeyIsNamedInTheLog) {
  test::LocalHttpServer server;
  server.answer("/mrvConfig.json", {200, R"({"adGap1": "20", "useIAP": 0, "retryCount1": -1,
                                             "const1": -3, "bannerLevel": 9999999999})"});
  TuningDownload::setHost(server.base());
  bool done = false;
  runToEnd(done);
  for (const char* key : {"adGap1", "useIAP", "retryCount1", "const1", "bannerLevel"})
    EXPECT_TRUE(logged(LogLevel::Warning, std::string("mrvConfig.json: ") + key + ": must be"))
        << key;
  EXPECT_TRUE(Tuned::read() == kDefaults);
}

TEST_F(TuningDownloadTest, ASecondOpeningSendsNoRequestEvenAfterAFailure) {
  test::LocalHttpServer server;  // answers 404: a failed download
  TuningDownload::setHost(server.base());
  bool first = false, second = false;
  runToEnd(first);
  EXPECT_TRUE(first);
  EXPECT_TRUE(logged(LogLevel::Error, "ERROR: the server answered HTTP 404"));
  // The callback runs inside this call, before any further poll.
  TuningDownload::run([&] { second = true; });
  EXPECT_TRUE(second) << "an opening after the download goes on at once";
  // Gives a wrongly started second request the chance to reach the server before the hits are
  // counted.
  for (int i = 0; i < 20; ++i) Http::poll();
  EXPECT_EQ(server.hits("/mrvConfig.json"), 1);
}

TEST_F(TuningDownloadTest, TwoOpeningsWhileInFlightShareOneRequest) {
  test::LocalHttpServer server;
  server.answer("/mrvConfig.json", {200, R"({"adGap2": 7})"});
  TuningDownload::setHost(server.base());
  bool early = false;
  // Not polled yet, so the request is still open when runToEnd() calls run() again. The one answer
  // must then fire both callbacks.
  TuningDownload::run([&] { early = true; });
  EXPECT_TRUE(TuningDownload::inFlight());
  bool late = false;
  runToEnd(late);
  EXPECT_TRUE(early && late);
  EXPECT_EQ(server.hits("/mrvConfig.json"), 1);
  EXPECT_FLOAT_EQ(Global::AdGap2, 7);
}

TEST_F(TuningDownloadTest, AServerThatNeverAnswersTimesOutWhileFramesRun) {
  test::LocalHttpServer silent(/*silent=*/true);
  TuningDownload::setHost(silent.base());
  // Both limits, in seconds, lie far below the five seconds of runToEnd(), so done can only come
  // from the timeout.
  TuningDownload::setTimeouts(0.3, 0.4);
  bool done = false;
  int frames = runToEnd(done);
  ASSERT_TRUE(done);
  // With a sleep of 2 ms per round, 0.3 s leaves room for far more than ten rounds unless a poll
  // blocks.
  EXPECT_GT(frames, 10) << "the frames went on while it waited";
  EXPECT_TRUE(logged(LogLevel::Error, "ERROR: "));
  EXPECT_TRUE(Global::loadedFromServer);
  EXPECT_TRUE(Tuned::read() == kDefaults);
}

TEST_F(TuningDownloadTest, NoHostSkipsTheStepAndSaysSo) {
  bool done = false;
  // No host was set in this test, so the callback fires within the call and no polling is needed.
  TuningDownload::run([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_TRUE(Global::loadedFromServer);
  EXPECT_TRUE(logged(LogLevel::Info, "download is skipped"));
}

// Random damage to a good file never throws, and whatever is read stays in range.
TEST(TuningFile, DamagedFilesNeverThrowAndKeepValuesInRange) {
  const std::string good = R"({"adGap1": 11, "adGap2": 12, "const1": 15.5, "retryCount1": 6,
      "useIAP": false, "bannerLevel": 4, "backFillAdGapToContinue": 200})";
  // Mostly JSON syntax and number parts, which break the structure at once, plus a zero byte and
  // 0xff, which is never valid in UTF-8.
  const char junk[] = {'{', '}', '[', ']', '"', ':', ',', '-', '9', 'e', '.', 't', '\0', '\xff'};
  // The fixed seed repeats the same 3000 bodies on each run, so a failure can be reproduced.
  std::mt19937 rng(1234);
  for (int i = 0; i < 3000; ++i) {
    std::string body = good;
    // One to four edits, each replacing a byte, erasing up to three or inserting one.
    for (int edits = 1 + int(rng() % 4); edits > 0; --edits) {
      size_t at = rng() % body.size();
      switch (rng() % 3) {
        case 0:
          body[at] = junk[rng() % sizeof junk];
          break;
        case 1:
          body.erase(at, 1 + rng() % 3);
          break;
        default:
          body.insert(at, 1, junk[rng() % sizeof junk]);
      }
      // The next edit takes a remainder by body.size(), which must not be zero.
      if (body.empty()) body = "{";
    }
    TuningFileRead read;
    ASSERT_NO_THROW(read = readTuningFile(body)) << body;
    // A refused file has to say why. Damage that leaves valid JSON still gives a config, which is
    // checked below.
    if (!read.config) {
      EXPECT_FALSE(read.error.empty()) << body;
      continue;
    }
    const GameConfig& c = *read.config;
    for (int v :
         {c.adGap1, c.adGap2, c.adGap3, c.adGap4, c.retryCount1, c.retryCount2, c.retryCount3,
          c.retryCount4, c.bannerLevel, c.backFillAdGap, c.backFillAdGapToContinue})
      EXPECT_GE(v, 0) << body;
    EXPECT_GE(c.const1, 0) << body;
  }
}

TEST(TuningHost, OnlySchemeHostAndPortAndHttpOnlyForLoopback) {
  struct Case {
    const char* host;
    bool ok;
  };
  for (Case c : {Case{"https://tuning.example", true}, Case{"https://tuning.example:8443/", true},
                 Case{"http://127.0.0.1:8080", true}, Case{"http://localhost", true},
                 Case{"http://tuning.example", false}, Case{"https://tuning.example/cfg", false},
                 Case{"https://tuning.example?x=1", false}, Case{"tuning.example", false},
                 Case{"", false}}) {
    std::string why;
    EXPECT_EQ(checkTuningHost(c.host, why), c.ok) << c.host << ": " << why;
  }
}

}  // namespace
}  // namespace vt::sling_menus
