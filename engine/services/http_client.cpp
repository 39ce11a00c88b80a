#include "engine/services/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <list>

#include "engine/core/log.h"

namespace vt {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

HttpResponse failure(std::string error, long status = 0) {
  HttpResponse r;
  r.status = status;
  r.error = std::move(error);
  return r;
}

}  // namespace

bool parseHttpUrl(std::string_view url, UrlParts& out, std::string& why) {
  out = {};
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f)
      return why = "the address holds a space or control character", false;
  size_t colon = url.find("://");
  if (colon == std::string_view::npos) return why = "not an absolute address", false;
  out.scheme = lower(url.substr(0, colon));
  if (out.scheme != "http" && out.scheme != "https")
    return why = "scheme '" + out.scheme + "' is not http or https", false;
  std::string_view rest = url.substr(colon + 3);
  size_t slash = std::min(rest.find_first_of("/?#"), rest.size());
  std::string_view authority = rest.substr(0, slash);
  out.path = std::string(rest.substr(slash));
  if (authority.find('@') != std::string_view::npos)
    return why = "user names or passwords are not accepted in the address", false;
  std::string_view host = authority, port;
  if (authority.starts_with('[')) {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return why = "unclosed '[' in the host", false;
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return why = "unexpected text after the host", false;
      port = after.substr(1);
    }
  } else if (size_t c = authority.rfind(':'); c != std::string_view::npos) {
    host = authority.substr(0, c);
    port = authority.substr(c + 1);
  }
  if (host.empty()) return why = "no host in the address", false;
  out.host = lower(host);
  if (port.data() != nullptr) {
    int p = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || p < 1 || p > 65535)
      return why = "port '" + std::string(port) + "' is not a number from 1 to 65535", false;
    out.port = p;
  }
  return true;
}

bool isLoopbackHost(std::string_view host) {
  std::string h = lower(host);
  if (h == "localhost" || h == "::1") return true;
  // 127.0.0.0/8 written as four decimal parts.
  if (!h.starts_with("127.")) return false;
  int parts = 0;
  size_t i = 0;
  while (i <= h.size()) {
    size_t dot = std::min(h.find('.', i), h.size());
    std::string_view part(h.data() + i, dot - i);
    int v = -1;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size() || v > 255)
      return false;
    ++parts;
    i = dot + 1;
  }
  return parts == 4;
}

bool isFetchableUrl(std::string_view url, std::string& why) {
  UrlParts parts;
  if (!parseHttpUrl(url, parts, why)) return false;
  if (parts.scheme == "http" && !isLoopbackHost(parts.host))
    return why = "plain http is only allowed to this machine; use https", false;
  return true;
}

// ---- libcurl ----

struct CurlHttpClient::Impl {
  struct Transfer {
    CURL* easy = nullptr;
    HttpCallback done;
    HttpOptions options;
    HttpResponse response;
    bool overCap = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
  };

  CURLM* multi = nullptr;
  std::list<Transfer> transfers;  // stable addresses: curl holds pointers into them
  std::vector<std::pair<HttpResponse, HttpCallback>> refused;

  static size_t write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->response.body.size() + n > t->options.maxBodyBytes) {
      t->overCap = true;
      return 0;  // makes curl stop with a write error
    }
    t->response.body.append(data, n);
    return n;
  }
};

CurlHttpClient::CurlHttpClient() : impl_(std::make_unique<Impl>()) {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) logError("http", "libcurl could not be initialised");
  impl_->multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& t : impl_->transfers) {
    curl_multi_remove_handle(impl_->multi, t.easy);
    curl_easy_cleanup(t.easy);
  }
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

void CurlHttpClient::get(const std::string& url, HttpCallback done, HttpOptions options) {
  std::string why;
  UrlParts parts;
  CURL* easy = nullptr;
  if (!isFetchableUrl(url, why) || !parseHttpUrl(url, parts, why)) {
    impl_->refused.emplace_back(failure(url + ": " + why), std::move(done));
    return;
  }
  if (!impl_->multi || !(easy = curl_easy_init())) {
    impl_->refused.emplace_back(failure("libcurl is not available"), std::move(done));
    return;
  }
  auto& t = impl_->transfers.emplace_back();
  t.easy = easy;
  t.done = std::move(done);
  t.options = options;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, parts.scheme == "https" ? "https" : "http");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutSeconds * 1000));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(options.totalTimeoutSeconds * 1000));
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBodyBytes));
  if (parts.scheme == "http") curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");  // stays local
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
  curl_multi_add_handle(impl_->multi, easy);
}

void CurlHttpClient::poll() {
  std::vector<std::pair<HttpResponse, HttpCallback>> finished = std::move(impl_->refused);
  impl_->refused.clear();
  if (impl_->multi && !impl_->transfers.empty()) {
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Impl::Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      CURLcode code = msg->data.result;
      HttpResponse& r = t->response;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
      if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "the answer is larger than " + std::to_string(t->options.maxBodyBytes) + " bytes";
      } else if (code != CURLE_OK) {
        r.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
      } else if (r.status < 200 || r.status > 299) {
        r.error = "the server answered HTTP " + std::to_string(r.status);
      }
      r.ok = r.error.empty();
      if (!r.ok) r.body.clear();
      curl_multi_remove_handle(impl_->multi, t->easy);
      curl_easy_cleanup(t->easy);
      finished.emplace_back(std::move(r), std::move(t->done));
      impl_->transfers.remove_if([t](const Impl::Transfer& x) { return &x == t; });
    }
  }
  for (auto& [response, done] : finished) {
    if (!done) continue;
    try {
      done(response);
    } catch (const std::exception& e) {
      logError("http", "a request's callback failed: {}", e.what());
    }
  }
}

size_t CurlHttpClient::pending() const {
  return impl_->transfers.size() + impl_->refused.size();
}

// ---- canned ----

void CannedHttpClient::get(const std::string& url, HttpCallback done, HttpOptions options) {
  requested.push_back(url);
  std::string why;
  HttpResponse r;
  if (!isFetchableUrl(url, why)) {
    r.error = url + ": " + why;
  } else if (auto it = responses.find(url); it == responses.end()) {
    r.error = url + ": no route to the host";
  } else {
    r = it->second;
    if (r.ok && r.body.size() > options.maxBodyBytes) {
      r = failure("the answer is larger than " + std::to_string(options.maxBodyBytes) + " bytes",
                  r.status);
    }
  }
  queued_.emplace_back(std::move(r), std::move(done));
}

void CannedHttpClient::poll() {
  auto queued = std::move(queued_);
  queued_.clear();
  for (auto& [response, done] : queued)
    if (done) done(response);
}

// ---- the app's client ----

namespace {
std::unique_ptr<HttpClient>& current() {
  static std::unique_ptr<HttpClient> client;
  return client;
}
}  // namespace

HttpClient& Http::client() {
  if (!current()) current() = std::make_unique<CurlHttpClient>();
  return *current();
}

std::unique_ptr<HttpClient> Http::setClient(std::unique_ptr<HttpClient> client) {
  std::swap(current(), client);
  return client;
}

}  // namespace vt
