#include "engine/services/analytics.h"

#include <chrono>
#include <nlohmann/json.hpp>

namespace vt {

namespace {
std::unique_ptr<AnalyticsSink>& currentSink() {
  static std::unique_ptr<AnalyticsSink> sink;
  return sink;
}
}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

void JsonLinesAnalytics::send(const AnalyticsEvent& event) {
  if (!out_.is_open()) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    out_.open(file_, std::ios::app);
    if (!out_) throw std::runtime_error("analytics: cannot open " + file_.string());
  }
  double seconds =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  nlohmann::json line{{"event", event.name}, {"entries", event.entries}, {"time", seconds}};
  out_ << line.dump() << '\n';
  out_.flush();
}

void Analytics::send(const std::string& name, std::map<std::string, std::string> entries) {
  AnalyticsSink* target = currentSink().get();
  if (!target) return;
  try {
    target->send(AnalyticsEvent{name, std::move(entries)});
  } catch (...) {
    // An analytics failure never reaches game code.
  }
}

std::unique_ptr<AnalyticsSink> Analytics::setSink(std::unique_ptr<AnalyticsSink> sink) {
  std::swap(currentSink(), sink);
  return sink;
}

AnalyticsSink* Analytics::sink() {
  return currentSink().get();
}

}  // namespace vt
