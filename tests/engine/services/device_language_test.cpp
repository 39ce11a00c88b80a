#include "engine/services/device_language.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace vt {
namespace {

// Leaves neither the override nor SDL's locale hint behind for the next test.
class DeviceLanguageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    setLanguageOverride(std::nullopt);
    SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES);
  }
};

struct ParseCase {
  std::string code;
  DeviceLocale expected;
};

TEST_F(DeviceLanguageTest, ParsesLocaleCodes) {
  const ParseCase cases[] = {
      {"en", {"en", ""}},
      {"pt_BR", {"pt", "BR"}},
      {"zh-TW", {"zh", "TW"}},
      {"zh-Hant-TW", {"zh", "Hant-TW"}},
      {"zh_Hans_CN", {"zh", "Hans_CN"}},
      {"de_DE.UTF-8", {"de", "DE"}},
      {"ca_ES@valencia", {"ca", "ES"}},
      {"FIL", {"FIL", ""}},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(parseLocaleCode(c.code), c.expected) << c.code;
  }
}

TEST_F(DeviceLanguageTest, RejectsMalformedCodesNamingThem) {
  for (const std::string code : {"", "e", "e1", "en-", "en--US", "en US", "toolonglang", "en-US!",
                                 ".UTF-8", "en-abcdefghi"}) {
    try {
      parseLocaleCode(code);
      ADD_FAILURE() << "accepted \"" << code << "\"";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + code + "\""), std::string::npos) << e.what();
    }
  }
}

TEST_F(DeviceLanguageTest, OverrideWinsOverThePlatformAndIsReadAfresh) {
  SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "ja_JP");
  setLanguageOverride("pt_BR");
  EXPECT_EQ(deviceLocale(), (DeviceLocale{"pt", "BR"}));
  EXPECT_EQ(deviceLanguage(), "pt");

  setLanguageOverride("tr");
  EXPECT_EQ(deviceLocale(), (DeviceLocale{"tr", ""}));

  setLanguageOverride(std::nullopt);
  EXPECT_FALSE(languageOverride().has_value());
  EXPECT_EQ(deviceLocale(), (DeviceLocale{"ja", "JP"}));
}

TEST_F(DeviceLanguageTest, MalformedOverrideKeepsThePreviousOne) {
  setLanguageOverride("fr");
  EXPECT_THROW(setLanguageOverride("f r"), std::invalid_argument);
  EXPECT_EQ(languageOverride(), "fr");
  EXPECT_EQ(deviceLanguage(), "fr");
}

TEST_F(DeviceLanguageTest, TakesTheFirstPreferredPlatformLocale) {
  SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "zh_TW,en_US");
  EXPECT_EQ(deviceLocale(), (DeviceLocale{"zh", "TW"}));

  SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "vi");
  EXPECT_EQ(deviceLocale(), (DeviceLocale{"vi", ""}));
}

TEST_F(DeviceLanguageTest, WithoutOverrideGivesANonEmptyPlatformLanguage) {
  // Under the dummy video driver the platform may report nothing; "en" is the answer then.
  EXPECT_FALSE(deviceLanguage().empty());
}

}  // namespace
}  // namespace vt
