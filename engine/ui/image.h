#pragma once
// A UI picture: a sprite (or a plain colour without one) stretched over the element's
// rectangle. Sliced draws a 9-slice with the manifest's borders kept at their size; Filled
// shows part of it: Horizontal/Vertical up to `fillAmount` from `fillOrigin`, or Radial360 a
// pie of fillAmount × 360° from the origin side (0 bottom, 1 right, 2 top, 3 left),
// clockwise unless `fillClockwise` is false. `preserveAspect` fits a Simple or Filled picture
// inside the rectangle at its own aspect; `envelope` instead covers the whole rectangle at the
// picture's aspect and cuts off what overflows, centred (backdrops at any window shape).

#include "engine/render/named_enum.h"
#include "engine/render/sprite_target.h"
#include "engine/ui/graphic.h"

namespace vt {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<ImageType> {
  static constexpr const char* names[] = {"Simple", "Sliced", "Filled"};
};
template <>
struct FieldTraits<ImageType> : NamedEnumTraits<ImageType> {};
template <>
struct EnumNames<FillMethod> {
  static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial360"};
};
template <>
struct FieldTraits<FillMethod> : NamedEnumTraits<FillMethod> {};

class SpriteCache;
class SpriteCatalog;
struct SpriteInfo;

class Image : public Graphic, public SpriteTarget {
 public:
  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool envelope = false;

  void drawUi(UiDrawContext& context) override;
  // Names the sprite to the cache at the size this image draws it (a new scene's pictures);
  // `shownFirst`: drawn in the scene's first frame.
  void prefetch(SpriteCatalog& catalog, SpriteCache& sprites, int screenHeight,
                bool shownFirst) const;

  const Sprite& shownSprite() const override { return sprite; }
  void showSprite(const Sprite& s) override { sprite = s; }

 private:
  // Pixels per file unit the sprite is rasterised at within `r` (fitted to its aspect when
  // preserveAspect).
  float rasterScale(const SpriteInfo& info, UiRect& r, float pixelsPerUnit) const;
};

}  // namespace vt
