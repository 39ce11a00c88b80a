/*
 * Checks how a locale becomes a Language and how the current language follows the device. The
 * first test feeds a table of language and country pairs to languageFromLocale. The second sets an
 * override, then reads currentLanguage and a gettext call without arguments, which covers the
 * whole path from locale string to shown text. An override outlives the test that sets it, so the
 * fixture clears it afterwards.
 */
#include "src/text/language.h"

#include <gtest/gtest.h>

#include <string_view>

#include "engine/services/device_language.h"
#include "src/text/current_language.h"
#include "src/text/shared_texts.h"

namespace vt::text {
namespace {

struct LocaleCase {
  // Holds either a bare code or a whole locale such as "zh_Hans_CN", in either case, with "-" or
  // "_" and perhaps a charset suffix.
  std::string_view language;
  std::string_view country;
  Language expected;
};

TEST(LanguageFromLocale, MapsPlatformLocalesOntoTheFourteen) {
  const LocaleCase cases[] = {
      {"en", "US", Language::English},
      {"EN", "", Language::English},
      {"en_US.UTF-8", "", Language::English},
      {"fr", "CA", Language::French},
      {"ar", "EG", Language::Arabic},
      {"nl", "BE", Language::Dutch},
      {"de", "AT", Language::German},
      {"it", "", Language::Italian},
      {"ja", "JP", Language::Japanese},
      {"pl", "PL", Language::Polish},
      {"pt", "BR", Language::Portuguese},
      {"pt_BR", "", Language::Portuguese},
      {"PT-pt", "", Language::Portuguese},
      {"ru", "RU", Language::Russian},
      {"es", "MX", Language::Spanish},
      {"tr", "TR", Language::Turkish},
      {"vi", "VN", Language::Vietnamese},
      // The Chinese texts are simplified Chinese.
      {"zh", "", Language::Chinese},
      {"zh", "CN", Language::Chinese},
      {"zh", "SG", Language::Chinese},
      {"zh", "Hans", Language::Chinese},
      {"zh-Hans", "HK", Language::Chinese},
      {"zh_Hans_CN", "", Language::Chinese},
      // No traditional Chinese texts exist: English.
      {"zh", "TW", Language::Unlisted},
      {"zh", "HK", Language::Unlisted},
      {"zh", "MO", Language::Unlisted},
      {"zh", "Hant", Language::Unlisted},
      {"zh-Hant", "", Language::Unlisted},
      {"zh", "Hant-CN", Language::Unlisted},
      {"ZH_tw.UTF-8", "", Language::Unlisted},
      {"ko", "KR", Language::Unlisted},
      {"sv", "SE", Language::Unlisted},
      {"C", "", Language::Unlisted},
      {"english", "", Language::Unlisted},
      {"", "", Language::Unlisted},
  };
  for (const LocaleCase& c : cases) {
    // EXPECT lets the loop go on, so one wrong row does not hide the others.
    EXPECT_EQ(languageFromLocale(c.language, c.country), c.expected)
        << "(" << c.language << ", " << c.country << ") gave "
        << languageName(languageFromLocale(c.language, c.country));
  }
}

class CurrentLanguageTest : public ::testing::Test {
 protected:
  // Without this reset the last override would stay in force for later tests in the same process.
  void TearDown() override { setLanguageOverride(std::nullopt); }
};

TEST_F(CurrentLanguageTest, FollowsTheDeviceLanguageAtEveryCall) {
  setLanguageOverride("tr_TR");
  EXPECT_EQ(currentLanguage(), Language::Turkish);
  EXPECT_EQ(HowToPlay::gettext(), "Nasıl oynanır");

  // An unlisted language still shows a text, the English one, with its trailing space.
  setLanguageOverride("zh-TW");
  EXPECT_EQ(currentLanguage(), Language::Unlisted);
  EXPECT_EQ(HowToPlay::gettext(), "How to Play ");

  setLanguageOverride("zh-Hans");
  EXPECT_EQ(HowToPlay::gettext(), "怎么玩");

  setLanguageOverride("ko");
  EXPECT_EQ(currentLanguage(), Language::Unlisted);
}

}  // namespace
}  // namespace vt::text
