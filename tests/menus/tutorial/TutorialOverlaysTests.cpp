/*
 * Drives the tutorial hints inside the running menu and checks what the player would see. A show
 * or hide request goes to FTUEManager, the hint for that step opens or closes its container, and
 * the input cover stays up while a hint still holds it. Ready has to run first in a test, because
 * it reaches the menu and fills the pointers the helpers use. The later tests complete steps and
 * check the effects on saved progress and open panels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/spine/GlobalCallbacks.h"
#include "menus/tutorial/BlockInputInFtue.h"
#include "menus/tutorial/FtueCompleteStepBehaviour.h"
#include "menus/tutorial/FtuePopupBehaviour.h"
#include "meta/progress/FTUEManager.h"
#include "support/MenuTestSupport.h"

namespace menu_test {
namespace {

using Step = Online::Server::Models::FtueStep;

class TutorialOverlaysTest : public MenuE2E {
protected:
    void Ready() {
        ReachTheMenu();
        Settled();
        GameObject* layer = Find("Tutorial");
        ASSERT_NE(layer, nullptr);
        block = layer->GetComponent<BlockInputInFtue>();
        // Emptied together with the two hide requests below, so that holds left from reaching the
        // menu don't keep the cover up in a test that counts only its own hints.
        block->shownTutorials.clear();
        ftue = FTUEManager::instance();
        for (Step s : {Step::StepCharMenu, Step::StepGearMainMenu}) ftue->RequestHideStep(s);
    }
    // A hint of the test's own for that step, on the tutorial layer.
    FtuePopupBehaviour* Hint(Step step, bool withLabel = true, bool enabled = true) {
        // The object is switched off before the component is added. With enabled false the hint
        // therefore first wakes when the test activates it, with its step, container and label
        // already set.
        GameObject* go = GameObject::Create("TestHint", Find("Tutorial")->transform());
        go->SetActive(enabled);
        auto* hint = go->AddComponent<FtuePopupBehaviour>();
        hint->step = step;
        GameObject* shown = GameObject::Create("Container", go->transform());
        // Starts hidden, so a container found active later was opened by the hint.
        shown->SetActive(false);
        hint->container = shown;
        if (withLabel) hint->description = shown->AddComponent<engine::Label>();
        return hint;
    }
    bool Blocked() const { return block->blocker.Get()->activeSelf(); }
    static bool Shown(FtuePopupBehaviour* hint) { return hint->container.Get()->activeSelf(); }

    BlockInputInFtue* block = nullptr;
    FTUEManager* ftue = nullptr;
};

// Each hint needs a hold of its own: with a single on/off flag the first hide would drop the cover
// while the second hint is still open.
TEST_F(TutorialOverlaysTest, TwoHintsHoldTheCoverUntilBothAreHidden) {
    Ready();
    FtuePopupBehaviour* a = Hint(Step::StepMissionShow);
    FtuePopupBehaviour* b = Hint(Step::StepBattlePassShow);
    ftue->RequestShowStep(Step::StepMissionShow);
    ftue->RequestShowStep(Step::StepBattlePassShow);
    EXPECT_TRUE(Shown(a) && Shown(b));
    EXPECT_TRUE(Blocked());
    ftue->RequestHideStep(Step::StepMissionShow);
    EXPECT_FALSE(Shown(a));
    EXPECT_TRUE(Blocked()) << "the other still holds it";
    ftue->RequestHideStep(Step::StepBattlePassShow);
    EXPECT_FALSE(Blocked());
}

TEST_F(TutorialOverlaysTest, HidingEveryStepReleasesEachHintsOwnHold) {
    Ready();
    FtuePopupBehaviour* a = Hint(Step::StepMissionShow);
    FtuePopupBehaviour* b = Hint(Step::StepBattlePassShow);
    ftue->RequestShowStep(Step::StepMissionShow);
    ftue->RequestShowStep(Step::StepBattlePassShow);
    ASSERT_TRUE(Blocked());
    // StepNone stands for every step here. Each hint must release the hold under its own step, not
    // under the StepNone it receives, or the cover would stay up.
    FTUEManager::HideFtueStepEvent.NotifyAction(Step::StepNone);
    EXPECT_FALSE(Shown(a) || Shown(b));
    EXPECT_FALSE(Blocked());
}

TEST_F(TutorialOverlaysTest, AHintEnabledAfterItsRequestShowsAtOnceWithItsTextFilledAndEscaped) {
    Ready();
    FtuePopupBehaviour* hint = Hint(Step::StepMissionShow, true, false);
    // Arguments are escaped and filled in a single pass: {0} becomes the escaped tag text, while
    // {1} becomes a literal "{0}" that is not expanded again.
    ftue->RequestShowStepWithText(Step::StepMissionShow, "{0} and {1}", {"<b>Ann</b>", "{0}"});
    EXPECT_FALSE(Shown(hint));
    hint->gameObject()->SetActive(true);
    EXPECT_TRUE(Shown(hint));
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(hint->description.Get()->text(), "&lt;b&gt;Ann&lt;/b&gt; and {0}");
    // This call removes what it finds, so it can only come after the hint has had its chance to
    // take the request.
    EXPECT_EQ(ftue->GetStepIfRequestedAndRemove(Step::StepMissionShow), nullptr) << "taken off the board";
}

TEST_F(TutorialOverlaysTest, WithoutALabelOnlyTheContainerShows) {
    Ready();
    FtuePopupBehaviour* hint = Hint(Step::StepMissionShow, false);
    ftue->RequestShowStepWithText(Step::StepMissionShow, "text {0}", {"x"});
    EXPECT_TRUE(Shown(hint));
}

struct CompleteCase {
    std::string name;
    Step tapped;
    // Steps that must be complete after the tap; others are not checked.
    std::vector<Step> completed;
};

class CompleteTest : public TutorialOverlaysTest, public ::testing::WithParamInterface<CompleteCase> {};

TEST_P(CompleteTest, TheTapCompletesItsGroup) {
    Ready();
    auto* target = GameObject::Create("Tap")->AddComponent<FtueCompleteStepBehaviour>();
    target->step = GetParam().tapped;
    // Called directly, so no hit test or place on the tutorial layer is involved.
    target->Complete();
    for (Step s : GetParam().completed) EXPECT_TRUE(ftue->IsStepCompleted(s)) << static_cast<int>(s);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CompleteTest,
    ::testing::Values(CompleteCase{"TournamentSoonCompletesTheFour",
                                   Step::StepTournamentSoon,
                                   {Step::StepTournamentJoin, Step::StepTournamentCannotJoin,
                                    Step::StepTournamentSoon, Step::StepTournamentNothing}},
                      CompleteCase{"AttributesCompletesTheCharacterSteps",
                                   Step::StepCharAttributes,
                                   {Step::StepCharAttributes, Step::StepCharMenu, Step::StepCharSelect}}),
    [](const auto& info) { return info.param.name; });

TEST_F(TutorialOverlaysTest, TheAttributesStepClosesTheCharacterScreenAndAFrameLaterTheMenuHearsOfIt) {
    Ready();
    Menu()->ShowPanel(UIPanel::CharacterMenu_Character);
    Settled();
    ASSERT_TRUE(Menu()->IsOpen(UIPanel::CharacterMenu_Character));
    int closes = 0;
    // The address of closes is the key. The unregister at the end passes a new lambda but the same
    // key, and must run before closes goes out of scope.
    GlobalCallbacks::OnCloseMainMenuPanel.Register(
        EmptyVoidDelegate::Callback::Keyed(&closes, [&] { ++closes; }));
    auto* target = GameObject::Create("Tap")->AddComponent<FtueCompleteStepBehaviour>();
    target->step = Step::StepCharAttributes;
    target->Complete();
    // Complete only schedules the notice: the count is still 0 here and becomes 1 after one Run.
    EXPECT_EQ(closes, 0);
    Run();
    EXPECT_EQ(closes, 1);
    Settled();
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::CharacterMenu_Character));
    GlobalCallbacks::OnCloseMainMenuPanel.Unregister(
        EmptyVoidDelegate::Callback::Keyed(&closes, [&] { ++closes; }));
}

TEST_F(TutorialOverlaysTest, TheOptionsScreenLeadsToTheChangeNameStep) {
    Ready();
    ftue->RequestHideStep(Step::StepChangeName);
    auto& steps = CachedGame().ftueProfile.completedSteps;
    // Removed from the live cached profile, so the step counts as open again and the options
    // screen can ask for it.
    std::erase(steps, Step::StepChangeName);
    Menu()->ShowPanel(UIPanel::OptionsMenu);
    Settled();
    GameObject* hint = Find("Tutorial/ChangeNameHint/Container");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_TRUE(Blocked());
    Tap(Find("Tutorial/ChangeNameHint/Container/Target"));
    Settled();
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::ChangeNamePopup));
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(ftue->IsStepCompleted(Step::StepChangeName));
}

}  // namespace
}  // namespace menu_test
