/*
 * Plays through a trigger volume that starts a paired animation between an enemy and whichever
 * tagged player stands inside. The fixture wires the volume, enemy and snap point together and
 * records the enter, exit and execute hooks as strings in one list, so their order is checked
 * along with their number. Tests move a player by setting its position and stepping, since entry
 * and leave are noticed during a step, then press the button or rely on the automatic mode. One
 * action disarms the trigger until it is reset.
 */
#include "ExtraScript/PairedActionTrigger.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// Both paired states on layer 1, so a fade that lands on layer 0 is caught.
std::shared_ptr<AnimatorController> pairedController() {
    auto c = std::make_shared<AnimatorController>();
    // Layer 1 gets its own idle state as well, so the fades there have a state to start from.
    c->addState("Idle", 1, true, 0).addState("Idle", 1, true, 1);
    c->addState("Submission", 2, false, 1).addState("Grabbed", 2, false, 1);
    return c;
}
// The volume spans -1 to 1 on each axis, so at x = 10 a 0.3 sphere is well clear of it.
const Vector3 kOutside{10, 0, 0};
}  // namespace

class PairedActionTriggerTest : public EngineFixture {
protected:
    // These references are set up in declaration order, so each object must stay above the
    // component that is added to it.
    GameObject& volume = make("Volume");
    PairedActionTrigger& trigger = volume.addComponent<PairedActionTrigger>();
    GameObject& enemy = make("Enemy");
    Animator& enemyAnimator = enemy.addComponent<Animator>();
    GameObject& snap = make("Snap");
    std::vector<std::string> events;

    PairedActionTriggerTest() {
        auto& box = volume.addComponent<BoxCollider>();
        box.size = {2, 2, 2};
        box.setTrigger(true);
        enemyAnimator.controller = pairedController();
        // The snap pose differs from every position the players are moved to and is turned by 90
        // degrees, so a match in both position and rotation can come only from the snap.
        snap.transform().setPosition({0.5f, 0, 0.25f});
        snap.transform().setRotation(Quaternion::euler(0, 90, 0));
        trigger.enemyAnimator = &enemyAnimator;
        trigger.snapPoint = &snap.transform();
        trigger.enemyLayer = 1;
        trigger.playerLayer = 1;
        trigger.OnPlayerEnter.addListener([this](GameObject& g) { events.push_back("enter " + g.name()); });
        trigger.OnPlayerExit.addListener([this](GameObject& g) { events.push_back("exit " + g.name()); });
        trigger.OnExecute.addListener([this](GameObject& g) { events.push_back("execute " + g.name()); });
    }

    GameObject& addPlayer(const std::string& name, bool withAnimator = true) {
        GameObject& p = make(name);
        p.setTag("Player");
        // Players begin outside, so the first move into the volume is a true entry.
        p.transform().setPosition(kOutside);
        p.addComponent<SphereCollider>().radius = 0.3f;
        if (withAnimator) p.addComponent<Animator>().controller = pairedController();
        return p;
    }
    void moveTo(GameObject& go, Vector3 p) {
        go.transform().setPosition(p);
        step();
    }
    void pressE() {
        // The tap is made before the step so that the frame run by that step sees it.
        Input::tapKey("E");
        step();
    }
};

TEST_F(PairedActionTriggerTest, TheButtonSnapsThePlayerAndCrossFadesBothAnimatorsOnce) {
    GameObject& player = addPlayer("Hero");
    step();
    moveTo(player, {0.2f, 0, 0});
    EXPECT_TRUE(trigger.HasPlayer());
    step(3);
    EXPECT_TRUE(trigger.canExecute) << "nothing without the button";
    pressE();
    EXPECT_FALSE(trigger.canExecute);
    EXPECT_TRUE(player.transform().position() == snap.transform().position());
    EXPECT_TRUE(player.transform().rotation() == snap.transform().rotation());
    // The snap reached the physics world in the same frame, before any later physics step.
    std::vector<Collider*> atSnap = Physics::overlapSphere(snap.transform().position(), 0.05f);
    EXPECT_NE(std::find(atSnap.begin(), atSnap.end(), player.getComponent<Collider>()), atSnap.end());
    Animator& playerAnimator = *player.getComponent<Animator>();
    EXPECT_EQ(enemyAnimator.nextStateName(1), "Submission");
    EXPECT_EQ(playerAnimator.nextStateName(1), "Grabbed");
    step(5);  // 0.1 s of the 0.15 s fade
    EXPECT_TRUE(playerAnimator.isInTransition(1));
    // These five bring the total to 0.2 s, past the end of the fade, so both animators have
    // settled in their paired states.
    step(5);
    EXPECT_EQ(playerAnimator.currentStateName(1), "Grabbed");
    EXPECT_EQ(enemyAnimator.currentStateName(1), "Submission");
    EXPECT_EQ(events, (std::vector<std::string>{"enter Hero", "execute Hero"}));
    pressE();
    EXPECT_EQ(events.size(), 2u) << "disarmed after one action";
}

