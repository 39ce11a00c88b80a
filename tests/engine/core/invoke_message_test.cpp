// Delayed calls and messages by operation name.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "tests/engine/core/core_test_support.h"

namespace vt::test {
namespace {

using Lines = std::vector<std::string>;

// Frames (of 0.25 s) in which "Ping Target" was heard.
class InvokeTest : public CoreTest {
 public:
  // The target is built in the constructor, which works because the CoreTest base is constructed
  // first. The last call clears the lines from creating and disabling the target.
  InvokeTest() {
    target = &recorded("Target");
    target->setEnabled(false);  // hooks quiet; delayed calls still reach it
    takeJournal();
  }
  // Runs one frame at a time and empties the journal after each, so a ping can be tied to its
  // frame. The numbers come from Time::frameCount() and go on across calls: after a call with 4
  // frames, the next one begins at 5. Two pings in one frame would list that frame twice, and
  // other journal lines are dropped.
  std::vector<int> pingFrames(int frames) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
      tick(1, 0.25);
      for (const std::string& line : takeJournal())
        if (line == "Ping Target") out.push_back(int(Time::frameCount()));
    }
    return out;
  }
  Recorder* target;
};

// Two frames of 0.25 s reach the 0.5 s delay, hence frame 2. The remaining four frames show that
// it does not repeat.
TEST_F(InvokeTest, FiresOnceAfterTheDelay) {
  target->invoke("Ping", 0.5f);
  EXPECT_TRUE(target->isInvoking("Ping"));
  EXPECT_TRUE(target->isInvoking());
  EXPECT_FALSE(target->isInvoking("TakeInt"));
  EXPECT_EQ(pingFrames(6), (std::vector<int>{2}));
  EXPECT_FALSE(target->isInvoking());
}

// The first call is due at 0.25 s, frame 1, and the rate of 0.5 s is two frames, which gives 3 and
// 5. These times are exact in binary, so no rounding can push a call into the next frame.
TEST_F(InvokeTest, RepeatsAtItsRateUntilCancelled) {
  target->invokeRepeating("Ping", 0.25f, 0.5f);
  EXPECT_EQ(pingFrames(6), (std::vector<int>{1, 3, 5}));
  EXPECT_TRUE(target->isInvoking("Ping"));
  target->cancelInvoke("Ping");
  EXPECT_FALSE(target->isInvoking("Ping"));
  EXPECT_EQ(pingFrames(4), (std::vector<int>{}));
}

// Cancelling with a name removes that operation, and cancelling without one removes whatever is
// pending. pingFrames ignores Blink, so its removal is checked through isInvoking.
TEST_F(InvokeTest, CancelByNameLeavesTheOthers) {
  target->invoke("Ping", 0.5f);
  target->invoke("Blink", 0.5f);
  target->cancelInvoke("Blink");
  EXPECT_TRUE(target->isInvoking("Ping"));
  EXPECT_FALSE(target->isInvoking("Blink"));
  EXPECT_EQ(pingFrames(3), (std::vector<int>{2}));
  target->invoke("Ping", 0.25f);
  target->invoke("Blink", 0.25f);
  target->cancelInvoke();
  EXPECT_FALSE(target->isInvoking());
  EXPECT_EQ(pingFrames(3), (std::vector<int>{}));
}

// Frames are still counted at time scale 0, but the delay does not run down. The first frame at
// scale 1 supplies the 0.25 s, and that is frame 5.
TEST_F(InvokeTest, WaitsForGameTime) {
  Time::setTimeScale(0);
  target->invoke("Ping", 0.25f);
  EXPECT_EQ(pingFrames(4), (std::vector<int>{}));
  Time::setTimeScale(1);
  EXPECT_EQ(pingFrames(1), (std::vector<int>{5}));
}

// Delayed calls differ here from sendMessage, which does not deliver to an inactive object.
TEST_F(InvokeTest, FiresOnDisabledComponentsAndInactiveObjects) {
  target->invoke("Ping", 0.25f);  // the target is disabled
  EXPECT_EQ(pingFrames(1), (std::vector<int>{1}));
  target->gameObject().setActive(false);
  target->invoke("Ping", 0.25f);
  EXPECT_EQ(pingFrames(1), (std::vector<int>{2}));
}

// The pending call must be gone as soon as destroy returns, before another frame has run.
TEST_F(InvokeTest, DestructionCancels) {
  target->invokeRepeating("Ping", 0.25f, 0.25f);
  destroy(target);
  EXPECT_FALSE(target->isInvoking());
  EXPECT_EQ(pingFrames(3), (std::vector<int>{}));
}

