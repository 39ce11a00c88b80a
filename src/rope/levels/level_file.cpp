/*
 * Reads a level file into a LevelLayout, checking values as they come in and the finished layout
 * at the end. loadLevel fetches the text and its label, and readLevel goes through the keys with a
 * RecordReader that reports a fault under the key concerned.
 */
#include "src/levels/level_files.h"
#include "src/levels/record_reader.h"
#include "src/rope/levels/level_layout.h"

namespace vt::rope::levels {

using vt::levels::FileError;
using vt::levels::RecordReader;

namespace {
// Zero is refused as well as negative values.
void positive(RecordReader& r, const char* key, float value) {
  if (value <= 0) r.fail(key, "must be greater than 0");
}
}  // namespace

LevelLayout readLevel(JsonView doc, const std::string& label) {
  LevelLayout level;
  RecordReader r(doc, label);
  r.required("level", level.number);
  if (level.number < 1) r.fail("level", "must be 1 or more");
  r.required("arrows", level.arrows);
  if (level.arrows < 1) r.fail("arrows", "must be 1 or more");
  r.record("bow", [&](RecordReader& bow) {
    bow.optional("x", level.bowX);
    bow.optional("y", level.bowY);
  });
  r.records("victims", [&](RecordReader& v, size_t) {
    HangingVictim victim;
    // The choice is cast straight to the enum, so the order of these words has to match the order
    // of Body's values.
    victim.body = Body(v.choice("body", {"girl", "man", "dog"}));
    v.required("x", victim.x);
    v.required("rope", victim.ropeLength);
    positive(v, "rope", victim.ropeLength);
    // An optional key that is absent leaves the default set by HangingVictim.
    v.optional("top", victim.top);
    v.optional("timeToDie", victim.timeToDie);
    positive(v, "timeToDie", victim.timeToDie);
    level.victims.push_back(victim);
  });
  if (level.victims.empty()) r.fail("victims", "a level needs at least one victim");
  r.records("bottles", [&](RecordReader& b, size_t) {
    HangingBottle bottle;
    b.required("x", bottle.x);
    b.required("rope", bottle.ropeLength);
    positive(b, "rope", bottle.ropeLength);
    b.optional("top", bottle.top);
    level.bottles.push_back(bottle);
  });
  r.records("birds", [&](RecordReader& b, size_t) {
    PatrolBird bird;
    b.required("from", bird.fromX);
    b.required("to", bird.toX);
    b.required("y", bird.y);
    b.optional("speed", bird.speed);
    positive(b, "speed", bird.speed);
    level.birds.push_back(bird);
  });
  r.records("blocks", [&](RecordReader& b, size_t) {
    Block block;
    // The word order has to follow BlockKind, as with Body above.
    block.kind = BlockKind(b.choice("kind", {"wall", "crate", "platform"}));
    b.required("x", block.x);
    b.required("y", block.y);
    b.required("width", block.w);
    positive(b, "width", block.w);
    b.required("height", block.h);
    positive(b, "height", block.h);
    level.blocks.push_back(block);
  });
  // The objects are not examined here beyond being a list; they are converted to JSON that the
  // level owns.
  if (JsonView objects = r.raw("objects")) {
    if (!objects.isArray())
      r.fail("objects", std::string("expected a list, got ") + objects.typeName());
    level.objects = objects.toJson();
  }
  r.finish();
  // Runs last because it needs all the pieces together. Only the first problem is reported, so
  // fixing one may bring up the next.
  std::vector<std::string> problems = layoutProblems(level);
  if (!problems.empty()) r.fail("layout", problems.front());
  return level;
}

LevelLayout loadLevel(const std::filesystem::path& assetDir, int number) {
  // `file` has to stay alive while readLevel works on the view into it.
  JsonText file = vt::levels::readLevelFile(assetDir, kGame, number);
  return readLevel(file.root(), vt::levels::levelFileLabel(kGame, number));
}

std::vector<int> levelNumbers(const std::filesystem::path& assetDir) {
  return vt::levels::levelNumbers(assetDir, kGame);
}

}  // namespace vt::rope::levels
