#pragma once
// Log lines with a module prefix ("scene: ...") to stderr. Log lines carry no behaviour;
// tests capture them through setLogSink.

#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>

namespace vt {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view module, std::string_view message)>;

// Replaces where log lines go; an empty sink restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);
void logLine(LogLevel level, std::string_view module, std::string_view message);

template <class... Args>
void logInfo(std::string_view module, fmt::format_string<Args...> pattern, Args&&... args) {
  logLine(LogLevel::Info, module, fmt::format(pattern, std::forward<Args>(args)...));
}
template <class... Args>
void logWarning(std::string_view module, fmt::format_string<Args...> pattern, Args&&... args) {
  logLine(LogLevel::Warning, module, fmt::format(pattern, std::forward<Args>(args)...));
}
template <class... Args>
void logError(std::string_view module, fmt::format_string<Args...> pattern, Args&&... args) {
  logLine(LogLevel::Error, module, fmt::format(pattern, std::forward<Args>(args)...));
}

}  // namespace vt
