#pragma once
// Sharing a text (the game's link). The desktop backend puts "SUBJECT — BODY" on the clipboard
// and shows a small "Link copied" toast; the test backend records what was shared.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class ShareBackend {
 public:
  virtual ~ShareBackend() = default;
  virtual std::string_view name() const = 0;
  virtual void shareText(const std::string& subject, const std::string& body) = 0;
};

struct SharedText {
  std::string subject;
  std::string body;
};

class RecordingShare : public ShareBackend {
 public:
  std::string_view name() const override { return "test"; }
  void shareText(const std::string& subject, const std::string& body) override {
    shared.push_back({subject, body});
  }
  std::vector<SharedText> shared;
};

class ClipboardShare : public ShareBackend {
 public:
  static constexpr std::string_view kToastText = "Link copied";
  std::string_view name() const override { return "desktop"; }
  void shareText(const std::string& subject, const std::string& body) override;
  // What goes on the clipboard.
  static std::string clipboardText(const std::string& subject, const std::string& body);
};

class Share {
 public:
  // Null: a recording backend.
  static std::unique_ptr<ShareBackend> setBackend(std::unique_ptr<ShareBackend> backend);
  static ShareBackend& backend();
  static void text(const std::string& subject, const std::string& body);
};

}  // namespace vt
