/*
 * Fetches web addresses without blocking the caller: get() checks the address and starts or stores
 * the request, and poll() drives libcurl and runs the callbacks. The first accepted request loads
 * libcurl on another thread, and requests wait in a list until a poll() finds it loaded. Refused
 * requests are also reported from poll(), so get() does not run a callback itself. Nothing moves
 * on unless poll() is called again and again, and the lists have no lock, so both calls belong on
 * one thread. The canned client keeps the same two steps but answers from a table.
 */
#include "engine/services/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <future>
#include <list>

#include "engine/core/log.h"
#include "engine/services/shared_library.h"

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

// Fills the parts as it goes, so after a false return some of them may already be set; use them
// only on true. Each failing return assigns the reason and then yields false through the comma
// operator.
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
  // The path keeps its leading mark, and a query may follow the host directly: "host?x=1" gives
  // the host "host" and the path "?x=1".
  size_t slash = std::min(rest.find_first_of("/?#"), rest.size());
  std::string_view authority = rest.substr(0, slash);
  out.path = std::string(rest.substr(slash));
  if (authority.find('@') != std::string_view::npos)
    return why = "user names or passwords are not accepted in the address", false;
  std::string_view host = authority, port;
  // An IPv6 host has colons of its own, so with brackets the port is looked for only after the
  // ']'.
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
  // The pointer is null only when no colon was found, and then the port keeps its default. "host:"
  // gives an empty view with a non-null pointer, which is refused below.
  if (port.data() != nullptr) {
    int p = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
    // Comparing the end pointer refuses trailing text such as "80x", and the error code refuses
    // numbers too large for an int.
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || p < 1 || p > 65535)
      return why = "port '" + std::string(port) + "' is not a number from 1 to 65535", false;
    out.port = p;
  }
  return true;
}

