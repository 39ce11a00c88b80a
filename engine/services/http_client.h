#pragma once
// One-shot HTTP GETs that never block a frame. Requests are started at once and advanced by
// poll(), which the app calls every frame; the callback of a finished request runs inside
// poll(), never inside get(). HTTPS is verified; plain http is refused except to loopback
// hosts (local test servers); redirects are not followed; bodies are capped.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct HttpOptions {
  double connectTimeoutSeconds = 3;
  double totalTimeoutSeconds = 10;
  size_t maxBodyBytes = 64 * 1024;
};

struct HttpResponse {
  bool ok = false;  // a 2xx answer with a body within the cap
  long status = 0;  // 0 when no answer came
  std::string body;
  std::string error;  // why it failed, for the log; empty when ok
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// The parts of an absolute http(s) URL the checks need.
struct UrlParts {
  std::string scheme;  // lower case
  std::string host;    // lower case, IPv6 without brackets
  int port = 0;        // 0: the scheme's default
  std::string path;    // from the first '/', query included; may be empty
};
// False (with `why`) for anything but scheme://host[:port][/path] with an http(s) scheme,
// a host, a port in 1..65535, and no user info, spaces or control characters.
bool parseHttpUrl(std::string_view url, UrlParts& out, std::string& why);
bool isLoopbackHost(std::string_view host);
// https anywhere; http only to a loopback host.
bool isFetchableUrl(std::string_view url, std::string& why);

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts a GET of `url`; `done` runs once from a later poll(). A URL that may not be
  // fetched fails at the next poll() with the reason.
  virtual void get(const std::string& url, HttpCallback done, HttpOptions options = {}) = 0;
  virtual void poll() = 0;
  virtual size_t pending() const = 0;
};

// libcurl's multi interface; each poll() does the work there is without waiting.
class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  void get(const std::string& url, HttpCallback done, HttpOptions options = {}) override;
  void poll() override;
  size_t pending() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Answers from a table, without a network (tests and driver runs). Unknown URLs fail with
// "no route"; every URL asked for is recorded.
class CannedHttpClient : public HttpClient {
 public:
  void get(const std::string& url, HttpCallback done, HttpOptions options = {}) override;
  void poll() override;
  size_t pending() const override { return queued_.size(); }

  std::map<std::string, HttpResponse> responses;
  std::vector<std::string> requested;

 private:
  std::vector<std::pair<HttpResponse, HttpCallback>> queued_;
};

// The app's client (CurlHttpClient unless replaced).
class Http {
 public:
  static HttpClient& client();
  static std::unique_ptr<HttpClient> setClient(std::unique_ptr<HttpClient> client);
  static void get(const std::string& url, HttpCallback done, HttpOptions options = {}) {
    client().get(url, std::move(done), options);
  }
  static void poll() { client().poll(); }
};

}  // namespace vt
