/*
 * Checks how the default data folder is chosen from the environment: XDG_DATA_HOME first, then
 * HOME, and an empty path if neither helps. An empty variable counts the same as an unset one.
 * Each case puts its own values in place for one pass of the loop.
 */
#include "engine/store/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace vt {
namespace {

// Sets or unsets an environment variable for one scope.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    // The old value is copied because a later setenv or unsetenv may invalidate the pointer from
    // getenv.
    if (const char* old = getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvOverride() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultDataDirTest, PrefersXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/data", "/home/u", "/xdg/data/veltrane"},
      {"", "/home/u", "/home/u/.local/share/veltrane"},
      {nullptr, "/home/u", "/home/u/.local/share/veltrane"},
      {nullptr, nullptr, ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EnvOverride xdg("XDG_DATA_HOME", c.xdg);
    EnvOverride home("HOME", c.home);
    EXPECT_EQ(defaultDataDir(), std::filesystem::path(c.expected))
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
        << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

TEST(DefaultDataDirTest, StoreFileNameIsFixed) {
  EXPECT_EQ(kStoreFileName, "save.sqlite");
}

}  // namespace
}  // namespace vt
