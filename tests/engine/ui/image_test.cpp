// UI images: simple, tinted, fills (horizontal, vertical, radial) and 9-slices.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui_fixture.h"

namespace vt::testing {
namespace {

struct ImageTest : UiFixture {
  // A 400 × 400 unit (200 × 200 px) image centred on the screen; returns it.
  Image& image(const std::string& fields) {
    std::string json = R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pic", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
                                       {"type": "Image")" +
                       (fields.empty() ? "" : ", " + fields) + "}]}]}]";
    GameObject* root = load(json.c_str());
    EXPECT_TRUE(root);
    frame();
    return *engine.world().find("Canvas/Pic")->getComponent<Image>();
  }
  // Screen point at fractions of the image (0..1 from its bottom-left).
  static Vec2 at(float fx, float fy) { return {380 + 200 * fx, 170 + 200 * fy}; }
};

TEST_F(ImageTest, SpriteFillsTheRectangleTinted) {
  Image& img = image(R"("sprite": "test/white_square", "color": [0, 1, 0, 1])");
  EXPECT_TRUE(colorNear(pixel(at(0.5f, 0.5f)), kGreen));
  EXPECT_TRUE(colorNear(pixel(at(0.02f, 0.98f)), kGreen));
  EXPECT_TRUE(colorNear(pixel(at(-0.05f, 0.5f)), kBlack));
  img.setFadeColor({0, 1, 0, 0.5f});  // the way a fade tween writes it
  frame();
  EXPECT_TRUE(colorNear(pixel(at(0.5f, 0.5f)), {0, 0.5f, 0, 1}));
}

TEST_F(ImageTest, WithoutASpriteItIsAPlainRectangle) {
  image(R"("color": "#0000ff")");
  EXPECT_TRUE(colorNear(pixel(at(0.5f, 0.5f)), kBlue));
  EXPECT_TRUE(colorNear(pixel(at(1.05f, 0.5f)), kBlack));
}

TEST_F(ImageTest, PreserveAspectFitsTheSprite) {
  image(R"("sprite": "test/left_green_right_blue", "preserveAspect": true)");  // 2:1 in a square
  EXPECT_TRUE(colorNear(pixel(at(0.25f, 0.5f)), kGreen));
  EXPECT_TRUE(colorNear(pixel(at(0.75f, 0.5f)), kBlue));
  EXPECT_TRUE(colorNear(pixel(at(0.5f, 0.85f)), kBlack));  // bands above and below
  EXPECT_TRUE(colorNear(pixel(at(0.5f, 0.15f)), kBlack));
}

TEST_F(ImageTest, FillsShowTheirPart) {
  struct Probe {
    float fx, fy;
    bool filled;
  };
  struct Case {
    const char* name;
    const char* fields;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"horizontal half from the left",
       R"("imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5)",
       {{0.25f, 0.5f, true}, {0.75f, 0.5f, false}}},
      {"horizontal from the right",
       R"("imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 1, "fillAmount": 0.3)",
       {{0.9f, 0.5f, true}, {0.6f, 0.5f, false}}},
      {"vertical from the bottom",
       R"("imageType": "Filled", "fillMethod": "Vertical", "fillAmount": 0.25)",
       {{0.5f, 0.1f, true}, {0.5f, 0.4f, false}}},
      {"radial quarter, clockwise from the bottom",
       R"("imageType": "Filled", "fillAmount": 0.25)",
       {{0.25f, 0.25f, true}, {0.75f, 0.25f, false}, {0.25f, 0.75f, false}, {0.75f, 0.75f, false}}},
      {"radial three quarters",
       R"("imageType": "Filled", "fillAmount": 0.75)",
       {{0.25f, 0.25f, true}, {0.25f, 0.75f, true}, {0.75f, 0.75f, true}, {0.75f, 0.25f, false}}},
      {"radial anticlockwise from the top",
       R"("imageType": "Filled", "fillOrigin": 2, "fillClockwise": false, "fillAmount": 0.25)",
       {{0.25f, 0.75f, true}, {0.75f, 0.75f, false}, {0.25f, 0.25f, false}}},
      {"radial full",
       R"("imageType": "Filled", "fillAmount": 1)",
       {{0.1f, 0.1f, true}, {0.9f, 0.1f, true}, {0.9f, 0.9f, true}, {0.1f, 0.9f, true}}},
      {"radial empty",
       R"("imageType": "Filled", "fillAmount": 0)",
       {{0.5f, 0.5f, false}, {0.25f, 0.25f, false}}},
  };
  for (const Case& c : cases) {
    Image& img = image(std::string(R"("sprite": "test/white_square", )") + c.fields);
    for (const Probe& p : c.probes)
      EXPECT_EQ(colorNear(pixel(at(p.fx, p.fy)), kWhite), p.filled)
          << c.name << " at " << p.fx << ", " << p.fy;
    destroy(engine.world().find("Canvas"));
    (void)img;
  }
  preview("image_fill");
}

