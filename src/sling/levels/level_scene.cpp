#include "src/sling/levels/level_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "src/levels/level_files.h"
#include "src/levels/scene_builder.h"
#include "src/sling/round_rules.h"

namespace vt::sling::levels {
namespace {

using nlohmann::json;
using vt::levels::PrefabInstance;

constexpr float G = kGroundTop;
constexpr float kRestY = G + 4.02f;  // the slingshot's band ends, 1.72 above its centre
constexpr float kBallRadius = 0.86f;
constexpr float kCameraHomeY = 0.9f;  // a little above the ground, so soil fills the bottom

// Where a waiting ball stands: in a heap behind the slingshot, three on the ground, two resting
// on them and one on top, each touching the balls under it. The heap lies inside the view the
// levels were drawn for, so every window shape shows it, and clear of the slingshot's stem and
// arm. Slots fill from the ground up, nearest the slingshot first.
Vec2 heapSlot(int slot) {
  constexpr float kStep = 1.5f;  // along a row: neighbours overlap a little, as in a heap
  constexpr float kNearest = kSlingshotX - 1.4f;
  // Up a row: a ball resting in the groove of two below it touches both.
  const float rise = std::sqrt(4 * kBallRadius * kBallRadius - kStep * kStep / 4);
  struct Place {
    int row;
    float across;  // in steps from the nearest ground place
  };
  constexpr Place kPlaces[kMostBalls] = {{0, 0}, {0, 1}, {1, 0.5f}, {0, 2}, {1, 1.5f}, {2, 1}};
  Place p = kPlaces[slot];
  return {kNearest - kStep * p.across, G + kBallRadius + rise * float(p.row)};
}

// The ball thrown first sits highest, so the balls left always stand on the ones below them.
Vec2 ballPlace(int throwIndex, int balls) {
  return heapSlot(balls - 1 - throwIndex);
}

// What the level must always show: at least the view the levels were drawn for (16:9 from the
// camera's home), widened to every piece with a little room around. The waiting balls' heap lies
// inside the 16:9 view, so it never widens it.
json playArea(const LevelLayout& layout) {
  constexpr float kRoom = 0.4f;
  float halfWidth = kCameraSize * 16 / 9;
  float minX = kCameraHomeX - halfWidth, maxX = kCameraHomeX + halfWidth;
  float minY = kCameraHomeY - kCameraSize, maxY = kCameraHomeY + kCameraSize;
  for (const Piece& p : layout.pieces) {
    PieceBox b = pieceBox(p);
    minX = std::min(minX, b.minX - kRoom);
    maxX = std::max(maxX, b.maxX + kRoom);
    maxY = std::max(maxY, b.maxY + kRoom);
  }
  return {{"min", {minX, minY}}, {"max", {maxX, maxY}}};
}

json object(const std::string& name, float x, float y) {
  return {{"name", name},
          {"transform", {{"position", {x, y}}}},
          {"components", json::array()},
          {"children", json::array()}};
}

json box(const std::string& name, float x, float y, float w, float h, json extra = {}) {
  json o = object(name, x, y);
  json collider = {{"type", "BoxCollider2D"}, {"size", {w, h}}};
  if (!extra.is_null()) collider.update(extra);
  o["components"].push_back(collider);
  return o;
}

json tile(const std::string& name, float x, float y, const std::string& sprite, int order) {
  json o = object(name, x, y);
  o["components"].push_back({{"type", "SpriteRenderer"},
                             {"sprite", sprite},
                             {"sortingOrder", order},
                             {"sortingLayerName", "Default"}});
  return o;
}

// What each world looks like: its parallax backdrop (a prefab) and the tile its ground is
// drawn with.
struct WorldLook {
  const char* background;
  const char* groundTile;
};

WorldLook lookOf(int level) {
  switch (rules::worldOf(level)) {
    case rules::World::Desert:
      return {"sling/DesertBackground", "sling/ground_desert"};
    case rules::World::Snow:
      return {"sling/SnowBackground", "sling/ground_snow"};
    default:
      return {"sling/Background", "sling/ground_forest"};
  }
}

// Ground from `from` to `to`, tagged "ground", with tiles every 2 units: its length depends on
// where the level's water is, so it is made here rather than placed from a prefab.
json groundSegment(const std::string& name, float from, float to, const char* tileSprite) {
  json seg = box(name, (from + to) / 2, G - 2, to - from, 4, {{"friction", 0.8}});
  seg["tag"] = "ground";
  for (float x = from + 1; x < to; x += 2)
    seg["children"].push_back(tile("Tile", x - (from + to) / 2, 2, tileSprite, 1));
  return seg;
}

void addGround(const LevelLayout& layout, vt::levels::SceneBuilder& scene) {
  constexpr float kFrom = -16, kTo = 44;
  const char* tileSprite = lookOf(layout.level).groundTile;
  if (!layout.water) {
    scene.add(groundSegment("Ground", kFrom, kTo, tileSprite));
    return;
  }
  const WaterPit& pit = *layout.water;
  float middle = (pit.from + pit.to) / 2, width = pit.to - pit.from;
  scene.add(groundSegment("Ground", kFrom, pit.from, tileSprite));
  scene.add(groundSegment("Ground Far", pit.to, kTo, tileSprite));
  // The pit's floor is not ground: what lands there drowns instead of counting.
  scene.add(box("Pit Floor", middle, G - 3.5f, width, 1));
  json water = box("Water", middle, G - 1.6f, width, 2.4f, {{"isTrigger", true}});
  water["tag"] = "water";
  for (float x = pit.from + 1; x < pit.to; x += 2)
    // The surface just below the ground's edge, so the pool shows in the camera's home view.
    water["children"].push_back(tile("Surface", x - middle, 1.4f, "sling/water", 2));
  scene.add(water);
}

void addBalls(const LevelLayout& layout, vt::levels::SceneBuilder& scene) {
  // Names sort in throwing order and the extra ball's name sorts after every numbered one.
  // Waiting balls stand a little farther than the ball in play, which draws over them when it
  // is pulled back across the heap.
  constexpr float kBehind = 0.1f;
  auto ball = [&](const std::string& name, Vec2 at) {
    scene.add(PrefabInstance("sling/Ball", name).at(at.x, at.y, kBehind));
  };
  for (int i = 0; i < layout.balls; ++i)
    ball("Ball_" + std::to_string(i + 1), ballPlace(i, layout.balls));
  // The extra ball comes only once the others are thrown: it takes the nearest place.
  ball(kRewardBallName, heapSlot(0));
}

const char* const kBottleSprites[] = {"sling/bottle_green", "sling/bottle_brown",
                                      "sling/bottle_blue", "sling/bottle_clear"};

// The pieces stand under the build-up, which reveals them one by one in this order.
void addPieces(const LevelLayout& layout, vt::levels::SceneBuilder& scene) {
  json& buildup = scene.add(object("Buildup", 0, 0));
  buildup["components"].push_back({{"type", "LevelBuildup"}, {"effect", "sling/BuildupPuff"}});
  struct Pieces {
    json& into;
    void add(const json& piece) { into["children"].push_back(piece); }
  } pieces{buildup};
  int bottles = 0, blocks = 0, stands = 0;
  for (const Piece& p : layout.pieces) switch (p.kind) {
      case PieceKind::Table:
        pieces.add(PrefabInstance("sling/Table", "Table_" + std::to_string(++stands)).at(p.x, p.y));
        break;
      case PieceKind::Pedestal:
        pieces.add(
            PrefabInstance("sling/Pedestal", "Pedestal_" + std::to_string(++stands)).at(p.x, p.y));
        break;
      case PieceKind::Bottle: {
        int index = ++bottles;
        pieces.add(PrefabInstance("sling/Bottle", "Bottle_" + std::to_string(index))
                       .at(p.x, p.y + kBottleHeight / 2)
                       .fields("", "SpriteRenderer", {{"sprite", kBottleSprites[p.colour & 3]}})
                       .fields("", "SpriteShatter", {{"seed", index}}));
        break;
      }
      default: {
        bool upright = p.kind == PieceKind::Post || p.kind == PieceKind::StonePost;
        const char* prefab = p.kind == PieceKind::Stone || p.kind == PieceKind::StonePost
                                 ? "sling/StoneBlock"
                             : p.kind == PieceKind::Ice ? "sling/IceBlock"
                                                        : "sling/WoodBlock";
        PrefabInstance block(prefab, "Block_" + std::to_string(++blocks));
        block.at(p.x, p.y);
        if (upright) block.rotation(90);
        pieces.add(block);
        break;
      }
    }
}

// The in-level controls the buttons call; the ad pacing reads the requests they leave.
json controls(const LevelLayout& layout) {
  json o = object("Controls", 0, 0);
  json& c = o["components"];
  c.push_back({{"type", "GameScript"}});  // first: clears the last level's requests
  c.push_back({{"type", "AdScript"}});
  c.push_back({{"type", "GamePlayController"},
               {"gamePausePanel", "Canvas/PausePanel"},
               {"pauseBtn", "Canvas/HUD/Pause"},
               {"replayBtn", "Canvas/HUD/Replay"},
               {"sound", "Canvas/PausePanel/Panel/Sound"},
               {"mute", "Canvas/PausePanel/Panel/Mute"}});
  c.push_back({{"type", "menuctrl"}});
  c.push_back({{"type", "GoToMainMenu"}});
  if (layout.level == 1)
    c.push_back({{"type", "GamePlayControllerTut"},
                 {"done2", "ui/icon_play"},
                 {"pauseBtn", "Canvas/HUD/Pause"},
                 {"replayBtn", "Canvas/HUD/Replay"},
                 {"doneBtn", "Canvas/Done"},
                 {"rewardBG", "Canvas/Blur_bg"},
                 {"TutorialPanel", "Canvas/Tuto 2"},
                 {"PinchPanel", "Canvas/Tuto 3"}});
  return o;
}

}  // namespace

nlohmann::json buildLevelScene(const LevelLayout& layout) {
  vt::levels::SceneBuilder scene;
  scene.add(PrefabInstance("sling/LevelCamera", "Main Camera")
                .at(kCameraHomeX, kCameraHomeY, -10)
                .fields("", "Camera", {{"playArea", playArea(layout)}})
                .fields("", "CameraFollow", {{"maxCameraX", layout.maxCameraX}}));
  scene.add(PrefabInstance(lookOf(layout.level).background, "Background"));
  addGround(layout, scene);
  scene.add(PrefabInstance("sling/Bounds", "Bounds"));
  scene.add(PrefabInstance("sling/Slingshot", "Slingshot")
                .fields("", "SlingShot", {{"throwSpeed", layout.throwSpeed}}));
  addBalls(layout, scene);
  addPieces(layout, scene);
  scene.add(PrefabInstance("sling/ExplosionForce", "ExplosionForce"));
  scene.add(PrefabInstance("sling/Bursts", "BirdAnimations").at(kSlingshotX, kRestY));
  std::string label = vt::levels::levelFileLabel(kGame, layout.level);
  json& canvas = scene.add(PrefabInstance("sling/LevelCanvas", "Canvas"));
  json extra = json::array();
  vt::levels::SceneBuilder::placeLevelObjects(&layout.canvas, "", label, extra);
  if (!extra.empty()) canvas["children"] = extra;
  if (layout.level == 1) {
    // Level 1 shows them once its tutorial is done.
    canvas["overrides"].push_back({{"path", "HUD/Pause"}, {"active", false}});
    canvas["overrides"].push_back({{"path", "HUD/Replay"}, {"active", false}});
  }
  scene.add(
      PrefabInstance("sling/GameManager", "GameManager")
          .fields("", "GameManager", {{"target", layout.target}, {"currentLevel", layout.level}}));
  scene.add(controls(layout));
  vt::levels::SceneBuilder::placeLevelObjects(&layout.objects, "", label, scene.objects());
  return scene.finish();
}

}  // namespace vt::sling::levels
