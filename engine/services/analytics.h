#pragma once
// The analytics event sink: named custom events with a few text-keyed entries. Game code sends
// through Analytics::send(); the backend is chosen by the app (a JSON-Lines file in the data
// folder) or by a test (a capture). Sending never throws: a failing backend drops the event.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vt {

struct AnalyticsEvent {
  std::string name;
  std::map<std::string, std::string> entries;
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  // May throw; Analytics::send() catches and drops.
  virtual void send(const AnalyticsEvent& event) = 0;
};

// Appends one JSON object per line ({"event": NAME, "entries": {...}, "time": seconds}).
// The file is opened lazily and flushed after each event so a crash keeps what was sent. A
// line that would take the file past `maxBytes` first moves it to FILE.1 (replacing the old
// one), so the sink never holds more than about twice `maxBytes` on disk.
class JsonLinesAnalytics : public AnalyticsSink {
 public:
  static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;

  explicit JsonLinesAnalytics(std::filesystem::path file,
                              std::uintmax_t maxBytes = kDefaultMaxBytes);
  void send(const AnalyticsEvent& event) override;
  const std::filesystem::path& file() const { return file_; }
  // Where the previous file goes when the current one is full.
  std::filesystem::path rotatedFile() const;

 private:
  void open();
  void rotate();

  std::filesystem::path file_;
  std::uintmax_t maxBytes_;
  std::uintmax_t size_ = 0;
  std::ofstream out_;
};

// Keeps every event in memory, for tests.
class CaptureAnalytics : public AnalyticsSink {
 public:
  void send(const AnalyticsEvent& event) override { events.push_back(event); }
  std::vector<AnalyticsEvent> events;
};

class Analytics {
 public:
  // Sends to the current sink; no sink means the event is dropped. Never throws.
  static void send(const std::string& name, std::map<std::string, std::string> entries = {});
  // Installs a sink (null removes it) and returns the previous one.
  static std::unique_ptr<AnalyticsSink> setSink(std::unique_ptr<AnalyticsSink> sink);
  static AnalyticsSink* sink();
};

}  // namespace vt
