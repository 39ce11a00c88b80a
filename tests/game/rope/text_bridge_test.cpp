// Labels written through setText: a world text, a UI text or a kept value, and the display an
// object has now, also after one is added to it or destroyed between two writes.

#include "src/rope/text_bridge.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"
#include "tests/game/rope/rope_fixture.h"

namespace vt::rope::test {
namespace {

class TextBridge : public RopeTest {};

TEST_F(TextBridge, WritesTheDisplayTheObjectHas) {
  GameObject& world3d = world().createObject("WorldText");
  auto& mesh = world3d.addComponent<TextMesh>();
  GameObject& ui = world().createObject("Label");
  auto& label = ui.addComponent<Text>();
  GameObject& bare = world().createObject("Bare");
  for (const char* text : {"1", "2"}) {
    setText(&world3d, text);
    setText(&ui, text);
    setText(&bare, text);
    EXPECT_EQ(mesh.text, text);
    EXPECT_EQ(label.text, text);
    EXPECT_EQ(textOf(&bare), text);
  }
  EXPECT_EQ(bare.getComponents<TextValue>().size(), 1u) << "one kept value, written again";
  setText(nullptr, "ignored");
}

TEST_F(TextBridge, FollowsDisplaysAddedOrDestroyedBetweenWrites) {
  GameObject& o = world().createObject("Label");
  setText(&o, "kept");
  ASSERT_NE(o.getComponent<TextValue>(), nullptr);
  auto& label = o.addComponent<Text>();
  setText(&o, "shown");
  EXPECT_EQ(label.text, "shown") << "a UI text added since takes the writes";
  auto& mesh = o.addComponent<TextMesh>();
  setText(&o, "world");
  EXPECT_EQ(mesh.text, "world") << "a world text comes first";
  EXPECT_EQ(label.text, "shown");
  world().destroy(mesh);
  setText(&o, "again");
  EXPECT_EQ(label.text, "again") << "back to the UI text once the world text is gone";
  frames(1);
  setText(&o, "after");
  EXPECT_EQ(label.text, "after");
}

}  // namespace
}  // namespace vt::rope::test