TEST_F(ImageTest, SlicedKeepsItsBordersAtTheirSize) {
  // The panel: a 20-unit dark border round a white centre. At 0.5 px per unit, 10 px borders.
  std::string json = R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Pic", "components": [{"type": "RectTransform", "sizeDelta": [600, 200]},
                                     {"type": "Image", "sprite": "test/panel", "imageType": "Sliced"}]}]}])";
  ASSERT_TRUE(load(json.c_str()));
  frame();
  // The image spans 330..630 × 220..320 px.
  Color dark{0.125f, 0.125f, 0.125f, 1};
  EXPECT_TRUE(colorNear(pixel({335, 270}), dark));    // left border
  EXPECT_TRUE(colorNear(pixel({345, 270}), kWhite));  // just inside: not a stretched border
  EXPECT_TRUE(colorNear(pixel({480, 315}), dark));    // top border
  EXPECT_TRUE(colorNear(pixel({480, 305}), kWhite));
  EXPECT_TRUE(colorNear(pixel({625, 225}), dark));  // corner
  EXPECT_TRUE(colorNear(pixel({480, 270}), kWhite));
  preview("image_sliced");
}

TEST_F(ImageTest, SlicedPartsMeetWithoutAGapAtAnyPlace) {
  // At two thirds of a pixel per unit the 20-unit borders are 13.3 px: drawn texel for texel,
  // each part may shift by a fraction of a pixel, and parts shifted apart would leave a column
  // or row of the black behind showing through the border.
  Color dark{0.125f, 0.125f, 0.125f, 1};
  for (float offset : {0.0f, 0.2f, 0.45f, 0.7f, 0.95f, 1.3f}) {
    std::string json = R"([{"name": "Canvas", "components": [{"type": "Canvas",
        "scaleMode": "ConstantPixelSize", "scaleFactor": 0.6667}], "children": [
        {"name": "Pic", "components": [{"type": "RectTransform", "sizeDelta": [301, 121],
                                        "anchoredPosition": [)" +
                       std::to_string(offset) + ", " + std::to_string(offset) + R"(]},
                                       {"type": "Image", "sprite": "test/panel", "imageType": "Sliced"}]}]}])";
    ASSERT_TRUE(load(json.c_str()));
    frame();
    Vec2 c[4];
    engine.world().find("Canvas/Pic")->getComponent<RectTransform>()->screenCorners(c);
    float left = std::min(c[0].x, c[2].x), right = std::max(c[0].x, c[2].x);
    float bottom = std::min(c[0].y, c[2].y), top = std::max(c[0].y, c[2].y);
    for (int x = int(left) + 2; x < int(right) - 1; ++x)
      EXPECT_TRUE(colorNear(pixel({float(x) + 0.5f, top - 6}), dark))
          << "top border at x " << x << ", offset " << offset;
    for (int y = int(bottom) + 2; y < int(top) - 1; ++y)
      EXPECT_TRUE(colorNear(pixel({left + 6, float(y) + 0.5f}), dark))
          << "left border at y " << y << ", offset " << offset;
    destroy(engine.world().find("Canvas"));
  }
}

TEST_F(ImageTest, UnreadableSpritesDrawNothing) {
  image(R"("sprite": "test/broken", "color": "#ff0000")");
  EXPECT_TRUE(colorNear(pixel(at(0.5f, 0.5f)), kBlack));
}

}  // namespace
}  // namespace vt::testing
