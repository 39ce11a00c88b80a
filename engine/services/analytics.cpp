/*
 * Sends named events to one replaceable sink held in a function-local static, and drops them when
 * there is none. The JSON-lines sink opens its file at the first event, then for each event checks
 * the size, rotates if needed, writes and flushes. Its failures are thrown and end as a warning in
 * Analytics::send().
 */
#include "engine/services/analytics.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/reader_error.h"

namespace vt {

namespace {
std::unique_ptr<AnalyticsSink>& currentSink() {
  static std::unique_ptr<AnalyticsSink> sink;
  return sink;
}
}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, std::uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

std::filesystem::path JsonLinesAnalytics::rotatedFile() const {
  std::filesystem::path old = file_;
  // Appends to the full name: events.jsonl gives events.jsonl.1.
  old += ".1";
  return old;
}

void JsonLinesAnalytics::open() {
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  out_.clear();
  out_.open(file_, std::ios::app | std::ios::binary);
  if (!out_) throw std::runtime_error("analytics: cannot open " + file_.string());
  // The file may hold lines from an earlier run, so the count starts from its size on disk.
  size_ = std::filesystem::file_size(file_, ec);
  if (ec) size_ = 0;
}

void JsonLinesAnalytics::rotate() {
  // Closed before the rename, as some platforms refuse to rename an open file.
  out_.close();
  std::error_code ec;
  std::filesystem::rename(file_, rotatedFile(), ec);
  if (ec)
    throw std::runtime_error("analytics: cannot rotate " + file_.string() + ": " + ec.message());
  open();
}

void JsonLinesAnalytics::send(const AnalyticsEvent& event) {
  if (!out_.is_open()) open();
  double seconds =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  nlohmann::json line{{"event", event.name}, {"entries", event.entries}, {"time", seconds}};
  // Names and entries may come from anywhere; never let bad UTF-8 throw away the line.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  // With a limit of 100 and 80 bytes stored, a line of 20 still fits and one of 21 rotates. An
  // empty file is not rotated, so a line longer than the limit is still written.
  if (size_ > 0 && size_ + text.size() > maxBytes_) rotate();
  out_ << text;
  out_.flush();
  if (!out_) {
    out_.close();  // reopened (and the size read again) by the next event
    throw std::runtime_error("analytics: cannot write " + file_.string());
  }
  size_ += text.size();
}

void Analytics::send(const std::string& name, std::map<std::string, std::string> entries) {
  AnalyticsSink* target = currentSink().get();
  if (!target) return;
  try {
    target->send(AnalyticsEvent{name, std::move(entries)});
  } catch (...) {
    // An analytics failure never reaches game code, but is not silent either.
    logWarning("analytics", "'{}' not sent: {}", name, describeCurrentException());
  }
}

std::unique_ptr<AnalyticsSink> Analytics::setSink(std::unique_ptr<AnalyticsSink> sink) {
  // After the swap the parameter owns the old sink, which goes back to the caller.
  std::swap(currentSink(), sink);
  return sink;
}

AnalyticsSink* Analytics::sink() {
  return currentSink().get();
}

}  // namespace vt
