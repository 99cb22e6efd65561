// Every game component added to a bare object, with none of the references a scene would set: its frames, its
// scene-bindable operations, switching it off and on, and its destruction must warn at most, never crash.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ExtraScript/AICombatManager.h"
#include "ExtraScript/AlwaysForwardEnemy.h"
#include "ExtraScript/AudioManagerWithFade.h"
#include "ExtraScript/AutoLockOnClosestEnemy.h"
#include "ExtraScript/CameraShake.h"
#include "ExtraScript/CameraShakeAddon.h"
#include "ExtraScript/DirectionalEnemyFinder.h"
#include "ExtraScript/EnemyCounter.h"
#include "ExtraScript/EnemyParry.h"
#include "ExtraScript/FPSManager.h"
#include "ExtraScript/FightGrappple/GrappleController.h"
#include "ExtraScript/FightGrappple/GrappleReceiver.h"
#include "ExtraScript/FinisherInput.h"
#include "ExtraScript/FinisherModeReceiver.h"
#include "ExtraScript/FinisherSpot.h"
#include "ExtraScript/FrameRateDisplay.h"
#include "ExtraScript/FreeFlow.h"
#include "ExtraScript/Grappling/EdgeGrappleFinder.h"
#include "ExtraScript/Grappling/Grappable.h"
#include "ExtraScript/Grappling/GrappleRecticleUI.h"
#include "ExtraScript/HitPauseController.h"
#include "ExtraScript/HitPauseRequester.h"
#include "ExtraScript/Karaoke/CircleNoteObject.h"
#include "ExtraScript/Karaoke/CircleRythmManager.h"
#include "ExtraScript/KnockBackCheck.h"
#include "ExtraScript/MyControlAIMelee.h"
#include "ExtraScript/OutfitManager.h"
#include "ExtraScript/PairedActionTrigger.h"
#include "ExtraScript/PlayerWeaponIK.h"
#include "ExtraScript/QualityManager.h"
#include "ExtraScript/RandomDialoguePlayer.h"
#include "ExtraScript/RigidbodyTeleporter.h"
#include "ExtraScript/RopeController.h"
#include "ExtraScript/RotateToLayerTarget.h"
#include "ExtraScript/SceneLoader.h"
#include "ExtraScript/SimpleRotateToTarget.h"
#include "ExtraScript/SkillSystem/AnimatorSkillBridge.h"
#include "ExtraScript/SkillSystem/SkillManager.h"
#include "ExtraScript/SlowMotionController.h"
#include "ExtraScript/SplineRope.h"
#include "ExtraScript/SubmissionEscape.h"
#include "ExtraScript/TPoseApplier.h"
#include "ExtraScript/WeaponIKTargets.h"
#include "ExtraScript/WireGenerator.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

// One row of the table: how to create a component and which of its operations to call. A row holds
// no state of a running test, so it can be shared.
struct Bare {
    // Becomes part of the test's name, so it must be unique in the table and may hold only
    // letters, digits and underscores.
    const char* name;
    // Returns the new component through its base class, which is all the test body needs. The
    // object owns the component.
    std::function<Component&(GameObject&)> add;
    // Called in this order, with frames between them. An empty list skips only that loop; the
    // component still goes through all the other phases.
    std::vector<const char*> operations;
};

// GoogleTest finds this overload through the namespace of `Bare`, so both must stay together.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Bare& b, std::ostream* os) { *os << b.name; }

// Turns the component type into an ordinary function, so rows of different types fit into the same
// `std::function` field. It compiles only for types derived from `Component`.
template <class T>
Component& add(GameObject& go) {
    return go.addComponent<T>();
}

