// Every game component added to a bare object, with none of the references a scene would set: its frames, its
// scene-bindable operations, switching it off and on, and its destruction must warn at most, never crash.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AICombatManager.h"
#include "AlwaysForwardEnemy.h"
#include "AudioManagerWithFade.h"
#include "AutoLockOnClosestEnemy.h"
#include "CameraShake.h"
#include "CameraShakeAddon.h"
#include "DirectionalEnemyFinder.h"
#include "EnemyCounter.h"
#include "EnemyParry.h"
#include "FPSManager.h"
#include "FightGrappple/GrappleController.h"
#include "FightGrappple/GrappleReceiver.h"
#include "FinisherInput.h"
#include "FinisherModeReceiver.h"
#include "FinisherSpot.h"
#include "FrameRateDisplay.h"
#include "FreeFlow.h"
#include "Grappling/EdgeGrappleFinder.h"
#include "Grappling/Grappable.h"
#include "Grappling/GrappleRecticleUI.h"
#include "HitPauseController.h"
#include "HitPauseRequester.h"
#include "Karaoke/CircleNoteObject.h"
#include "Karaoke/CircleRythmManager.h"
#include "KnockBackCheck.h"
#include "MyControlAIMelee.h"
#include "OutfitManager.h"
#include "PairedActionTrigger.h"
#include "PlayerWeaponIK.h"
#include "QualityManager.h"
#include "RandomDialoguePlayer.h"
#include "RigidbodyTeleporter.h"
#include "RopeController.h"
#include "RotateToLayerTarget.h"
#include "SceneLoader.h"
#include "SimpleRotateToTarget.h"
#include "SkillSystem/AnimatorSkillBridge.h"
#include "SkillSystem/SkillManager.h"
#include "SlowMotionController.h"
#include "SplineRope.h"
#include "SubmissionEscape.h"
#include "TPoseApplier.h"
#include "WeaponIKTargets.h"
#include "WireGenerator.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

struct Bare {
    const char* name;
    std::function<Component&(GameObject&)> add;
    std::vector<const char*> operations;
};

void PrintTo(const Bare& b, std::ostream* os) { *os << b.name; }

template <class T>
Component& add(GameObject& go) {
    return go.addComponent<T>();
}

const std::vector<Bare>& bareComponents() {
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

class BareComponent : public EngineFixture, public ::testing::WithParamInterface<Bare> {};

}  // namespace

TEST_P(BareComponent, RunsWithNothingSetWithoutCrashing) {
    const Bare& b = GetParam();
    auto& go = make("bare");
    Component& c = b.add(go);
    step(3);
    for (const char* op : b.operations) {
        EXPECT_TRUE(c.callOperation(op)) << op;
        step(2);
    }
    // The keys and buttons the components listen to, pressed with nothing behind them.
    for (const char* key : {"G", "V", "E", "F", "Space"}) {
        Input::tapKey(key);
        step();
    }
    c.setEnabled(false);
    step(2);
    c.setEnabled(true);
    go.setActive(false);
    step(2);
    go.setActive(true);
    step(30);
    engine.destroy(go);
    step(2);
}

INSTANTIATE_TEST_SUITE_P(AllComponents, BareComponent, ::testing::ValuesIn(bareComponents()),
                         [](const ::testing::TestParamInfo<Bare>& i) { return std::string(i.param.name); });
