/*
 * Runs a small HTTP server on its own thread while the test talks to it through base(). The thread
 * accepts one connection at a time, reads the request head, looks the path up and sends the
 * answer. Answers and hit counts are shared with the test under a mutex; the stop flag and
 * connection count are atomic.
 */
#pragma once
// A tiny HTTP server for tests, on 127.0.0.1 only and a free port. Each connection gets the
// answer set for its path (status, body) and is closed; `silent` accepts connections and never
// answers (to show timeouts). Paths asked for are counted.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vt::test {

class LocalHttpServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
  };

  explicit LocalHttpServer(bool silent = false) : silent_(silent) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("test server: no socket");
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname then reads which it was.
    addr.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 16) != 0)
      throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, so the thread finds the socket already listening.
    thread_ = std::thread([this] { run(); });
  }
  ~LocalHttpServer() {
    // The thread must end before the sockets are closed. After the join, held_ has no other user
    // and needs no lock.
    stop_ = true;
    thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(listener_);
  }

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void answer(const std::string& path, Answer a) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(a);
  }
  int hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }
  int connections() const { return connections_; }

 private:
  void run() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The 20 ms limit lets the loop notice stop_ when nobody connects.
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      ++connections_;
      if (silent_) {
        held_.push_back(fd);  // never answered, closed at the end
        continue;
      }
      serve(fd);
      ::close(fd);
    }
  }
  void serve(int fd) {
    std::string request;
    char buf[4096];
    // A request may arrive in pieces, so read until the blank line that ends the headers.
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd p{fd, POLLIN, 0};
      // A client quiet for two seconds is dropped without being counted as a hit.
      if (::poll(&p, 1, 2000) <= 0) return;
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0) return;
      request.append(buf, size_t(n));
    }
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, giving "/a?x=1"; a query is part of
    // the key.
    size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
    std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);
    Answer a{404, "not found"};
    {
      std::lock_guard lock(mutex_);
      ++hits_[path];
      // Copied under the lock, so sending does not hold it.
      if (auto it = answers_.find(path); it != answers_.end()) a = it->second;
    }
    std::string head = "HTTP/1.1 " + std::to_string(a.status) +
                       " X\r\nContent-Type: application/json\r\nConnection: close\r\n"
                       "Content-Length: " +
                       std::to_string(a.body.size()) + "\r\n\r\n";
    writeAll(fd, head);
    writeAll(fd, a.body);
  }
  static void writeAll(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
      // send may take only part of the data. MSG_NOSIGNAL keeps a client that hung up from killing
      // the test process with SIGPIPE.
      ssize_t n = ::send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += size_t(n);
    }
  }

  bool silent_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::vector<int> held_;
  mutable std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, int> hits_;
  std::thread thread_;
};

}  // namespace vt::test