const std::vector<Bare>& bareComponents() {
    // Built on the first call, so it does not depend on the order in which static objects of
    // different sources are initialised. A new component needs its include and one row here; the
    // test body stays as it is.
    static const std::vector<Bare> all{
        {"AICombatManager", add<AICombatManager>, {}},
        {"AlwaysForwardEnemy", add<AlwaysForwardEnemy>, {"freeFlow"}},
        {"AnimatorSkillBridge", add<AnimatorSkillBridge>, {"Refresh"}},
        {"AudioManagerWithFade", add<AudioManagerWithFade>, {"FadeOutAudio", "DisableOtherAudioSources", "EnableOtherAudioSources"}},
        {"AutoLockOnClosestEnemy", add<AutoLockOnClosestEnemy>, {"turnOnHasWeapon", "turnOffHasWeapon"}},
        {"CameraShake", add<CameraShake>, {"ShakeCamera"}},
        {"CameraShakeAddon", add<CameraShakeAddon>, {"Shake"}},
        {"CircleNoteObject", add<CircleNoteObject>, {"OnClick"}},
        {"CircleRhythmManager", add<CircleRhythmManager>, {"ResetFeedback"}},
        {"DirectionalEnemyFinder", add<DirectionalEnemyFinder>, {"MoveCloserToTarget"}},
        {"EnemyCounter", add<EnemyCounter>, {"SubtractEnemy", "CheckForDestroyedEnemies"}},
        {"EnemyParry", add<EnemyParry>, {"SetParriedTrue", "ResetParried"}},
        {"FPSManager", add<FPSManager>, {}},
        {"FinisherInput", add<FinisherInput>, {}},
        {"FinisherModeReceiver", add<FinisherModeReceiver>, {"EnterFinisherMode", "ExitFinisherMode", "FreezePermanently"}},
        {"FinisherSpot", add<FinisherSpot>, {"ExitCurrentFinisher"}},
        {"FrameRateDisplay", add<FrameRateDisplay>, {}},
        {"FreeFlow", add<FreeFlow>, {"freeFlow"}},
        {"GrappleAuto", add<GrappleAuto>, {"TryGrapple", "Animation_OnGrappleFired", "Animation_OnGrappleAttached", "Animation_OnGrapplePullComplete", "CancelGrapple"}},
        {"GrappleController", add<GrappleController>, {"PerformGrab", "EndTryGrab", "ReleaseEnemy"}},
        {"GrappleReceiver", add<GrappleReceiver>, {"ExitGrapple"}},
        {"GrappleReticleSimpleFollow", add<GrappleReticleSimpleFollow>, {}},
        {"Grappleable", add<Grappleable>, {}},
        {"HitPauseController", add<HitPauseController>, {}},
        {"HitPauseRequester", add<HitPauseRequester>, {"RequestHitPause"}},
        {"KnockBackCheck", add<KnockBackCheck>, {"StartChecking", "StopChecking"}},
        {"MyControlAIMelee", add<MyControlAIMelee>, {}},
        {"OutfitManager", add<OutfitManager>, {}},
        {"PairedActionTrigger", add<PairedActionTrigger>, {"ResetTrigger"}},
        {"PlayerWeaponIK", add<PlayerWeaponIK>, {"RefreshWeaponIK", "ClearWeaponIK"}},
        {"QualityManager", add<QualityManager>, {"SetPerformance", "SetBalanced", "SetQualityMode", "SetSuperQuality", "AutoDetect"}},
        {"RandomDialoguePlayer", add<RandomDialoguePlayer>, {"StartRandomDialogueLoop", "PlayRandomDialogue", "StopRandomDialogueLoop"}},
        {"RigidbodyTeleporter", add<RigidbodyTeleporter>, {}},
        {"RopeController", add<RopeController>, {}},
        {"RotateToLayerTarget", add<RotateToLayerTarget>, {"RotateNow"}},
        {"SceneLoader", add<SceneLoader>, {"ReloadCurrentScene", "LoadNextScene", "QuitGame"}},
        {"SimpleRotateToTarget", add<SimpleRotateToTarget>, {}},
        {"SkillManager", add<SkillManager>, {}},
        {"SlowMotionController", add<SlowMotionController>, {"ActivateSlowMotion"}},
        {"SplineRope", add<SplineRope>, {}},
        {"SubmissionEscape", add<SubmissionEscape>, {"StartCondition", "StopCondition"}},
        {"TPoseApplier", add<TPoseApplier>, {}},
        {"WeaponIKTargets", add<WeaponIKTargets>, {}},
        {"WireGenerator", add<WireGenerator>, {"GenerateWire"}},
    };
    return all;
}

// The engine fixture has no parameter of its own, so the interface adds it. GoogleTest creates a
// new fixture object for each row, and the row's object and component are made anew with it.
class BareComponent : public EngineFixture, public ::testing::WithParamInterface<Bare> {};

}  // namespace

// Warnings are not checked, so a component may log as many as it likes. A row fails when an
// operation is refused, and a crash ends the whole test program.
TEST_P(BareComponent, RunsWithNothingSetWithoutCrashing) {
    const Bare& b = GetParam();
    auto& go = make("bare");
    Component& c = b.add(go);
    // Lets the component start and update a few times before its operations are called from
    // outside.
    step(3);
    for (const char* op : b.operations) {
        // A false result names the operation in the failure message. The check does not abort the
        // test, so the remaining operations and phases still run.
        EXPECT_TRUE(c.callOperation(op)) << op;
        // Work that an operation spreads over frames gets a chance to run before the next one is
        // called.
        step(2);
    }
    // The keys and buttons the components listen to, pressed with nothing behind them.
    for (const char* key : {"G", "V", "E", "F", "Space"}) {
        // Each component gets all five keys, whether it listens to them or not. The frame after
        // each tap lets the component's update see it.
        Input::tapKey(key);
        step();
    }
    // Switching off the component and switching off its object are separate paths, so both are
    // taken. The component is enabled again first, so that the object goes inactive with a running
    // component on it.
    c.setEnabled(false);
    step(2);
    c.setEnabled(true);
    go.setActive(false);
    step(2);
    go.setActive(true);
    // The longer run gives delayed work, and anything resumed by the reactivation, time to touch a
    // missing reference.
    step(30);
    engine.destroy(go);
    // `go` and `c` are no longer valid here. These frames would expose an update or a delayed call
    // that still reaches for the destroyed component.
    step(2);
}

// The name function ends each test's name with the row's name, for example `FreeFlow`, instead of
// an index. A single component can then be picked with a test filter, and its name does not shift
// when rows are added.
INSTANTIATE_TEST_SUITE_P(AllComponents, BareComponent, ::testing::ValuesIn(bareComponents()),
                         [](const ::testing::TestParamInfo<Bare>& i) { return std::string(i.param.name); });
