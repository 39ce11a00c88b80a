/*
 * Ties the level object classes to the string names under which the engine knows them, listing for
 * each class the fields and operations reachable by name. One public function runs five private
 * group functions, and each group makes one registerType call per class with a lambda that fills
 * in a TypeBuilder. Classes with the same member names share a template that adds the common
 * entries, and the lambda then adds what is special to the class. The strings are the outward
 * names, so odd spellings such as "hited" or "destritBox" have to stay in step with the data that
 * uses them.
 */
#include "src/rope/level_objects/register_types.h"

#include "engine/core/type_builder.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/animator.h"
#include "engine/ui/register_types.h"
#include "src/rope/bow_manager.h"
#include "src/rope/level_objects/contraptions.h"
#include "src/rope/level_objects/curved_text.h"
#include "src/rope/level_objects/explosives.h"
#include "src/rope/level_objects/helper_bows.h"
#include "src/rope/level_objects/helper_spawners.h"
#include "src/rope/level_objects/marker_movers.h"
#include "src/rope/level_objects/reactive_objects.h"

namespace vt::rope {

namespace {

// Adds the entries common to the helper bows. T is deduced from the builder, so the member
// pointers are taken from the concrete class, and a class that lacks one of these members fails to
// compile instead of losing a field silently.
template <class T>
void helperBowFields(TypeBuilder<T>& t) {
  // Damage and WaitAndFire go in as operations, callable by name; "Damage" is also the message an
  // arrow sends when it hits something.
  t.field("rotate", &T::rotate)
      .field("speedRotate", &T::speedRotate)
      .field("fireForce", &T::fireForce)
      .field("arrow", &T::arrow)
      .field("obj", &T::obj)
      .operation("Damage", &T::Damage)
      .operation("WaitAndFire", &T::WaitAndFire);
}

// Builds on helperBowFields and adds the three entries that ArrowHelper and ARROWHELPERNOTDESTROY
// share. A field meant for ArrowHelper2 as well belongs in helperBowFields, because that class
// skips this step.
template <class T>
void singleHelperBowFields(TypeBuilder<T>& t) {
  helperBowFields(t);
  t.field("timer1", &T::timer1).field("RotateTime", &T::RotateTime).field("reverse", &T::reverse);
}

void registerHelperBows() {
  registerType<ArrowHelper>("ArrowHelper",
                            [](TypeBuilder<ArrowHelper>& t) { singleHelperBowFields(t); });
  // Here "timerr" is a field of its own beside the "timer1" that comes from the shared list; the
  // two names are easy to mix up in a scene file.
  registerType<ARROWHELPERNOTDESTROY>(
      "ARROWHELPERNOTDESTROY", [](TypeBuilder<ARROWHELPERNOTDESTROY>& t) {
        singleHelperBowFields(t);
        t.field("timerr", &ARROWHELPERNOTDESTROY::timerr)
            .field("collideractive", &ARROWHELPERNOTDESTROY::collideractive);
      });
  // Takes the common list directly, so timer1, RotateTime and reverse are not registered for this
  // type.
  registerType<ArrowHelper2>("ArrowHelper2", [](TypeBuilder<ArrowHelper2>& t) {
    helperBowFields(t);
    t.field("obj2", &ArrowHelper2::obj2);
  });
  // "ArrowHelper" is a field name here, although a type is registered under the same text above.
  // Inside ArrowHelpInstance the qualified name means the member, not the class.
  registerType<ArrowHelpInstance>("ArrowHelpInstance", [](TypeBuilder<ArrowHelpInstance>& t) {
    t.field("ArrowHelper", &ArrowHelpInstance::ArrowHelper)
        .field("obj", &ArrowHelpInstance::obj)
        .field("obj2", &ArrowHelpInstance::obj2)
        .operation("NewArrowHelper", &ArrowHelpInstance::NewArrowHelper);
  });
  // Both the field and the operation end in 2, unlike those of ArrowHelpInstance, so a caller has
  // to use the name that fits the type it addresses.
  registerType<ArrowHelpInstance2>("ArrowHelpInstance2", [](TypeBuilder<ArrowHelpInstance2>& t) {
    t.field("ArrowHelper2", &ArrowHelpInstance2::ArrowHelper2)
        .field("obj", &ArrowHelpInstance2::obj)
        .operation("NewArrowHelper2", &ArrowHelpInstance2::NewArrowHelper2);
  });
  registerType<arrowhelperactivateontrigger>("arrowhelperactivateontrigger",
                                             [](TypeBuilder<arrowhelperactivateontrigger>& t) {
                                               t.field("a1", &arrowhelperactivateontrigger::a1)
                                                   .field("a2", &arrowhelperactivateontrigger::a2);
                                             });
}

// Adds the six entries shared by the movers that use this template. MovePlanks11 and moveClouds1
// do not go through it, so a field added here does not reach them.
template <class T>
void markerMoverFields(TypeBuilder<T>& t) {
  t.field("childTransf", &T::childTransf)
      .field("transfB", &T::transfB)
      .field("speed", &T::speed)
      .field("posA", &T::posA)
      .field("posB", &T::posB)
      .field("nextPosition", &T::nextPosition);
}

void registerMovers() {
  registerType<MoveLeftandRight>("MoveLeftandRight",
                                 [](TypeBuilder<MoveLeftandRight>& t) { markerMoverFields(t); });
  registerType<MoveUpandDown>("MoveUpandDown",
                              [](TypeBuilder<MoveUpandDown>& t) { markerMoverFields(t); });
  registerType<cBigMove>("cBigMove", [](TypeBuilder<cBigMove>& t) { markerMoverFields(t); });
  registerType<cSmall1Move>("cSmall1Move",
                            [](TypeBuilder<cSmall1Move>& t) { markerMoverFields(t); });
  registerType<moveClouds>("moveClouds", [](TypeBuilder<moveClouds>& t) { markerMoverFields(t); });
  // The shared entries plus two of its own, nextLoopObj and nextLoopStart.
  registerType<cSmallMove>("cSmallMove", [](TypeBuilder<cSmallMove>& t) {
    markerMoverFields(t);
    t.field("nextLoopObj", &cSmallMove::nextLoopObj)
        .field("nextLoopStart", &cSmallMove::nextLoopStart);
  });
  // Works with three points instead of two, each present twice: positionA to positionC and posA to
  // posC are separate fields, and both sets are registered.
  registerType<MovePlanks11>("MovePlanks11", [](TypeBuilder<MovePlanks11>& t) {
    t.field("positionA", &MovePlanks11::positionA)
        .field("positionB", &MovePlanks11::positionB)
        .field("positionC", &MovePlanks11::positionC)
        .field("speed", &MovePlanks11::speed)
        .field("posA", &MovePlanks11::posA)
        .field("posB", &MovePlanks11::posB)
        .field("posC", &MovePlanks11::posC)
        .field("nextPosition", &MovePlanks11::nextPosition);
  });
  // Repeats the six names of markerMoverFields by hand, with cloudSmall and posCloudSmall set in
  // between. A change to the shared list has to be copied here if it should apply to this type
  // too.
  registerType<moveClouds1>("moveClouds1", [](TypeBuilder<moveClouds1>& t) {
    t.field("childTransf", &moveClouds1::childTransf)
        .field("cloudSmall", &moveClouds1::cloudSmall)
        .field("transfB", &moveClouds1::transfB)
        .field("speed", &moveClouds1::speed)
        .field("posA", &moveClouds1::posA)
        .field("posCloudSmall", &moveClouds1::posCloudSmall)
        .field("posB", &moveClouds1::posB)
        .field("nextPosition", &moveClouds1::nextPosition);
  });
}

// These types have no list in common, so each spells out its own entries.
void registerContraptions() {
  registerType<Cloud>("Cloud", [](TypeBuilder<Cloud>& t) {
    t.field("speedMin", &Cloud::speedMin)
        .field("speedMax", &Cloud::speedMax)
        .field("speed", &Cloud::speed);
  });
  // The four bottles are separate members, not a list; a fifth would need a new member in the
  // class and a new entry here.
  registerType<moveToRight>("moveToRight", [](TypeBuilder<moveToRight>& t) {
    t.field("time", &moveToRight::time)
        .field("speed", &moveToRight::speed)
        .field("bottle1", &moveToRight::bottle1)
        .field("bottle2", &moveToRight::bottle2)
        .field("bottle3", &moveToRight::bottle3)
        .field("bottle4", &moveToRight::bottle4)
        .field("posB", &moveToRight::posB)
        .field("nextPosition", &moveToRight::nextPosition)
        .field("targetPosObj", &moveToRight::targetPosObj);
  });
  // As with the bottles above, the seven boxes are single fields, so their number is fixed by the
  // class.
  registerType<boxFall>("boxFall", [](TypeBuilder<boxFall>& t) {
    t.field("box1", &boxFall::box1)
        .field("box2", &boxFall::box2)
        .field("box3", &boxFall::box3)
        .field("box4", &boxFall::box4)
        .field("box5", &boxFall::box5)
        .field("box6", &boxFall::box6)
        .field("box7", &boxFall::box7)
        .field("time", &boxFall::time);
  });
  registerType<WindMill>("WindMill", [](TypeBuilder<WindMill>& t) {
    t.field("DirectRight", &WindMill::DirectRight).field("speed", &WindMill::speed);
  });
  registerType<RotateWheel>("RotateWheel", [](TypeBuilder<RotateWheel>& t) {
    t.field("ObjectPosition", &RotateWheel::ObjectPosition).field("reverse", &RotateWheel::reverse);
  });
  registerType<swingscript>("swingscript", [](TypeBuilder<swingscript>& t) {
    t.field("body2d", &swingscript::body2d)
        .field("leftPushRange", &swingscript::leftPushRange)
        .field("rightPushRange", &swingscript::rightPushRange)
        .field("velocityThreshold", &swingscript::velocityThreshold);
  });
  registerType<FOLLOW>("FOLLOW", [](TypeBuilder<FOLLOW>& t) {
    t.field("targ", &FOLLOW::targ).field("speed", &FOLLOW::speed);
  });
}

// Covers the explosives as well as the classes of reactive_objects.h.
void registerReactiveObjects() {
  registerType<TNTBomb>("TNTBomb", [](TypeBuilder<TNTBomb>& t) {
    t.field("soundExplosion", &TNTBomb::soundExplosion)
        .field("ExplosionFX", &TNTBomb::ExplosionFX)
        .operation("Damage", &TNTBomb::Damage);
  });
  // Field names mix two styles, and the text has to match exactly: "explosionSize" and
  // "explosion_radius" are different fields.
  registerType<Explosion2D>("Explosion2D", [](TypeBuilder<Explosion2D>& t) {
    t.field("explosionTimer", &Explosion2D::explosionTimer)
        .field("explosionRate", &Explosion2D::explosionRate)
        .field("explosionSize", &Explosion2D::explosionSize)
        .field("explosionForce", &Explosion2D::explosionForce)
        .field("current_radius", &Explosion2D::current_radius)
        .field("explodeY", &Explosion2D::explodeY)
        .field("explodeX", &Explosion2D::explodeX)
        .field("exploded", &Explosion2D::exploded)
        .field("explosion_radius", &Explosion2D::explosion_radius);
  });
  registerType<AutoDestroy>(
      "AutoDestroy", [](TypeBuilder<AutoDestroy>& t) { t.field("delay", &AutoDestroy::delay); });
  // Registers the `hited` flag next to the settings, so whether the sheep has been hit is visible
  // by name too. reactive_objects.h only forward-declares Animator, and the include above
  // completes it before the `anim` field is registered.
  registerType<Sheep>("Sheep", [](TypeBuilder<Sheep>& t) {
    t.field("Tutorial", &Sheep::Tutorial)
        .field("soundSheep", &Sheep::soundSheep)
        .field("speed", &Sheep::speed)
        .field("hited", &Sheep::hited)
        .field("anim", &Sheep::anim)
        .operation("Damage", &Sheep::Damage);
  });
  // Bow is a Ref to BowManager, another type that is only forward-declared in the class's header
  // and completed by an include above.
  registerType<ArrowTeleport>("ArrowTeleport", [](TypeBuilder<ArrowTeleport>& t) {
    t.field("soundTeleport", &ArrowTeleport::soundTeleport)
        .field("Bow", &ArrowTeleport::Bow)
        .field("anim", &ArrowTeleport::anim)
        .operation("Damage", &ArrowTeleport::Damage);
  });
  // Has no operation: it reacts through OnTriggerEnter2D, a virtual override that needs no entry
  // here. The same holds for activateontrigger below.
  registerType<triggerbutton>("triggerbutton", [](TypeBuilder<triggerbutton>& t) {
    t.field("trigger", &triggerbutton::trigger)
        .field("triggerendpos", &triggerbutton::triggerendpos)
        .field("bottles", &triggerbutton::bottles)
        .field("bottlesendpos", &triggerbutton::bottlesendpos)
        .field("move", &triggerbutton::move)
        .field("speeda", &triggerbutton::speeda);
  });
  registerType<activateontrigger>("activateontrigger", [](TypeBuilder<activateontrigger>& t) {
    t.field("a1", &activateontrigger::a1)
        .field("a2", &activateontrigger::a2)
        .field("a3", &activateontrigger::a3);
  });
  // timerset is the limit and timer the running count, so both the setting and the progress are
  // exposed. activefor is a whole vector of object references registered as one field.
  registerType<Activatescript>("Activatescript", [](TypeBuilder<Activatescript>& t) {
    t.field("timerset", &Activatescript::timerset)
        .field("timer", &Activatescript::timer)
        .field("activefor", &Activatescript::activefor);
  });
  registerType<BoxDestroy>("BoxDestroy", [](TypeBuilder<BoxDestroy>& t) {
    t.operation("destritBox", &BoxDestroy::destritBox);
  });
  // Nothing to expose, so no lambda is passed; the call still makes the type known by its name.
  registerType<DESTROYONCOLLISION>("DESTROYONCOLLISION");
}

void registerCurvedText() {
  registerUiTypes();  // the base Text must be known first
  registerType<CurvedText>("CurvedText", [](TypeBuilder<CurvedText>& t) {
    // Links the type to Text, so only the members that CurvedText adds are listed below.
    t.base<Text>();
    // The names with a leading underscore are separate members: "radius" and "_radius" do not
    // stand for the same value.
    t.field("radius", &CurvedText::radius)
        .field("wrapAngle", &CurvedText::wrapAngle)
        .field("scaleFactor", &CurvedText::scaleFactor)
        .field("_radius", &CurvedText::_radius)
        .field("_scaleFactor", &CurvedText::_scaleFactor)
        .field("_circumference", &CurvedText::_circumference);
    // Reports the inherited text as the label's visible text. The optional is filled in every
    // case, so an empty label yields an empty string and not "no text".
    t.displayText([](const CurvedText& x) { return std::optional<std::string>(x.text); });
  });
}

}  // namespace

// No guard stops a second run, so the promise that repeated calls do no harm rests on registerType
// and registerUiTypes accepting repeats. A new group function has to be called from here to take
// effect.
void registerLevelObjectTypes() {
  registerHelperBows();
  registerMovers();
  registerContraptions();
  registerReactiveObjects();
  registerCurvedText();
}

}  // namespace vt::rope