// Judges the text alone, without a name lookup. IPv6 is expected without brackets, as parseHttpUrl
// leaves it.
bool isLoopbackHost(std::string_view host) {
  std::string h = lower(host);
  if (h == "localhost" || h == "::1") return true;
  // 127.0.0.0/8 written as four decimal parts.
  if (!h.starts_with("127.")) return false;
  int parts = 0;
  size_t i = 0;
  // Running up to and including the size makes a trailing dot count as an empty part, so
  // "127.0.0." is refused. "127.1" is refused too, having only two parts.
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

namespace {

// The libcurl calls the client makes, bound when the first request is made (off the main
// thread) rather than at every start.
struct CurlApi {
  decltype(&curl_global_init) globalInit;
  decltype(&curl_multi_init) multiInit;
  decltype(&curl_multi_cleanup) multiCleanup;
  decltype(&curl_multi_add_handle) multiAddHandle;
  decltype(&curl_multi_remove_handle) multiRemoveHandle;
  decltype(&curl_multi_perform) multiPerform;
  decltype(&curl_multi_info_read) multiInfoRead;
  decltype(&curl_easy_init) easyInit;
  decltype(&curl_easy_cleanup) easyCleanup;
  decltype(&curl_easy_setopt) easySetopt;
  decltype(&curl_easy_getinfo) easyGetinfo;
  decltype(&curl_easy_strerror) easyStrerror;
};

struct LoadedCurl {
  const CurlApi* api = nullptr;
  std::string error;  // why not, when api is null
};

// Once per process; any thread.
const LoadedCurl& loadCurl() {
  // The static is initialised once and other threads wait for it, so a failed load is also kept
  // and not tried again. The library and the table are static as well, since clients hold pointers
  // into them.
  static const LoadedCurl loaded = [] {
    static SharedLibrary library;
    static CurlApi api;
    LoadedCurl result;
    std::string& e = result.error;
    bool ok = library.open("libcurl.so.4", e) &&
              library.bind(api.globalInit, "curl_global_init", e) &&
              library.bind(api.multiInit, "curl_multi_init", e) &&
              library.bind(api.multiCleanup, "curl_multi_cleanup", e) &&
              library.bind(api.multiAddHandle, "curl_multi_add_handle", e) &&
              library.bind(api.multiRemoveHandle, "curl_multi_remove_handle", e) &&
              library.bind(api.multiPerform, "curl_multi_perform", e) &&
              library.bind(api.multiInfoRead, "curl_multi_info_read", e) &&
              library.bind(api.easyInit, "curl_easy_init", e) &&
              library.bind(api.easyCleanup, "curl_easy_cleanup", e) &&
              library.bind(api.easySetopt, "curl_easy_setopt", e) &&
              library.bind(api.easyGetinfo, "curl_easy_getinfo", e) &&
              library.bind(api.easyStrerror, "curl_easy_strerror", e);
    // libcurl needs this before its other calls, and it runs inside the one-time initialiser
    // because it should happen once per process.
    if (ok && api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      ok = false;
      e = "libcurl could not be initialised";
    }
    if (ok)
      result.api = &api;
    else
      logError("http", "{}; requests fail", e);
    return result;
  }();
  return loaded;
}

}  // namespace

// A request goes from waiting to transfers, or to refused when it cannot start, and leaves when
// poll() collects it.
struct CurlHttpClient::Impl {
  struct Transfer {
    // Not freed by a destructor: whoever drops a Transfer must first remove this handle from multi
    // and clean it up.
    CURL* easy = nullptr;
    HttpCallback done;
    HttpOptions options;
    HttpResponse response;
    bool overCap = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
  };
  // A request made before libcurl is loaded.
  struct Waiting {
    std::string url;
    bool https;
    HttpCallback done;
    HttpOptions options;
  };

  // Valid from the first accepted request until takeLoaded() collects the result; from then on the
  // loaded flag tells that requests can start at once.
  std::future<const LoadedCurl*> loading;
  bool loaded = false;
  const CurlApi* curl = nullptr;  // once loaded, null when it could not be
  std::string loadError;
  CURLM* multi = nullptr;
  std::list<Transfer> transfers;  // stable addresses: curl holds pointers into them
  std::vector<Waiting> waiting;
  std::vector<std::pair<HttpResponse, HttpCallback>> refused;

  static size_t write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Tested before appending, so the body stays within the cap: with a cap of 100 and 90 bytes
    // held, a block of 20 is refused whole. This also stops answers whose size was not announced
    // in advance.
    if (t->response.body.size() + n > t->options.maxBodyBytes) {
      t->overCap = true;
      return 0;  // makes curl stop with a write error
    }
    t->response.body.append(data, n);
    return n;
  }

  // Takes the loaded library once it is there: starts the waiting requests, or fails them.
  void takeLoaded() {
    // Waiting 0 seconds only asks for the state, so poll() is not held up by the loading.
    if (!loading.valid() || loading.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      return;
    const LoadedCurl* library = loading.get();
    loaded = true;
    curl = library->api;
    loadError = library->error;
    if (curl) multi = curl->multiInit();
    std::vector<Waiting> ready = std::move(waiting);
    waiting.clear();
    for (Waiting& w : ready) start(std::move(w));
  }

  void start(Waiting w) {
    CURL* easy = nullptr;
    // multi is null when the library did not load, and testing it first keeps the null curl
    // pointer from being used.
    if (!multi || !(easy = curl->easyInit())) {
      refused.emplace_back(failure(loadError.empty() ? "libcurl is not available" : loadError),
                           std::move(w.done));
      return;
    }
    auto& t = transfers.emplace_back();
    t.easy = easy;
    t.done = std::move(w.done);
    t.options = w.options;
    // The function is variadic, so values must have exactly the type curl reads, hence 1L and the
    // casts to long. Redirects are not followed, so the address checked in get() is the one
    // requested, and a 3xx answer becomes an error in poll().
    auto set = curl->easySetopt;
    set(easy, CURLOPT_URL, w.url.c_str());
    set(easy, CURLOPT_HTTPGET, 1L);
    set(easy, CURLOPT_PROTOCOLS_STR, w.https ? "https" : "http");
    set(easy, CURLOPT_FOLLOWLOCATION, 0L);
    set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    set(easy, CURLOPT_NOSIGNAL, 1L);
    set(easy, CURLOPT_CONNECTTIMEOUT_MS, long(w.options.connectTimeoutSeconds * 1000));
    set(easy, CURLOPT_TIMEOUT_MS, long(w.options.totalTimeoutSeconds * 1000));
    set(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(w.options.maxBodyBytes));
    if (!w.https) set(easy, CURLOPT_NOPROXY, "*");  // stays local
    set(easy, CURLOPT_WRITEFUNCTION, &Impl::write);
    set(easy, CURLOPT_WRITEDATA, &t);
    set(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    set(easy, CURLOPT_PRIVATE, &t);
    // This only registers the transfer; data moves when poll() calls multiPerform.
    curl->multiAddHandle(multi, easy);
  }
};

CurlHttpClient::CurlHttpClient() : impl_(std::make_unique<Impl>()) {}

// Callbacks of unfinished requests are dropped without being run. When curl is null no transfer
// was ever started, so there is nothing to release; otherwise the easy handles go before the multi
// handle they are attached to.
CurlHttpClient::~CurlHttpClient() {
  if (impl_->loading.valid()) impl_->loading.wait();  // the loader ends before the client
  if (!impl_->curl) return;
  for (auto& t : impl_->transfers) {
    impl_->curl->multiRemoveHandle(impl_->multi, t.easy);
    impl_->curl->easyCleanup(t.easy);
  }
  if (impl_->multi) impl_->curl->multiCleanup(impl_->multi);
}

void CurlHttpClient::get(const std::string& url, HttpCallback done, HttpOptions options) {
  std::string why;
  UrlParts parts;
  // The second parse is there for the scheme, which decides the protocol the transfer may use.
  if (!isFetchableUrl(url, why) || !parseHttpUrl(url, parts, why)) {
    impl_->refused.emplace_back(failure(url + ": " + why), std::move(done));
    return;
  }
  Impl::Waiting w{url, parts.scheme == "https", std::move(done), options};
  if (impl_->loaded) {
    impl_->start(std::move(w));
    return;
  }
  impl_->waiting.push_back(std::move(w));
  // Only the first request starts the loader; later ones find the future valid and just join the
  // waiting list.
  if (!impl_->loading.valid())
    impl_->loading = std::async(std::launch::async, [] { return &loadCurl(); });
}

void CurlHttpClient::poll() {
  // Comes before refused is collected, so requests that fail because the library could not be
  // loaded are reported in this same call.
  impl_->takeLoaded();
  std::vector<std::pair<HttpResponse, HttpCallback>> finished = std::move(impl_->refused);
  impl_->refused.clear();
  if (impl_->multi && !impl_->transfers.empty()) {
    const CurlApi& curl = *impl_->curl;
    int running = 0;
    curl.multiPerform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl.multiInfoRead(impl_->multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Impl::Transfer* t = nullptr;
      curl.easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      // Read before the handle is removed below, since the message is not valid after that.
      CURLcode code = msg->data.result;
      HttpResponse& r = t->response;
      curl.easyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
      // Tested first, because stopping in write() would otherwise show up as a plain write error.
      if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "the answer is larger than " + std::to_string(t->options.maxBodyBytes) + " bytes";
      } else if (code != CURLE_OK) {
        r.error = t->errorBuffer[0] ? t->errorBuffer : curl.easyStrerror(code);
      } else if (r.status < 200 || r.status > 299) {
        r.error = "the server answered HTTP " + std::to_string(r.status);
      }
      r.ok = r.error.empty();
      // A failed request keeps its status but not its body: a 404 arrives with status 404, an
      // error text and an empty body.
      if (!r.ok) r.body.clear();
      curl.multiRemoveHandle(impl_->multi, t->easy);
      curl.easyCleanup(t->easy);
      finished.emplace_back(std::move(r), std::move(t->done));
      // Destroys the Transfer, so the response and callback must have been moved out by now.
      impl_->transfers.remove_if([t](const Impl::Transfer& x) { return &x == t; });
    }
  }
  // Callbacks run after the work on the transfers is done, so one may call get() without
  // disturbing the loop above. One that throws a std::exception is logged, and the others still
  // run.
  for (auto& [response, done] : finished) {
    if (!done) continue;
    try {
      done(response);
    } catch (const std::exception& e) {
      logError("http", "a request's callback failed: {}", e.what());
    }
  }
}

// Requests already taken into a running poll() are no longer counted, even if their callback has
// yet to run.
size_t CurlHttpClient::pending() const {
  return impl_->transfers.size() + impl_->waiting.size() + impl_->refused.size();
}

// ---- canned ----

void CannedHttpClient::get(const std::string& url, HttpCallback done, HttpOptions options) {
  // Recorded before the checks, so refused addresses are listed too.
  requested.push_back(url);
  std::string why;
  HttpResponse r;
  if (!isFetchableUrl(url, why)) {
    r.error = url + ": " + why;
  } else if (auto it = responses.find(url); it == responses.end()) {
    r.error = url + ": no route to the host";
  } else {
    r = it->second;
    // The cap applies to successful answers only, and a body of exactly the cap passes.
    if (r.ok && r.body.size() > options.maxBodyBytes) {
      r = failure("the answer is larger than " + std::to_string(options.maxBodyBytes) + " bytes",
                  r.status);
    }
  }
  queued_.emplace_back(std::move(r), std::move(done));
}

void CannedHttpClient::poll() {
  // Emptied before the callbacks run, so a get() made from one of them is answered by the next
  // poll().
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

// Created on first use; the reference holds only until setClient() replaces the client and the old
// one is destroyed.
HttpClient& Http::client() {
  if (!current()) current() = std::make_unique<CurlHttpClient>();
  return *current();
}

// After the swap the parameter holds the previous client, null if there was none, and the caller
// owns it. Passing null makes the next client() create a CurlHttpClient.
std::unique_ptr<HttpClient> Http::setClient(std::unique_ptr<HttpClient> client) {
  std::swap(current(), client);
  return client;
}

}  // namespace vt
