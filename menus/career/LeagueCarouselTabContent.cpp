/*
 * Fills the two tabs of a league card, one with previews of its arenas and one with its prizes,
 * and switches between them. LoadTabs can run again whenever the card reloads, so it first clears
 * what the last run made. It wires the tab buttons but does not choose the visible tab, which is
 * left to ShowTab.
 */
#include "menus/career/LeagueCarouselTabContent.h"

#include "engine/core/Templates.h"
#include "engine/text/CompositeFormat.h"
#include "online/IOnlineSession.h"
#include "online/models/BagRecords.h"

namespace {

void SetShown(engine::GameObject* go, bool shown) {
    if (go != nullptr) go->SetActive(shown);
}

template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
    if (T* c = component.Get()) c->gameObject()->SetActive(shown);
}

}  // namespace

// Destroys the previews before dropping the references. Without this, reloading a league of three
// arenas would leave six previews under the parent.
void LeagueCarouselTabContent::Cleanup() {
    for (const engine::Ref<ArenaPreviewElement>& preview : activeArenaPreviewsList)
        if (ArenaPreviewElement* p = preview.Get()) engine::Destroy(p->gameObject());
    activeArenaPreviewsList.clear();
}

void LeagueCarouselTabContent::LoadTabs(const LeagueSave& leagueSave, const NewLeaguesDefinition& leagueDef) {
    Cleanup();
    for (const std::string& arenaId : leagueDef.arenaIdsList) {
        engine::GameObject* go = engine::Templates::Instantiate(prefabReference, arenasContentParent.Get());
        ArenaPreviewElement* preview = go ? go->GetComponent<ArenaPreviewElement>() : nullptr;
        // An arena whose preview cannot be created is left out and the others still load.
        if (preview == nullptr) continue;
        activeArenaPreviewsList.emplace_back(preview);
        preview->Load(arenaId);
    }

    // A claimed reward is replaced by the after-claim element, and its bundle is not looked up at
    // all.
    if (leagueSave.completionRewardClaimed) {
        SetShown(endLeagueReward, false);
        SetShown(afterClaimedElement.Get(), true);
    } else {
        SetShown(afterClaimedElement.Get(), false);
        const IOnlineSession* session = IOnlineSession::Instance();
        const auto bundles = session ? session->BundlesConfig() : nullptr;
        // Points into the bundles config, so it is used only while bundles is in scope. It stays
        // null without a session or a config, or for an unknown reward id, and the reward is then
        // hidden.
        const Online::Server::Models::BundleModel* bundle = nullptr;
        if (bundles) {
            auto found = bundles->bundleModelsDict.find(leagueDef.completionRewardId);
            if (found != bundles->bundleModelsDict.end()) bundle = &found->second;
        }
        if (bundle != nullptr) {
            SetShown(endLeagueReward, true);
            if (RankingRewardDetailsUI* reward = endLeagueReward.Get())
                reward->LoadBundle(bundle, RankingRewardDetailsUI::DisplayMode::ExplicitItems);
            const bool reached = leagueSave.leaguePoints >= leagueDef.maxPoints;
            SetShown(standardEndRewardBackground.Get(), !reached);
            SetShown(availableToClaimEndRewardBackground.Get(), reached);
        } else {
            SetShown(endLeagueReward, false);
        }
    }
    if (engine::Label* gold = goldWinValueTextRef.Get())
        gold->SetText(engine::Format("{0}<sprite index=1>", leagueDef.goldWin));

    // The listeners hold this reference and not a bare this, so a click after the tabs are gone
    // does nothing.
    engine::Ref<LeagueCarouselTabContent> self(this);
    if (engine::Button* prizes = showRewardsButtonRef.Get()) {
        // Old listeners go first, since each reload adds one: after three loads, a single tap
        // would otherwise call ShowPrizes three times.
        prizes->onClick.RemoveAllListeners();
        prizes->onClick.AddListener([self] {
            if (LeagueCarouselTabContent* tabs = self.Get()) tabs->ShowPrizes();
        });
    }
    if (engine::Button* arenas = showArenaButtonRef.Get()) {
        arenas->onClick.RemoveAllListeners();
        arenas->onClick.AddListener([self] {
            if (LeagueCarouselTabContent* tabs = self.Get()) tabs->ShowArenas();
        });
    }
}

// Any value other than Arenas shows the prizes. The button shown is the one leading to the other
// tab, while the active element marks the current one.
void LeagueCarouselTabContent::ShowTab(TabType tabType) {
    const bool arenas = tabType == TabType::Arenas;
    if (engine::Transform* body = arenasContentParent.Get()) body->gameObject()->SetActive(arenas);
    if (engine::Transform* body = prizesContentParent.Get()) body->gameObject()->SetActive(!arenas);
    SetShown(showRewardsButtonRef, arenas);
    SetShown(showArenaButtonRef, !arenas);
    SetShown(showRewardActiveElement.Get(), !arenas);
    SetShown(showArenaActiveElement.Get(), arenas);
}
