/*
 * Turns level layouts into scene JSON. levelScene adds the prefabs shared by the scene, loads each
 * wanted level and passes it to levelObject, which gathers the pieces made by the victim, bottle,
 * bird and block helpers under one "Lvl<N>" object. Pieces refer to each other by "#" plus an id,
 * and those ids grow from a prefix per level, kind and index, so a change to an id has to be made
 * both where it is set and where it is used. Child positions are relative to the parent, which is
 * why the helpers subtract the holder's centre.
 */
#include "src/rope/levels/level_builder.h"

#include <algorithm>
#include <cmath>

#include "src/levels/level_files.h"
#include "src/levels/scene_builder.h"
#include "src/rope/levels/scene_look.h"

namespace vt::rope::levels {

namespace {
using nlohmann::json;

constexpr float kSegmentTarget = 0.6f;  // preferred rope segment length

// Ids unique within a scene file: "L<level><kind><index>" (built by appending, which also
// keeps GCC 12's -Wrestrict false alarm on string concatenation away).
std::string idOf(int level, const char* kind, int index = -1) {
  // For level 3, kind "v" and index 0 this gives "L3v0"; without an index, kind ":" gives "L3:".
  std::string id = "L";
  id += std::to_string(level);
  id += kind;
  if (index >= 0) id += std::to_string(index);
  return id;
}

json vec(float x, float y) {
  return json::array({x, y});
}
json vec3(float x, float y, float z = 0) {
  return json::array({x, y, z});
}

// `extra` is merged last, so a key it shares with the defaults replaces them.
json sprite(const std::string& name, int order = 0, json extra = json::object()) {
  json c{{"type", "SpriteRenderer"}, {"sprite", name}, {"sortingOrder", order}};
  c.update(extra);
  return c;
}

// Empty components or children leave their key out of the result altogether.
json object(const std::string& name, float x, float y, json components = json::array(),
            json children = json::array()) {
  json o{{"name", name}, {"transform", {{"position", vec3(x, y)}}}};
  if (!components.empty()) o["components"] = std::move(components);
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

// The returned word is also part of sprite and sound names, such as "rope/dog_body" and
// "dog_cry_1", so a new body needs assets named to match.
std::string bodyName(Body body) {
  switch (body) {
    case Body::Man:
      return "man";
    case Body::Dog:
      return "dog";
    default:
      return "girl";
  }
}

// Rope segments from the hang point (x, top) down `length`, as children of a holder whose
// centre is at (hx, hy); the first is hinged to the world, each next one to the one above.
// A segment's origin is its top end (where its hinge and its sprite's pivot are); its scale
// stretches the 0.5-unit rope sprite and its collider to the segment's length.
// Returns the segments and sets `lastId` to the lowest one's id.
json ropeSegments(const std::string& idPrefix, float x, float top, float length, float hx, float hy,
                  std::string& lastId) {
  constexpr float kSpriteLength = 0.5f;
  // Rounds to the nearest whole number of segments, then stretches them to fit exactly. A rope of
  // 2 gives 3.33, so 3 segments of about 0.667; a rope of 0.2 rounds to 0 and is raised to 1,
  // which also keeps the division below valid.
  int count = std::max(1, int(std::lround(length / kSegmentTarget)));
  float piece = length / float(count);
  json segments = json::array();
  for (int j = 0; j < count; ++j) {
    std::string id = idPrefix + "s" + std::to_string(j);
    float segmentTop = top - piece * float(j);
    json hinge{{"type", "HingeJoint2D"}, {"anchor", vec(0, 0)}};
    // An empty JSON value connects the first hinge to the world. Later ones name the segment made
    // in the previous pass, so the ids have to count up without gaps.
    hinge["connectedBody"] = j == 0 ? json() : json("#" + idPrefix + "s" + std::to_string(j - 1));
    // The colliders are triggers, so ropes report contacts without pushing bodies aside.
    json seg = object("rope_segment", x - hx, segmentTop - hy,
                      json::array({{{"type", "Rigidbody2D"}, {"mass", 0.05}, {"angularDrag", 1}},
                                   {{"type", "BoxCollider2D"},
                                    {"size", vec(0.15f, kSpriteLength)},
                                    {"offset", vec(0, -kSpriteLength / 2)},
                                    {"isTrigger", true}},
                                   hinge,
                                   sprite("rope/rope_segment", 2)}));
    // For a piece of 0.667 the scale is 1.333, which turns the 0.5 sprite and collider into the
    // full piece.
    seg["transform"]["scale"] = vec3(1, piece / kSpriteLength, 1);
    seg["id"] = id;
    seg["tag"] = "Rope";
    segments.push_back(std::move(seg));
    // The loop runs at least once, so the caller gets a valid id to hang its body from.
    lastId = id;
  }
  return segments;
}

// The sorting orders 10, 11 and 12 draw the fill over the back and the frame over both. Only the
// fill needs an id, because the victim's TimerBar refers to it.
json healthBar(const std::string& fillId, float y) {
  json fill = object("Fill", -0.5f, 0, json::array({sprite("rope/health_bar_fill", 11)}));
  fill["id"] = fillId;
  return object(
      "HealthBar", 0, y, json::array(),
      json::array({object("Back", 0, 0, json::array({sprite("rope/health_bar_back", 10)})), fill,
                   object("Frame", 0, 0, json::array({sprite("rope/health_bar_frame", 12)}))}));
}

// All three moods exist as children from the start, with only "normal" active, so exactly one face
// shows at first.
json face(const std::string& id, const std::string& body) {
  json children = json::array();
  for (const char* mood : {"normal", "scared", "angry"}) {
    json f = object(std::string("face_") + mood, 0, 0,
                    json::array({sprite("rope/" + body + "_face_" + mood, 6)}));
    if (std::string(mood) != "normal") f["active"] = false;
    children.push_back(std::move(f));
  }
  json o = object("Face", 0, 0, json::array({{{"type", "FaceAnimator"}}}), std::move(children));
  o["id"] = id;
  return o;
}

// A victim is a still holder (the Victim, its ropes and its body as children) so that
// the rope segments and the body are sibling physics bodies: a dynamic body never sits
// under another moving one.
json victimObject(int level, size_t index, const HangingVictim& v) {
  // Every id of this victim starts with this prefix: for "L3v0" the segments are "L3v0s0" and on,
  // with "L3v0fill" and "L3v0face" beside them.
  std::string prefix = idOf(level, "v", int(index));
  std::string body = bodyName(v.body);
  BodyShape shape = shapeOf(v.body);
  // Puts the holder's centre half a body below the rope's end, so the body can sit at (0, 0). With
  // top 4, rope 2 and height 1.6 the centre is at 1.2, and the hinge anchor 0.8 above it lands at
  // 2, where the last segment ends.
  float cx = v.x, cy = v.top - v.ropeLength - shape.h / 2;
  std::string lastSegment;
  json children = ropeSegments(prefix, v.x, v.top, v.ropeLength, cx, cy, lastSegment);
  json bodyObject = object(
      "Body", 0, 0,
      json::array({{{"type", "Rigidbody2D"}, {"mass", 1}, {"angularDrag", 2}},
                   {{"type", "BoxCollider2D"}, {"size", vec(shape.w, shape.h)}},
                   {{"type", "HingeJoint2D"},
                    {"connectedBody", "#" + lastSegment},
                    {"anchor", vec(0, shape.h / 2)}},
                   sprite("rope/" + body + "_body", 5)}),
      json::array({face(prefix + "face", body), healthBar(prefix + "fill", shape.h / 2 + 0.35f)}));
  // Dogs are "Animal"; a man is tagged "Girl" just like a girl.
  bodyObject["tag"] = v.body == Body::Dog ? "Animal" : "Girl";
  children.push_back(std::move(bodyObject));
  json components = json::array({{{"type", "Victim"},
                                  {"timeToDie", v.timeToDie},
                                  {"TimerBar", "#" + prefix + "fill"},
                                  {"_animator", "#" + prefix + "face"},
                                  {"DeadPrefab", kGhostPrefab},
                                  {"soundGirl", json::array({body + "_cry_1", body + "_cry_2"})}}});
  return object(body + std::to_string(index + 1), cx, cy, components, children);
}

json bottleObject(int level, size_t index, const HangingBottle& b) {
  std::string prefix = idOf(level, "b", int(index));
  constexpr float kAttach = 0.33f;  // rope attach above the bottle's centre
  // With top 4 and rope 1 the centre is at 2.67, and the hinge anchor 0.33 higher meets the rope's
  // end at 3.
  float cy = b.top - b.ropeLength - kAttach;
  std::string lastSegment;
  json children = ropeSegments(prefix, b.x, b.top, b.ropeLength, b.x, cy, lastSegment);
  // The colours repeat after four bottles, so the fifth is green again.
  static const char* colours[] = {"green", "brown", "blue", "red"};
  children.push_back(
      object("Bottle", 0, 0,
             json::array({{{"type", "Rigidbody2D"}, {"mass", 0.5}},
                          {{"type", "BoxCollider2D"}, {"size", vec(0.35f, 1.1f)}},
                          {{"type", "VictimBottle"}, {"bottleBreakSound", "bottle_break"}},
                          {{"type", "SpriteShatter"}, {"pieces", 6}, {"fragmentTag", "pig"}},
                          {{"type", "HingeJoint2D"},
                           {"connectedBody", "#" + lastSegment},
                           {"anchor", vec(0, kAttach)}},
                          sprite(std::string("rope/bottle_") + colours[index % 4], 5)})));
  return object("bottle_" + std::to_string(index + 1), b.x, cy, json::array(), children);
}

// Adds the two end markers to `out` and returns the bird itself for the caller to add. The markers
// are not the bird's children, as they would then travel along with it and never be reached.
json birdObjects(int level, size_t index, const PatrolBird& bird, json& out) {
  std::string prefix = idOf(level, "bird", int(index));
  json from = object("BirdFrom" + std::to_string(index + 1), bird.fromX, bird.y);
  from["id"] = prefix + "a";
  json to = object("BirdTo" + std::to_string(index + 1), bird.toX, bird.y);
  to["id"] = prefix + "b";
  out.push_back(from);
  out.push_back(to);
  return object(
      "Bird" + std::to_string(index + 1), bird.fromX, bird.y,
      json::array(
          {{{"type", "Rigidbody2D"}, {"gravityScale", 0}, {"freezeRotation", true}, {"mass", 1}},
           {{"type", "CircleCollider2D"}, {"radius", 0.3}},
           {{"type", "GIBBET.Bird"},
            {"pos1", "#" + prefix + "a"},
            {"pos2", "#" + prefix + "b"},
            {"speed", bird.speed},
            {"deadSound", "bird_hit"}},
           sprite("rope/bird_fly_1", 5)}));
}

// The collider sits on the unscaled parent with the block's real size, while the sprite is
// stretched on a child, so the scale does not act on the collider a second time.
json blockObject(size_t index, const Block& b) {
  json look;
  switch (b.kind) {
    case BlockKind::Crate:
      look = object("Sprite", 0, 0, json::array({sprite("rope/crate_wood", 3)}));
      look["transform"]["scale"] = vec3(b.w, b.h, 1);
      break;
    case BlockKind::Platform:
      look = object("Sprite", 0, 0, json::array({sprite("rope/platform_wood_long", 3)}));
      // The divisors are the sprite's own size: a platform 2 wide and 0.4 high gets the scale
      // (0.5, 1).
      look["transform"]["scale"] = vec3(b.w / 4, b.h / 0.4f, 1);
      break;
    default:  // a stone wall: the long stone platform stood upright
      look = object("Sprite", 0, 0, json::array({sprite("rope/platform_stone_long", 3)}));
      // After the quarter turn the sprite's length runs upwards, so height and width swap places
      // in the scale: a wall 0.4 wide and 3 high gets (0.75, 1).
      look["transform"]["rotation"] = 90;
      look["transform"]["scale"] = vec3(b.h / 4, b.w / 0.4f, 1);
      break;
  }
  return object("Block" + std::to_string(index + 1), b.x, b.y,
                json::array({{{"type", "BoxCollider2D"}, {"size", vec(b.w, b.h)}}}),
                json::array({look}));
}

}  // namespace

json levelObject(const LevelLayout& level) {
  using vt::levels::PrefabInstance;
  json children = json::array({PrefabInstance(kBowPrefab, "Bow").at(level.bowX, level.bowY)});
  for (size_t i = 0; i < level.victims.size(); ++i) {
    const HangingVictim& v = level.victims[i];
    children.push_back(object("Hook", v.x, v.top + 0.2f, json::array({sprite("rope/hook", 2)})));
    children.push_back(victimObject(level.number, i, v));
  }
  for (size_t i = 0; i < level.bottles.size(); ++i) {
    const HangingBottle& b = level.bottles[i];
    children.push_back(object("Hook", b.x, b.top + 0.2f, json::array({sprite("rope/hook", 2)})));
    children.push_back(bottleObject(level.number, i, b));
  }
  // Each call first appends the bird's two markers to `children`, then the returned bird follows
  // them.
  for (size_t i = 0; i < level.birds.size(); ++i)
    children.push_back(birdObjects(level.number, i, level.birds[i], children));
  for (size_t i = 0; i < level.blocks.size(); ++i)
    children.push_back(blockObject(i, level.blocks[i]));
  // Has to come before `children` is copied into the level object below. The "L3:" style prefix
  // cannot clash with the ids built above, which have a letter after the number.
  vt::levels::SceneBuilder::placeLevelObjects(&level.objects, idOf(level.number, ":"),
                                              vt::levels::levelFileLabel(kGame, level.number),
                                              children);
  // girlMustSave counts every victim, men and dogs included.
  json o = object("Lvl" + std::to_string(level.number), 0, 0,
                  json::array({{{"type", "GIBBET.GameManager"},
                                {"levelNumber", level.number},
                                {"girlMustSave", int(level.victims.size())},
                                {"arrowAvailable", level.arrows}}}),
                  children);
  o["active"] = false;
  return o;
}

json levelScene(const std::filesystem::path& assetDir, int first, int last, int only) {
  using vt::levels::PrefabInstance;
  vt::levels::SceneBuilder scene;
  scene.add(PrefabInstance("rope/LevelCamera", "Main Camera"));
  // Looks change every 30 levels: first = 1 gives 1 and first = 31 gives 2.
  SceneLook look = sceneLook(assetDir, (first - 1) / 30 + 1);
  scene.add(PrefabInstance(look.background, "Background"));
  scene.add(PrefabInstance(look.ground, "Ground"));
  json refs = json::array();
  // Pads the list so that level n sits at index n - 1: a scene starting at 31 gets 30 empty
  // entries first.
  for (int n = 1; n < first; ++n) refs.push_back(nullptr);
  // The scene's levels run from its first without gaps up to the last file present; a gap
  // would leave a level the grid offers with nothing to show.
  int lastPresent = first - 1;
  // The last match wins, so this relies on the numbers coming in ascending order.
  for (int n : levelNumbers(assetDir))
    if (n >= first && n <= last) lastPresent = n;
  for (int n = first; n <= last; ++n) {
    // The list keeps its full length even when levels are skipped. For levels 1 to 30 with `only`
    // = 5, entry 5 is "Lvl5" and the other 29 stay empty.
    if (n > lastPresent || (only != 0 && n != only)) {
      refs.push_back(nullptr);
      continue;
    }
    scene.add(levelObject(loadLevel(assetDir, n)));  // throws for a missing file
    // Has to equal the name that levelObject gives the level.
    refs.push_back("Lvl" + std::to_string(n));
  }
  // The two label paths begin with "LevelUI", the name given to the screens prefab below; renaming
  // either side breaks the link.
  scene.add(object("LevelsHandler", 0, 0,
                   json::array({{{"type", "LevelsHandler_Gibbet"},
                                 {"levels", refs},
                                 {"lvlnumber", "LevelUI/Pause/PausePanel/Panel/LevelNo"},
                                 {"levelNamewin", "LevelUI/Screens/GameSuccess/Panel/LevelNo"}}})));
  scene.add(PrefabInstance(kScreensPrefab, "LevelUI"));
  scene.add(PrefabInstance(kSoundPrefab, "Sound"));
  scene.add(object("GibbetGameScript", 0, 0, json::array({{{"type", "GibbetGameScript"}}})));
  return scene.finish();
}

}  // namespace vt::rope::levels