// With a delay of 0 a single tick is enough for the call to come due. The error has to name both
// the component type and the operation.
TEST_F(InvokeTest, AnUnknownOperationIsReported) {
  target->invoke("Pong", 0);
  tick();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Recorder has no operation Pong"), std::string::npos);
}

// sendMessage: every component of the object that has the operation, in order.
struct MessageCase {
  const char* name;
  const char* operation;
  // An empty Value means that the message carries no argument.
  Value arg;
  Lines expected;
  bool logsError;
  friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }
};

class MessageTest : public CoreTest, public ::testing::WithParamInterface<MessageCase> {};

// Two Recorders with a Mover between them show that a component without the operation is passed
// over and does not end the delivery.
TEST_P(MessageTest, ReachesEveryReceiver) {
  const MessageCase& c = GetParam();
  GameObject& o = world().createObject("Host");
  o.addComponent<Recorder>();
  o.addComponent<Mover>();  // has none of the Recorder's operations
  // A disabled component still receives messages, which is why the successful cases expect each
  // line twice.
  o.addComponent<Recorder>().setEnabled(false);
  world().createObject("Child", &o).setActive(false);  // found by path all the same
  takeJournal();
  o.sendMessage(c.operation, c.arg);
  EXPECT_EQ(takeJournal(), c.expected);
  // Checks whether anything was reported, not how often, since both Recorders may refuse the same
  // argument.
  EXPECT_EQ(!errors.empty(), c.logsError) << (errors.empty() ? "" : errors[0]);
}

// 2.6 tells rounding from truncation, which would give 2. Numbers convert between int and float
// and a string can name an object by its path, but a number is not turned into a string. A refused
// argument skips the receiver and logs an error, while an operation that nobody has stays silent.
INSTANTIATE_TEST_SUITE_P(
    ByName, MessageTest,
    ::testing::Values(
        MessageCase{"NoArgumentToAll", "Ping", {}, {"Ping Host", "Ping Host"}, false},
        MessageCase{"NoReceiverIsSilent", "NobodyHasThis", {}, {}, false},
        MessageCase{"IntArgument", "TakeInt", 7, {"TakeInt 7 Host", "TakeInt 7 Host"}, false},
        MessageCase{
            "FloatRoundsToInt", "TakeInt", 2.6f, {"TakeInt 3 Host", "TakeInt 3 Host"}, false},
        MessageCase{
            "IntWidensToFloat", "TakeFloat", 2, {"TakeFloat 2 Host", "TakeFloat 2 Host"}, false},
        MessageCase{"FloatArgument",
                    "TakeFloat",
                    0.5f,
                    {"TakeFloat 0.5 Host", "TakeFloat 0.5 Host"},
                    false},
        MessageCase{"StringArgument",
                    "TakeString",
                    std::string("hi"),
                    {"TakeString hi Host", "TakeString hi Host"},
                    false},
        MessageCase{"ObjectByPath",
                    "Aim",
                    std::string("Host/Child"),
                    {"Aim Host/Child Host", "Aim Host/Child Host"},
                    false},
        MessageCase{"UnknownObjectIsSkippedAndReported", "Aim", std::string("Nowhere"), {}, true},
        MessageCase{"WrongKindIsSkippedAndReported", "TakeString", 3, {}, true},
        MessageCase{"MissingArgumentIsSkippedAndReported", "TakeInt", {}, {}, true},
        MessageCase{"ExtraArgumentIsIgnored", "Ping", 1, {"Ping Host", "Ping Host"}, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

using MessageDispatchTest = CoreTest;

// Both Recorders could answer Kill, yet one line is expected: the first destroys the object, and
// delivery must check for that before going on to the second.
TEST_F(MessageDispatchTest, MessageStopsWhenAReceiverDestroysTheObject) {
  GameObject& o = world().createObject("Host");
  o.addComponent<Recorder>();
  o.addComponent<Recorder>();
  takeJournal();
  o.sendMessage("Kill");
  EXPECT_EQ(takeJournal(), (Lines{"Kill Host"}));
  o.sendMessage("Ping");  // marked destroyed: nobody hears it
  EXPECT_TRUE(journal().empty());
}

TEST_F(MessageDispatchTest, MessageToAnInactiveObjectIsNotDelivered) {
  GameObject& o = world().createObject("Host");
  o.addComponent<Recorder>();
  o.setActive(false);
  takeJournal();
  o.sendMessage("Ping");
  EXPECT_TRUE(journal().empty());
}

}  // namespace
}  // namespace vt::test
