/*
 * Hands each log line to one sink shared by the whole program, or prints it to stderr while that
 * sink is empty.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace vt {

namespace {
LogSink& sink() {
  // Built on first use, so logging also works during static initialization.
  static LogSink s;
  return s;
}
const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}
}  // namespace

LogSink setLogSink(LogSink s) {
  LogSink previous = std::move(sink());
  sink() = std::move(s);
  return previous;
}

void logLine(LogLevel level, std::string_view module, std::string_view message) {
  if (sink()) {
    sink()(level, module, message);
    return;
  }
  // The views need not be null-terminated, so their lengths are passed along.
  std::fprintf(stderr, "%.*s: %s%.*s\n", int(module.size()), module.data(), levelName(level),
               int(message.size()), message.data());
}

}  // namespace vt
