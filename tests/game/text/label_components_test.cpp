// The self-filling labels and the water warning, on small fixture scenes.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/render/register_types.h"
#include "engine/render/text_mesh.h"
#include "engine/services/device_language.h"
#include "engine/ui/register_types.h"
#include "engine/ui/text.h"
#include "src/core/global.h"
#include "src/text/register_types.h"

namespace vt {
namespace {

using nlohmann::json;

// The fixture scene holds two canvas labels and one world text. Their texts start as "scene" or
// "scene warning" at font size 30 for the labels, so a test can tell a filled label from an
// untouched one.
class Labels : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene names its components by type, so the types must be registered before it is loaded.
    registerRenderTypes();
    registerUiTypes();
    text::registerTextTypes();
    engine_.scenes().registerScene("Labels", [] {
      return json::parse(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [
          {"name": "Continue", "components": [{"type": "RectTransform"},
            {"type": "Text", "text": "scene", "fontSize": 30}, {"type": "LocalizatioWatchToContinue"}]},
          {"name": "Skip", "components": [{"type": "RectTransform"},
            {"type": "Text", "text": "scene", "fontSize": 30}, {"type": "TextLocalization"}]}]},
        {"name": "Warning", "components": [{"type": "TextMesh", "text": "scene warning"},
          {"type": "RenderText"}]}]})");
    });
  }
  // Language and level are process-wide and would otherwise carry over to later tests.
  void TearDown() override {
    setLanguageOverride(std::nullopt);
    Global::currentLevel = 0;
  }
  // Language and level are set before the load, because the labels fill themselves once and do not
  // follow a later change.
  void open(const char* language, int level = 0) {
    setLanguageOverride(std::string(language));
    Global::currentLevel = level;
    ASSERT_TRUE(engine_.scenes().loadScene("Labels"));
    for (int i = 0; i < 2; ++i) engine_.tick(1.0 / 60);
  }
  vt::Text& label(const char* path) {
    return *engine_.world().findPath(path, true)->getComponent<vt::Text>();
  }
  TextMesh& warning() {
    return *engine_.world().findPath("Warning", true)->getComponent<TextMesh>();
  }

  Engine engine_{EngineConfig{.assetDir = VT_TEST_ASSET_DIR}};
};

TEST_F(Labels, FillThemselvesWithTextAndFontOfTheLanguage) {
  struct Case {
    const char* language;
    int continueSize;
    bool continueBold;
    int skipSize;
    bool skipBold;
  };
  // The scene font is size 30 and not bold, so 30 means the size was left alone. Arabic shows that
  // the two parts are independent: its skip label turns bold but keeps its size.
  const Case cases[] = {
      {"nl", 20, false, 30, false},  // Dutch: the skip label keeps its scene font
      {"ru", 25, true, 22, true},
      {"ar", 25, true, 30, true},
      {"ko", 30, false, 30, false},  // unlisted: English texts, scene fonts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    open(c.language);
    EXPECT_EQ(label("Canvas/Continue").fontSize, c.continueSize);
    EXPECT_EQ(label("Canvas/Continue").bold, c.continueBold);
    EXPECT_EQ(label("Canvas/Skip").fontSize, c.skipSize);
    EXPECT_EQ(label("Canvas/Skip").bold, c.skipBold);
    EXPECT_NE(label("Canvas/Continue").text, "scene");
    EXPECT_NE(label("Canvas/Skip").text, "scene");
  }
}

TEST_F(Labels, VietnameseSkipLabelEndsDifferentlyAndFilledLabelsKeepTheirText) {
  open("vi");
  std::string skip = label("Canvas/Skip").text;
  EXPECT_TRUE(skip.ends_with("hiện tại")) << skip;
  // The language changes under a loaded scene. After another frame the label must still hold the
  // Vietnamese text.
  setLanguageOverride(std::string("fr"));
  engine_.tick(1.0 / 60);
  EXPECT_EQ(label("Canvas/Skip").text, skip);
}

TEST_F(Labels, WaterWarningOnItsThreeLevelsOnly) {
  open("en", 27);
  std::string level27 = warning().text;
  EXPECT_NE(level27, "scene warning");
  // The scene sets no sorting values, so layer and order come from the component along with the
  // text.
  EXPECT_EQ(warning().sortingLayerName, "Foreground");
  EXPECT_EQ(warning().sortingOrder, 50);
  open("en", 25);
  EXPECT_NE(warning().text, "scene warning");
  // Level 25 has a warning of its own, different from that of level 27.
  EXPECT_NE(warning().text, level27);
  // In these languages the component leaves the scene text alone even on a warning level.
  for (const char* keeps : {"vi", "ko"}) {
    open(keeps, 28);
    EXPECT_EQ(warning().text, "scene warning") << keeps;
  }
  open("en", 12);
  EXPECT_EQ(warning().text, "scene warning");
}

// The alpha falls evenly over ten seconds: 300 frames are 5 s, which leaves about 0.5. The
// tolerance of 0.03 equals 0.3 s and so covers the two frames that open() has already run. Another
// 330 frames bring the total to 10.5 s, past the end.
TEST_F(Labels, WaterWarningFadesOverItsTime) {
  open("en", 25);
  for (int i = 0; i < 300; ++i) engine_.tick(1.0 / 60);  // 5 of 10 s
  EXPECT_NEAR(warning().color.a, 0.5f, 0.03f);
  for (int i = 0; i < 330; ++i) engine_.tick(1.0 / 60);
  float faded = warning().color.a;
  EXPECT_LT(faded, 0.05f);
}

}  // namespace
}  // namespace vt