TEST_F(PairedActionTriggerTest, AutoActionRunsOnceAfterEntryAndAgainOnlyAfterResetAndANewEntry) {
    trigger.autoAction = true;
    GameObject& player = addPlayer("Hero");
    step();
    moveTo(player, {0, 0, 0});
    // The move's own step raises the entry; by the end of this one the action has run without a
    // button.
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"enter Hero", "execute Hero"}));
    // The action left the player at the snap point, still inside the volume. Moving within it is
    // no new entry, and the trigger is disarmed, so nothing is added.
    moveTo(player, {0.1f, 0, 0});
    step(5);
    // The reset arms the trigger and drops the remembered player together. If the player were
    // kept, automatic mode would fire again at once on someone who never left.
    trigger.callOperation("ResetTrigger");
    EXPECT_TRUE(trigger.canExecute);
    EXPECT_FALSE(trigger.HasPlayer()) << "forgotten although still inside";
    step(5);
    EXPECT_EQ(events.size(), 2u) << "no exit hook and no action until a new entry";
    moveTo(player, kOutside);
    EXPECT_EQ(events.size(), 2u) << "the forgotten player's leave is ignored";
    moveTo(player, {0, 0, 0});
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"enter Hero", "execute Hero", "enter Hero", "execute Hero"}));
}

TEST_F(PairedActionTriggerTest, TheLastTaggedEntrantTakesOverAndTheEarlierLeaveIsIgnored) {
    GameObject& first = addPlayer("First");
    GameObject& second = addPlayer("Second");
    step();
    moveTo(first, {-0.5f, 0, 0});
    moveTo(second, {0.5f, 0, 0});
    // The trigger remembers one player, now Second. First leaving neither clears that memory nor
    // raises an exit event.
    moveTo(first, kOutside);
    EXPECT_TRUE(trigger.HasPlayer());
    pressE();
    EXPECT_TRUE(second.transform().position() == snap.transform().position());
    EXPECT_EQ(events, (std::vector<std::string>{"enter First", "enter Second", "execute Second"}));
}

TEST_F(PairedActionTriggerTest, PlayersComeAndGoWhileDisarmedAndTheLeaveNeedsNoTag) {
    // Disarming holds back the action alone: the entry and exit are still recorded below, while
    // the button press between them adds no execute.
    trigger.canExecute = false;
    GameObject& player = addPlayer("Hero");
    GameObject& crate = make("Crate");
    crate.addComponent<SphereCollider>().radius = 0.3f;
    step();
    moveTo(crate, {0, 0, 0});
    moveTo(player, {0, 0.5f, 0});
    pressE();
    moveTo(crate, kOutside);
    EXPECT_TRUE(trigger.HasPlayer()) << "an untagged other object leaving changes nothing";
    // The tag matters on entry. A leave is matched against the remembered object, so a player that
    // lost its tag inside is still let go.
    player.setTag("Untagged");
    moveTo(player, kOutside);
    EXPECT_FALSE(trigger.HasPlayer());
    EXPECT_EQ(events, (std::vector<std::string>{"enter Hero", "exit Hero"}));
}

TEST_F(PairedActionTriggerTest, MissingSetupWarnsOnceAndLeavesTheTriggerArmed) {
    // The animator sits on a child only: the player object itself has none.
    GameObject& player = addPlayer("Hero", false);
    GameObject& child = make("Model", &player.transform());
    Animator& childAnimator = child.addComponent<Animator>();
    trigger.snapPoint = nullptr;
    step();
    moveTo(player, {0, 0, 0});
    pressE();
    step();
    // The second press meets the same gaps but adds no lines: each missing reference is reported
    // once, not once per press.
    pressE();
    EXPECT_TRUE(trigger.canExecute);
    // Neither the child's animator nor the enemy's has started anything, so a failed setup leaves
    // no half of the pair playing.
    EXPECT_TRUE(childAnimator.currentStateName().empty());
    EXPECT_EQ(enemyAnimator.nextStateName(1), "");
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{
                                  "PairedActionTrigger: 'snapPoint' is not set; the action does not start.",
                                  "PairedActionTrigger: 'the Animator on the player object' is not set; the action "
                                  "does not start.",
                              }));
    EXPECT_EQ(events, std::vector<std::string>{"enter Hero"});
}
