#include "engine/services/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "tests/support/local_http_server.h"

namespace vt {
namespace {

struct UrlCase {
  const char* url;
  bool fetchable;
};

TEST(HttpUrl, OnlyHttpsOrLoopbackHttpIsFetched) {
  const UrlCase cases[] = {
      {"https://tuning.example/mrvConfig.json", true},
      {"https://tuning.example:8443/x", true},
      {"HTTPS://Tuning.Example", true},
      {"http://127.0.0.1:8080/mrvConfig.json", true},
      {"http://127.1.2.3/x", true},
      {"http://localhost:9/x", true},
      {"http://[::1]:8080/x", true},
      {"http://tuning.example/mrvConfig.json", false},
      {"http://127.0.0.1.example/x", false},
      {"http://10.0.0.1/x", false},
      {"ftp://127.0.0.1/x", false},
      {"file:///etc/passwd", false},
      {"https://user:secret@tuning.example/", false},
      {"https://tuning.example:0/", false},
      {"https://tuning.example:99999/", false},
      {"https://tuning.example:/", false},
      {"https:///path", false},
      {"https://tuning.example/a b", false},
      {"tuning.example", false},
  };
  for (const UrlCase& c : cases) {
    std::string why;
    EXPECT_EQ(isFetchableUrl(c.url, why), c.fetchable) << c.url << ": " << why;
    if (!c.fetchable) {
      EXPECT_FALSE(why.empty()) << c.url;
    }
  }
}

// Polls like the frame loop until the request ends, counting the frames it took.
std::optional<HttpResponse> fetch(HttpClient& client, const std::string& url, HttpOptions options,
                                  int* frames = nullptr) {
  std::optional<HttpResponse> result;
  client.get(
      url, [&](const HttpResponse& r) { result = r; }, options);
  EXPECT_FALSE(result) << "the callback never runs inside get()";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int n = 0;
  while (!result && std::chrono::steady_clock::now() < deadline) {
    client.poll();
    ++n;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (frames) *frames = n;
  return result;
}

TEST(CurlHttpClient, FetchesFromALocalServer) {
  test::LocalHttpServer server;
  server.answer("/ok.json", {200, R"({"adGap1": 20})"});
  server.answer("/big", {200, std::string(70 * 1024, 'x')});
  server.answer("/broken", {500, "oops"});
  CurlHttpClient client;

  auto ok = fetch(client, server.base() + "/ok.json", {});
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ok->ok) << ok->error;
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body, R"({"adGap1": 20})");

  struct Case {
    const char* path;
    const char* errorPart;
  };
  for (Case c : {Case{"/big", "larger than 65536"}, Case{"/broken", "HTTP 500"},
                 Case{"/missing", "HTTP 404"}}) {
    auto r = fetch(client, server.base() + c.path, {});
    ASSERT_TRUE(r) << c.path;
    EXPECT_FALSE(r->ok) << c.path;
    EXPECT_TRUE(r->body.empty()) << c.path;
    EXPECT_NE(r->error.find(c.errorPart), std::string::npos) << c.path << ": " << r->error;
  }
  EXPECT_EQ(client.pending(), 0u);
}

TEST(CurlHttpClient, AServerThatNeverAnswersTimesOutWhileFramesGoOn) {
  test::LocalHttpServer silent(/*silent=*/true);
  CurlHttpClient client;
  int frames = 0;
  auto r = fetch(client, silent.base() + "/mrvConfig.json",
                 HttpOptions{.connectTimeoutSeconds = 0.3, .totalTimeoutSeconds = 0.3}, &frames);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok);
  EXPECT_EQ(r->status, 0);
  EXPECT_FALSE(r->error.empty());
  EXPECT_GT(frames, 10) << "the frames kept running while it waited";
  EXPECT_EQ(silent.connections(), 1);
}

TEST(CurlHttpClient, RefusedAddressesFailAtTheNextPollWithoutANetworkCall) {
  CurlHttpClient client;
  auto r = fetch(client, "http://tuning.example/mrvConfig.json", {});
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok);
  EXPECT_NE(r->error.find("only allowed to this machine"), std::string::npos) << r->error;
}

TEST(CannedHttpClient, AnswersFromItsTableAndRecords) {
  CannedHttpClient client;
  HttpResponse answer;
  answer.ok = true;
  answer.status = 200;
  answer.body = "{}";
  client.responses["https://t.example/a"] = answer;
  auto a = fetch(client, "https://t.example/a", {});
  auto b = fetch(client, "https://t.example/b", {});
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->ok);
  EXPECT_FALSE(b->ok);
  EXPECT_EQ(client.requested,
            (std::vector<std::string>{"https://t.example/a", "https://t.example/b"}));
}

}  // namespace
}  // namespace vt
