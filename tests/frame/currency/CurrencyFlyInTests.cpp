/*
 * Checks the icons that fly from a claimed reward to a currency counter: how many there are, when
 * each moves, and what is left afterwards. An animation needs both a source and a destination for
 * its currency, which Ready supplies; the manager then puts one container per animation under the
 * area and lists it in activeAnimations. The tests watch both places, because a finished, stopped
 * or replaced animation has to disappear from each of them. Random offsets come from a shared
 * source that the fixture seeds and gives back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "frame/rewards/RewardsTestSupport.h"
#include "frame/ui/currency/CurrencyAnimationIcons.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"

namespace rewardstest {
namespace {

using engine::GameObject;
using engine::Vector3;
using Models::CurrencyValue;

const Vector3 kSource{200.0f, 300.0f, 0.0f};
const Vector3 kGoldCounter{900.0f, 1700.0f, 0.0f};
const Vector3 kGemCounter{700.0f, 1700.0f, 0.0f};

class FlyInTest : public RewardsWorld {
protected:
    FlyInTest() {
        // A fixed seed makes the icon offsets the same in every run. The source is shared beyond
        // this fixture, so the destructor resets it.
        engine::Random::SetShared(std::make_shared<engine::RandomSource>(1234));
        for (const char* name : {"rt.icon.gold", "rt.icon.gems"})
            engine::Templates::Register(name, [](GameObject& r) { r.AddComponent<engine::Image>(); });
        BuildScope scope;
        GameObject* go = Element("CurrencyAnimations", canvas->transform());
        manager = go->AddComponent<CurrencyAnimationsManager>();
        auto* icons = go->AddComponent<CurrencyAnimationIcons>();
        // Gold is listed twice on purpose: the second entry carries the gems icon, so a lookup
        // that let later entries win would show up in the icon names.
        icons->iconPrefabs = {{"Currency_Gold", "rt.icon.gold"},
                              {"Currency_Gems", "rt.icon.gems"},
                              {"Currency_Gold", "rt.icon.gems"}};
        manager->icons = icons;
        area = engine::RectTransform::Ensure(Element("Area", canvas->transform()));
        // Anchors from 0 to 1 with no offsets stretch the area over the whole canvas.
        area->SetRect({0, 0}, {1, 1}, {0, 0}, {0, 0});
        manager->animationContainer = area;
    }
    ~FlyInTest() override { engine::Random::SetShared(nullptr); }

    void Ready() {
        manager->SetAnimationSource(kSource);
        manager->SetAnimationDestination("Currency_Gold", kGoldCounter);
        manager->SetAnimationDestination("Currency_Gems", kGemCounter);
    }

    // A container marked for destruction can still be among the area's children, so both this
    // search and LiveContainers skip such objects.
    GameObject* Container(const std::string& id) const {
        for (engine::Transform* child : area->children())
            if (child->gameObject()->name() == "anim_" + id && !child->gameObject()->IsDestroying())
                return child->gameObject();
        return nullptr;
    }
    int LiveContainers() const {
        int count = 0;
        for (engine::Transform* child : area->children())
            if (!child->gameObject()->IsDestroying()) ++count;
        return count;
    }
    static Vector3 World(engine::Transform* t) {
        // Brings the rect's layout up to date before the position is read, so that the tests do
        // not compare a stale value.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) rect->ForceUpdateRectTransforms();
        return t->position();
    }

    CurrencyAnimationsManager* manager = nullptr;
    engine::RectTransform* area = nullptr;
};

struct CountCase {
    int value;
    int icons;  // 0: no animation at all
};

class IconCounts : public FlyInTest, public ::testing::WithParamInterface<CountCase> {};

// The count is the value clamped to the range 0 to 20: 250 gives 20 icons and -4 gives none. With
// no icons there must be no empty container and no list entry either, since nothing would ever
// finish it.
TEST_P(IconCounts, OneIconPerUnitUpToTwenty) {
    Ready();
    const CurrencyValue value{"Currency_Gold", GetParam().value};
    EXPECT_EQ(CurrencyAnimationsManager::GetParticleCount(value), GetParam().icons);
    manager->AnimateCurrency(value);
    GameObject* container = Container("Currency_Gold");
    if (GetParam().icons == 0) {
        EXPECT_EQ(container, nullptr);
        EXPECT_TRUE(manager->activeAnimations.empty());
        return;
    }
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->transform()->childCount(), GetParam().icons);
    EXPECT_EQ(manager->activeAnimations.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Values, IconCounts,
                         ::testing::Values(CountCase{7, 7}, CountCase{250, 20}, CountCase{20, 20},
                                           CountCase{21, 20}, CountCase{1, 1}, CountCase{0, 0},
                                           CountCase{-4, 0}));

// Takes away one requirement at a time: first the source, then the destination for the requested
// currency, then the source again by setting it to nullopt. The gold destination is still
// registered in the last step, so the missing source alone has to stop the flight.
TEST_F(FlyInTest, NothingFliesWithoutASourceOrADestination) {
    manager->SetAnimationDestination("Currency_Gold", kGoldCounter);
    manager->AnimateCurrency({"Currency_Gold", 5});
    EXPECT_EQ(LiveContainers(), 0);

    manager->SetAnimationSource(kSource);
    manager->AnimateCurrency({"Currency_Gems", 5});  // no counter registered for gems
    EXPECT_EQ(LiveContainers(), 0);

    manager->SetAnimationSource(std::nullopt);
    manager->AnimateCurrency({"Currency_Gold", 5});
    EXPECT_EQ(LiveContainers(), 0);
    EXPECT_TRUE(manager->activeAnimations.empty());
}

TEST_F(FlyInTest, IconsPopAroundTheSourceFlyToTheCounterAndTheLastIsOffAt2_225Seconds) {
    Ready();
    manager->AnimateCurrency({"Currency_Gold", 250});
    GameObject* container = Container("Currency_Gold");
    ASSERT_NE(container, nullptr);
    // The container sits on the counter itself, so the icons start at an offset from it and fly
    // towards its origin.
    EXPECT_NEAR(World(container->transform()).x, kGoldCounter.x, 0.01f);
    EXPECT_NEAR(World(container->transform()).y, kGoldCounter.y, 0.01f);

    // Held as Ref rather than as raw pointers because the icons are destroyed before the test
    // ends, and a Ref then tests false.
    std::vector<engine::Ref<GameObject>> icons;
    for (engine::Transform* child : container->transform()->children())
        icons.emplace_back(child->gameObject());
    ASSERT_EQ(icons.size(), 20u);
    for (const auto& icon : icons) {
        // Hidden at first, within 50 units of the source on each axis.
        EXPECT_EQ(icon->transform()->localScale(), Vector3(0.0f, 0.0f, 0.0f));
        const Vector3 at = World(icon->transform());
        EXPECT_LE(std::fabs(at.x - kSource.x), 50.0f);
        EXPECT_LE(std::fabs(at.y - kSource.y), 50.0f);
    }
    // The offsets are drawn, not all the same.
    EXPECT_NE(World(icons[0]->transform()).x, World(icons[1]->transform()).x);

    // 0.15 s: the first icon has grown to full size (flat), the fourth (from 0.225 s) has not started yet.
    harness.StepSeconds(0.15);
    // Icon i starts at 0.075 x i seconds and runs for 0.8 s. The fourth therefore waits until
    // 0.225 s, and the twentieth starts at 1.425 s and ends at 2.225 s.
    EXPECT_EQ(icons[0]->transform()->localScale(), Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(icons[3]->transform()->localScale(), Vector3(0.0f, 0.0f, 0.0f));
    // 0.85 s: the first icon has landed on the counter and is switched off (at 0.8 s); the second (off at
    // 0.875 s) is not.
    harness.StepSeconds(0.7);
    EXPECT_FALSE(icons[0]->activeSelf());
    EXPECT_TRUE(icons[1]->activeSelf());
    // 2.2 s: the last icon (from 0.075 x 19) is shrinking on the last bit of its way to the counter; it
    // goes off at 2.225 s.
    harness.StepSeconds(1.35);
    EXPECT_TRUE(icons[19]->activeSelf());
    EXPECT_LT(icons[19]->transform()->localScale().x, 1.0f);
    EXPECT_NEAR(World(icons[19]->transform()).x, kGoldCounter.x, 5.0f);
    EXPECT_NEAR(World(icons[19]->transform()).y, kGoldCounter.y, 5.0f);
    // 2.25 s: switched off, and with it the sequence is over and the container gone.
    harness.StepSeconds(0.05);
    EXPECT_FALSE(icons[19] && icons[19]->activeSelf());
    EXPECT_FALSE(icons[19]);
    EXPECT_EQ(LiveContainers(), 0);
    EXPECT_TRUE(manager->activeAnimations.empty());
}

TEST_F(FlyInTest, SeveralCurrenciesFlyAtOnceAndUnlistedOnesUseTheDefaultIcon) {
    Ready();
    // This id gets a destination, without which it would not fly, but it has no entry in
    // iconPrefabs; it is expected to show the gold icon.
    manager->SetAnimationDestination("Shard_Kim", kGemCounter);
    manager->AnimateCurrencies({{"Currency_Gold", 3}, {"Currency_Gems", 2}, {"Shard_Kim", 1}});
    EXPECT_EQ(LiveContainers(), 3);
    EXPECT_EQ(manager->activeAnimations.size(), 3u);
    // The first entry of a listed id wins.
    EXPECT_EQ(Container("Currency_Gold")->transform()->GetChild(0)->gameObject()->name(), "rt.icon.gold");
    EXPECT_EQ(Container("Currency_Gems")->transform()->GetChild(0)->gameObject()->name(), "rt.icon.gems");
    EXPECT_EQ(Container("Shard_Kim")->transform()->GetChild(0)->gameObject()->name(), "rt.icon.gold");
    // The source stays set for the next claim.
    manager->AnimateCurrency({"Currency_Gold", 1});
    // A second gold flight is added beside the first, so the list counts animations and not
    // currencies.
    EXPECT_EQ(manager->activeAnimations.size(), 4u);
}

TEST_F(FlyInTest, StoppingRemovesEveryRunningAnimation) {
    Ready();
    manager->AnimateCurrencies({{"Currency_Gold", 20}, {"Currency_Gems", 20}});
    // At 0.5 s the first seven icons of each currency have started and the others are still
    // waiting, so stopping has to remove both running and pending tweens.
    harness.StepSeconds(0.5);
    manager->StopAnimations();
    EXPECT_TRUE(manager->activeAnimations.empty());
    // The list is empty straight away, but the containers are checked one frame later, when their
    // destruction has been carried out.
    harness.Step();
    EXPECT_EQ(LiveContainers(), 0);
    EXPECT_EQ(engine::Tweens::PlayingCount(), 0);
}

TEST_F(FlyInTest, ANewManagerTakesOverAndTheOldOnesAnimationsStop) {
    Ready();
    manager->AnimateCurrency({"Currency_Gold", 10});
    // The old manager is destroyed in the coming frame, which leaves the fixture's raw pointer
    // dangling. The Ref is what can still be asked afterwards.
    engine::Ref<CurrencyAnimationsManager> old = manager;
    {
        BuildScope scope;
        Element("NewAnimations", canvas->transform())->AddComponent<CurrencyAnimationsManager>();
    }
    harness.Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(LiveContainers(), 0);
    EXPECT_EQ(engine::Tweens::PlayingCount(), 0);
}

TEST_F(FlyInTest, PointsThatCannotBeMappedBecomeTheOrigin) {
    // A scale of zero cannot be inverted, so no world point has a local position in the area. The
    // source still counts as set, with the value (0, 0), and is not left empty.
    area->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    manager->SetAnimationSource(kSource);
    manager->SetAnimationDestination("Currency_Gold", kGoldCounter);
    ASSERT_TRUE(manager->animationSource.has_value());
    EXPECT_EQ(*manager->animationSource, engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(manager->animationDestinations.at("Currency_Gold"), engine::Vector2(0.0f, 0.0f));
}

}  // namespace
}  // namespace rewardstest
