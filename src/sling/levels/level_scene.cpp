#include "src/sling/levels/level_scene.h"

#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace vt::sling::levels {
namespace {

using nlohmann::json;

constexpr float G = kGroundTop;
constexpr float kRestY = G + 4.02f;  // the slingshot's band ends, 1.72 above its centre
constexpr float kBallRadius = 0.86f;
// Text on the panels' light paper.
constexpr Color kInk{0.29f, 0.18f, 0.1f, 1};

// A component of a registered type with only the fields that type knows; nothing when the
// type is not registered in this run.
std::optional<json> component(const std::string& type, json fields = json::object()) {
  const TypeInfo* info = TypeRegistry::instance().find(type);
  if (!info) return std::nullopt;
  json out = {{"type", type}};
  for (auto& [key, value] : fields.items()) {
    bool known = key == "enabled";
    for (const FieldInfo* f : info->allFields())
      if (f->name == key) known = true;
    if (known) out[key] = value;
  }
  return out;
}

struct Obj {
  json j;
  Obj(std::string name, float x, float y) {
    j = {{"name", std::move(name)}, {"transform", {{"position", {x, y}}}}};
    j["components"] = json::array();
    j["children"] = json::array();
  }
  Obj& tag(const std::string& t) {
    j["tag"] = t;
    return *this;
  }
  Obj& rotation(float degrees) {
    j["transform"]["rotation"] = degrees;
    return *this;
  }
  Obj& scale(float sx, float sy) {
    j["transform"]["scale"] = {sx, sy};
    return *this;
  }
  Obj& z(float zValue) {
    j["transform"]["position"].push_back(zValue);
    return *this;
  }
  Obj& inactive() {
    j["active"] = false;
    return *this;
  }
  Obj& add(const std::string& type, json fields = json::object()) {
    if (auto c = component(type, std::move(fields))) j["components"].push_back(*c);
    return *this;
  }
  Obj& child(const Obj& o) {
    j["children"].push_back(o.j);
    return *this;
  }
  Obj& sprite(const std::string& name, int order = 0, const std::string& layer = "Default") {
    return add("SpriteRenderer",
               {{"sprite", name}, {"sortingOrder", order}, {"sortingLayerName", layer}});
  }
};

Obj staticBox(std::string name, float x, float y, float w, float h) {
  Obj o(std::move(name), x, y);
  o.add("BoxCollider2D", {{"size", {w, h}}});
  return o;
}

Obj trigger(std::string name, float x, float y, float w, float h) {
  Obj o(std::move(name), x, y);
  o.add("BoxCollider2D", {{"size", {w, h}}, {"isTrigger", true}});
  return o;
}

Obj camera(const LevelLayout& layout) {
  // A little above the ground line, so the ground's soil fills the bottom of the view.
  Obj cam("Main Camera", kCameraHomeX, 0.9f);
  cam.z(-10).tag("MainCamera");
  cam.add("Camera",
          {{"orthographicSize", kCameraSize}, {"backgroundColor", {0.55, 0.78, 0.93, 1}}});
  cam.add("CameraFollow", {{"minCameraX", kCameraHomeX}, {"maxCameraX", layout.maxCameraX}});
  cam.add("Reset", {{"slingShot", "Slingshot"}});
  cam.add("AudioListener");
  return cam;
}

Obj background() {
  Obj root("Background", 0, 0);
  struct Layer {
    const char* name;
    const char* sprite;
    float y, width, factor;
    int order;
  };
  // Far layers follow the camera closely, near ones lag behind it.
  const Layer layers[] = {{"Far", "sling/forest_far", 1.4f, 24, 1.25f, -30},
                          {"Mid", "sling/forest_mid", G - 0.5f, 24, 2, -20},
                          {"Near", "sling/forest_near", G - 0.5f, 24, 4, -10}};
  for (const Layer& l : layers) {
    Obj layer(l.name, 0, 0);
    layer.add("ParallaxScroll", {{"parallaxFactor", l.factor}});
    for (int i = -1; i <= 2; ++i) {
      Obj tile(std::string(l.name) + " " + std::to_string(i + 2), float(i) * l.width, l.y);
      tile.sprite(l.sprite, l.order, "Background");
      layer.child(tile);
    }
    root.child(layer);
  }
  return root;
}

// Ground segments from `from` to `to`, tagged "ground", with tiles every 2 units.
Obj groundSegment(std::string name, float from, float to) {
  float w = to - from;
  Obj seg(std::move(name), (from + to) / 2, G - 2);
  seg.tag("ground");
  seg.add("BoxCollider2D", {{"size", {w, 4}}, {"friction", 0.8}});
  for (float x = from + 1; x < to; x += 2) {
    Obj tile("Tile", x - (from + to) / 2, 2);
    tile.sprite("sling/ground_forest", 1);
    seg.child(tile);
  }
  return seg;
}

void addGround(const LevelLayout& layout, json& objects) {
  constexpr float kFrom = -16, kTo = 44;
  if (!layout.water) {
    objects.push_back(groundSegment("Ground", kFrom, kTo).j);
    return;
  }
  const WaterPit& pit = *layout.water;
  objects.push_back(groundSegment("Ground", kFrom, pit.from).j);
  objects.push_back(groundSegment("Ground Far", pit.to, kTo).j);
  // The pit's floor is not ground: what lands there drowns instead of counting.
  objects.push_back(
      staticBox("Pit Floor", (pit.from + pit.to) / 2, G - 3.5f, pit.to - pit.from, 1).j);
  Obj water = trigger("Water", (pit.from + pit.to) / 2, G - 1.6f, pit.to - pit.from, 2.4f);
  water.tag("water");
  for (float x = pit.from + 1; x < pit.to; x += 2) {
    Obj tile("Surface", x - (pit.from + pit.to) / 2, 1.1f);
    tile.sprite("sling/water", 2);
    water.child(tile);
  }
  objects.push_back(water.j);
}

Obj bounds() {
  Obj root("Bounds", 0, 0);
  Obj left = trigger("Left", -18, 0, 2, 60);
  Obj right = trigger("Right", 46, 0, 2, 60);
  Obj bottom = trigger("Bottom", 14, -16, 80, 2);
  for (Obj* o : {&left, &right, &bottom}) {
    o->add("Destroyer");
    root.child(*o);
  }
  return root;
}

Obj line(std::string name, float width, const std::string& layer, int order,
         Color colour = {0.36f, 0.22f, 0.12f, 1}) {
  Obj o(std::move(name), 0, 0);
  json c = {colour.r, colour.g, colour.b, colour.a};
  o.add("LineRenderer", {{"positions", json::array({{0, 0, 0}, {0, 0, 0}})},
                         {"startWidth", width},
                         {"endWidth", width},
                         {"startColor", c},
                         {"endColor", c},
                         {"sortingLayerName", layer},
                         {"sortingOrder", order},
                         {"enabled", false}});
  return o;
}

Obj slingshot(const LevelLayout& layout) {
  Obj sling("Slingshot", 0, 0);
  Obj base("Base", kSlingshotX, G + 2.3f);
  base.sprite("sling/slingshot_back", 2);
  base.child(Obj("LeftOrigin", -1.1f, 1.72f));
  base.child(Obj("RightOrigin", 1.1f, 1.72f));
  base.child(Obj("LeftOrigin2", 0.5f, 1.72f));
  Obj front("Front", 0, 0);
  front.sprite("sling/slingshot_front", 12);
  base.child(front);
  sling.child(base);
  sling.child(Obj("WaitPosition", kSlingshotX, kRestY));
  sling.child(line("Band1", 0.14f, "Default", 4));
  sling.child(line("Band2", 0.14f, "Default", 11));
  sling.child(line("Belt", 0.22f, "Default", 6));
  Obj trajectory = line("Trajectory", 0.1f, "Foreground", 0, {1, 1, 1, 0.7f});
  sling.child(trajectory);
  sling.add("SlingShot", {{"leftSlingShootOrigin", "Slingshot/Base/LeftOrigin"},
                          {"rightSlingShootOrigin", "Slingshot/Base/RightOrigin"},
                          {"leftOrgin2", "Slingshot/Base/LeftOrigin2"},
                          {"slingShootLineRenderer1", "Slingshot/Band1"},
                          {"slingShootLineRenderer2", "Slingshot/Band2"},
                          {"trajectoryLineRenderer", "Slingshot/Trajectory"},
                          {"slingBeltRenderer", "Slingshot/Belt"},
                          {"birdWaitPosition", "Slingshot/WaitPosition"},
                          {"throwSpeed", layout.throwSpeed},
                          {"slingbase", "Slingshot/Base"}});
  return sling;
}

Obj ball(std::string name, float x) {
  Obj b(std::move(name), x, G + kBallRadius);
  b.tag("Bird");
  b.sprite("sling/ball_red", 8);
  b.add("Rigidbody2D", {{"bodyType", 1}, {"mass", 2}, {"continuousCollision", true}});
  b.add("CircleCollider2D", {{"radius", kBallRadius}, {"friction", 0.6}, {"bounciness", 0.2}});
  b.add("TrailRenderer", {{"time", 0.6},
                          {"startWidth", 0.5},
                          {"endWidth", 0},
                          {"enabled", false},
                          {"sortingOrder", 7}});
  b.add("AudioSource", {{"playOnAwake", false}});
  b.add("Bird");
  return b;
}

void addBalls(const LevelLayout& layout, json& objects) {
  // Balls wait in a row behind the slingshot; names sort in throwing order and the extra
  // ball's name sorts after every numbered one.
  for (int i = 0; i < layout.balls; ++i)
    objects.push_back(
        ball("Ball_" + std::to_string(i + 1), kSlingshotX - 2.2f - 1.8f * float(i)).j);
  objects.push_back(ball(kRewardBallName, kSlingshotX - 2.2f - 1.8f * float(layout.balls)).j);
}

const char* const kBottleSprites[] = {"sling/bottle_green", "sling/bottle_brown",
                                      "sling/bottle_blue", "sling/bottle_clear"};

json starList() {
  return json::array({"Canvas/LevelCleared/Stars/Star1", "Canvas/LevelCleared/Stars/Star2",
                      "Canvas/LevelCleared/Stars/Star3"});
}

Obj bottle(const Piece& p, int index) {
  Obj b("Bottle_" + std::to_string(index), p.x, p.y + kBottleHeight / 2);
  b.tag("Pig");
  b.sprite(kBottleSprites[p.colour & 3], 5);
  b.add("Rigidbody2D", {{"mass", 0.3}});
  b.add("BoxCollider2D", {{"size", {0.36, 1.16}}, {"friction", 0.5}});
  b.add("SpriteShatter",
        {{"pieces", 6}, {"fragmentTag", "pig"}, {"spreadSpeed", 1.5}, {"seed", index}});
  b.add("AudioSource", {{"playOnAwake", false}});
  b.add("Pig", {{"gameOverPanel", "Canvas/LevelCleared"},
                {"pauseBtn", "Canvas/HUD/Pause"},
                {"replayBtn", "Canvas/HUD/Replay"},
                {"star0", "Canvas/LevelFailed/NoStar"},
                {"stars", starList()}});
  return b;
}

Obj block(const Piece& p, int index) {
  bool upright = p.kind == PieceKind::Post || p.kind == PieceKind::StonePost;
  bool stoneKind = p.kind == PieceKind::Stone || p.kind == PieceKind::StonePost;
  bool iceKind = p.kind == PieceKind::Ice;
  const char* sprite = stoneKind ? "sling/brick_stone"
                       : iceKind ? "sling/brick_ice"
                                 : "sling/brick_wood";
  float health = stoneKind ? 250 : iceKind ? 40 : 70;
  float mass = stoneKind ? 2.5f : iceKind ? 0.8f : 1;
  Obj b("Block_" + std::to_string(index), p.x, p.y);
  b.tag("Brick");
  if (upright) b.rotation(90);
  b.sprite(sprite, 4);
  b.add("Rigidbody2D", {{"mass", mass}});
  b.add("BoxCollider2D", {{"size", {kBlockLength, kBlockThickness}}, {"friction", 0.7}});
  b.add("AudioSource", {{"playOnAwake", false}});
  b.add("Brick", {{"health", health}});
  return b;
}

Obj stand(const Piece& p, int index) {
  bool isTable = p.kind == PieceKind::Table;
  float w = isTable ? 3.0f : 1.6f, top = isTable ? kTableTop : kPedestalTop;
  Obj s((isTable ? "Table_" : "Pedestal_") + std::to_string(index), p.x, p.y);
  s.sprite(isTable ? "sling/table" : "sling/pedestal", 3);
  s.add("BoxCollider2D", {{"size", {w, top}}, {"offset", {0, top / 2}}, {"friction", 0.7}});
  return s;
}

void addPieces(const LevelLayout& layout, json& objects) {
  int bottles = 0, blocks = 0, stands = 0;
  for (const Piece& p : layout.pieces) switch (p.kind) {
      case PieceKind::Table:
      case PieceKind::Pedestal:
        objects.push_back(stand(p, ++stands).j);
        break;
      case PieceKind::Bottle:
        objects.push_back(bottle(p, ++bottles).j);
        break;
      default:
        objects.push_back(block(p, ++blocks).j);
        break;
    }
}

// A UI element: a rect on the canvas with an optional image and text.
Obj ui(std::string name, float x, float y, float w, float h) {
  Obj o(std::move(name), 0, 0);
  o.add("RectTransform", {{"anchorMin", {0.5, 0.5}},
                          {"anchorMax", {0.5, 0.5}},
                          {"pivot", {0.5, 0.5}},
                          {"anchoredPosition", {x, y}},
                          {"sizeDelta", {w, h}}});
  return o;
}

Obj image(std::string name, const std::string& sprite, float x, float y, float w, float h) {
  Obj o = ui(std::move(name), x, y, w, h);
  o.add("Image", {{"sprite", sprite}});
  return o;
}

Obj label(std::string name, const std::string& text, float x, float y, float w, float h, int size,
          Color colour = {1, 1, 1, 1}) {
  Obj o = ui(std::move(name), x, y, w, h);
  o.add("Text", {{"text", text},
                 {"fontSize", size},
                 {"alignment", "MiddleCenter"},
                 {"color", {colour.r, colour.g, colour.b, colour.a}}});
  return o;
}

Obj button(std::string name, const std::string& icon, float x, float y) {
  Obj o = image(std::move(name), "ui/button_round_green", x, y, 150, 150);
  o.add("Button");
  o.child(image("Icon", icon, 0, 0, 90, 90));
  return o;
}

Obj canvas(const LevelLayout& layout) {
  Obj c("Canvas", 0, 0);
  c.add("Canvas");
  c.add("RectTransform");
  Obj hud = ui("HUD", 0, 0, 1920, 1080);
  hud.child(button("Pause", "ui/icon_pause", -860, 440));
  hud.child(button("Replay", "ui/icon_restart", -690, 440));
  hud.child(label("SkipLabel", "", 760, 440, 300, 80, 36).inactive());
  c.child(hud);
  c.child(image("BlackBg", "ui/dim", 0, 0, 1920, 1080).inactive());

  Obj cleared = image("LevelCleared", "ui/panel", 0, 0, 900, 760);
  cleared.inactive();
  cleared.child(image("Ribbon", "ui/ribbon", 0, 330, 820, 180));
  cleared.child(label("Title", "", 0, 335, 760, 110, 56));
  cleared.child(label("LevelNo", "", 0, 200, 300, 90, 64, kInk));
  Obj stars = ui("Stars", 0, 40, 600, 200);
  for (int i = 0; i < 3; ++i)
    stars.child(image("Star" + std::to_string(i + 1), "ui/star_filled", float(i - 1) * 190,
                      i == 1 ? 30.0f : 0.0f, 170, 170)
                    .inactive());
  cleared.child(stars);
  for (int n = 1; n <= 3; ++n)
    cleared.child(image("Star" + std::to_string(n) + "Graphic",
                        "ui/level_stars_" + std::to_string(n), 0, -120, 420, 130)
                      .inactive());
  cleared.child(button("Menu", "ui/icon_menu", -220, -280).inactive());
  cleared.child(button("Retry", "ui/icon_restart", 0, -280).inactive());
  cleared.child(button("NextLevel", "ui/icon_next", 220, -280).inactive());
  c.child(cleared);

  Obj failed = image("LevelFailed", "ui/panel", 0, 0, 900, 760);
  failed.inactive();
  failed.child(image("Ribbon", "ui/ribbon", 0, 330, 820, 180));
  failed.child(label("Title", "", 0, 335, 760, 110, 56));
  failed.child(label("LevelNo", "", 0, 200, 300, 90, 64, kInk));
  failed.child(image("NoStar", "ui/level_stars_0", 0, 30, 420, 130).inactive());
  failed.child(button("Menu", "ui/icon_menu", -120, -280).inactive());
  failed.child(button("Retry", "ui/icon_restart", 120, -280).inactive());
  c.child(failed);

  Obj offer = image("ExtraBall", "ui/panel", 0, 0, 900, 700);
  offer.inactive();
  Obj rewardText = label("RewardText", "", 0, 220, 780, 160, 44, kInk);
  rewardText.tag("rewardTxt");
  offer.child(rewardText);
  offer.child(image("Ball", "sling/ball_icon", 0, 20, 160, 160));
  Obj ring = ui("CountdownRing", 0, 20, 260, 260);
  ring.add("Image", {{"sprite", "ui/spinner"}, {"fillAmount", 1.0}});
  offer.child(ring);
  offer.child(button("Watch", "ui/icon_video", 0, -230));
  c.child(offer);

  if (layout.level == 1) {
    // The tutorial pages the level shows before its first ball (their buttons come with the
    // in-level controls).
    c.child(image("Blur_bg", "ui/dim", 0, 0, 1920, 1080));
    c.child(image("Tuto 2", "ui/tutorial_hand", -300, -100, 220, 220));
    c.child(button("Done", "ui/icon_play", 700, -380));
  }
  return c;
}

Obj gameManager(const LevelLayout& layout) {
  Obj gm("GameManager", 0, 0);
  gm.add("GameManager", {{"cameraFollow", "Main Camera"},
                         {"gameOverPanel", "Canvas/LevelCleared"},
                         {"gameFailed", "Canvas/LevelFailed"},
                         {"rewardCanvas", "Canvas/ExtraBall"},
                         {"blackBg", "Canvas/BlackBg"},
                         {"levelup", "Canvas/LevelCleared/NextLevel"},
                         {"menu", "Canvas/LevelCleared/Menu"},
                         {"retry", "Canvas/LevelCleared/Retry"},
                         {"failRetry", "Canvas/LevelFailed/Retry"},
                         {"failMenu", "Canvas/LevelFailed/Menu"},
                         {"slingShot", "Slingshot"},
                         {"target", layout.target},
                         {"currentLevel", layout.level},
                         {"star1", "Canvas/LevelCleared/Star1Graphic"},
                         {"star2", "Canvas/LevelCleared/Star2Graphic"},
                         {"star3", "Canvas/LevelCleared/Star3Graphic"},
                         {"star0", "Canvas/LevelFailed/NoStar"},
                         {"pauseBtn", "Canvas/HUD/Pause"},
                         {"replayBtn", "Canvas/HUD/Replay"},
                         {"txt", "Canvas/LevelCleared/Title"},
                         {"levelNo", "Canvas/LevelCleared/LevelNo"},
                         {"levelNoFail", "Canvas/LevelFailed/LevelNo"},
                         {"skipLevelText", "Canvas/HUD/SkipLabel"},
                         {"gameFailedMsg", "Canvas/LevelFailed/Title"},
                         {"stars", starList()}});
  return gm;
}

Obj burst() {
  Obj root("BirdAnimations", kSlingshotX, kRestY);
  root.add("BirdAnimations");
  const char* sprites[] = {"sling/dust_puff", "sling/hit_star"};
  for (int i = 0; i < 2; ++i) {
    Obj part(i == 0 ? "Dust" : "Sparks", 0, 0);
    part.add("ParticleEmitter", {{"emitting", false},
                                 {"playOnAwake", false},
                                 {"startLifetime", 0.5},
                                 {"startSpeed", 1.5},
                                 {"startSize", i == 0 ? 0.8 : 0.4},
                                 {"endSize", 0.1},
                                 {"sprite", sprites[i]},
                                 {"sortingOrder", 9}});
    root.child(part);
  }
  return root;
}

}  // namespace

nlohmann::json buildLevelScene(const LevelLayout& layout) {
  json objects = json::array();
  objects.push_back(camera(layout).j);
  objects.push_back(background().j);
  addGround(layout, objects);
  objects.push_back(bounds().j);
  objects.push_back(slingshot(layout).j);
  addBalls(layout, objects);
  addPieces(layout, objects);
  Obj blast("ExplosionForce", 0, 0);
  blast.add("ExplosionForce", {{"force", 0.6}, {"radius", 1.6}});
  objects.push_back(blast.j);
  objects.push_back(burst().j);
  objects.push_back(canvas(layout).j);
  objects.push_back(gameManager(layout).j);
  return {{"objects", objects}};
}

}  // namespace vt::sling::levels
