/*
 * Runs the league carousel from opening to closing. Init starts DeferredInit, which waits for the
 * card templates and for the container to be active, then builds the cards, lays out the strip,
 * subscribes to drags and centres the chosen card. From then on Update scales the cards from the
 * scroll position, and the end of a drag starts a routine that snaps to the nearest card.
 * Scrolling, scaling and snapping all rely on ItemPosition, so they agree on where a card sits.
 * Closing the panel stops the snap and destroys the cards.
 */
#include "menus/career/LeaguesMenuCarousel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/text/CompositeFormat.h"
#include "engine/ui/LayoutRebuilder.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/PopupFactory.h"
#include "match/presentation/CharacterSelectionController.h"
#include "menus/common/AssetsPreLoaderManager.h"
#include "meta/progress/FTUEManager.h"
#include "online/IOnlineSession.h"
#include "online/models/ArenaRecords.h"

using Online::Server::Models::FtueStep;
using Online::Server::Models::LeagueSave;
using Online::Server::Models::NewLeaguesDefinition;

float LeaguesMenuCarousel::ItemPosition(int index, int count) {
    if (count <= 1) return 0.0f;
    // Cards are evenly spaced, so the scroll range from 0 to 1 divides into count - 1 equal steps:
    // five cards sit at 0, 0.25, 0.5, 0.75 and 1. The early return for a single card also avoids
    // dividing by zero.
    return static_cast<float>(index) / static_cast<float>(count - 1);
}

float LeaguesMenuCarousel::ScaleForDistance(float distance) {
    float d = std::fabs(distance);
    // Tiny offsets count as none, so a card that is centred but for rounding gets the full scale
    // of 1.
    if (d < 0.001f) d = 0.0f;
    // The scale falls from 1 to 0.6 and stays there from a distance of 1 on. With five cards a
    // direct neighbour is 0.25 away and gets 1 - 0.4 * 0.25 = 0.9.
    return 1.0f - 0.4f * std::min(1.0f, d);
}

int LeaguesMenuCarousel::SnapTarget(float position, int count) {
    float best = 1.0f;
    int target = 0;
    for (int i = 0; i < count; ++i) {
        const float d = std::fabs(position - ItemPosition(i, count));
        // The strict comparison is what lets the earlier card win a tie. With three cards at 0,
        // 0.5 and 1, position 0.6 picks card 1, while 0.25 is equally far from cards 0 and 1 and
        // picks card 0.
        if (d < best) {
            best = d;
            target = i;
        }
    }
    return target;
}

void LeaguesMenuCarousel::Init(UIPanelOptionsPtr options) {
    // A second call while the first is still waiting is ignored along with its options; otherwise
    // two routines would build into the same list.
    if (deferredInitRunning.IsRunning()) return;
    deferredInitRunning = StartRoutine(DeferredInit(std::move(options)));
}

void LeaguesMenuCarousel::MockInit() {
    Init(nullptr);
    if (engine::GameObject* root = container.Get(); root && !root->activeSelf()) root->SetActive(true);
}

void LeaguesMenuCarousel::InAnimationFinished() {
    // The character is hidden only once the panel has finished coming in, and OutAnimationFinished
    // brings it back.
    if (CharacterSelectionController* characters = CharacterSelectionController::instance())
        characters->ShowCharacter(false);
}

void LeaguesMenuCarousel::OutAnimationFinished() {
    if (CharacterSelectionController* characters = CharacterSelectionController::instance())
        characters->ShowCharacter(true);
}

void LeaguesMenuCarousel::OnPanelClosed() {
    DestroyItems();
}

void LeaguesMenuCarousel::OnCloseButtonClick() {
    BaseUIPanel::OnCloseButtonClick();
    // OnPanelClosed destroys the cards too. Whichever runs second finds an empty list and does
    // nothing.
    DestroyItems();
}

void LeaguesMenuCarousel::OnDestroy() {
    // Uses the remembered handler, so it also works when no subscription was ever made.
    UnsubscribeDrag();
    BaseUIPanel::OnDestroy();
}

void LeaguesMenuCarousel::DestroyItems() {
    // The snap routine reads the card list for its target, so it is stopped before the list goes.
    if (endDragRoutine.IsRunning()) StopRoutine(endDragRoutine);
    for (const engine::Ref<LeagueCarouselItem>& item : instantiatedCarouselItems)
        if (LeagueCarouselItem* card = item.Get()) engine::Destroy(card->gameObject());
    instantiatedCarouselItems.clear();
}

engine::Routine LeaguesMenuCarousel::DeferredInit(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(std::move(options));
    if (engine::GameObject* group = maxCareerPointsParentObject.Get()) group->SetActive(false);
    // Clears cards left from an earlier opening, so that BuildItems starts with an empty list and
    // its indices match the strip.
    DestroyItems();
    const IOnlineSession* session = IOnlineSession::Instance();
    // The configuration and profile are held as shared pointers, so they stay alive across the
    // waits below.
    gameConfig = session ? session->GameConfig() : nullptr;
    userProfile = session ? session->UserProfile() : nullptr;

    AssetsPreLoaderManager* preloader = AssetsPreLoaderManager::instance();
    if (preloader == nullptr || !preloader->AssetsLoaded()) {
        ServerCallSpinner spinner(true);
        // A load that failed earlier gets one more try with this opening.
        if (preloader != nullptr) preloader->RetryLoad();
        const engine::WaitUntil settled{[] {
            const AssetsPreLoaderManager* p = AssetsPreLoaderManager::instance();
            // The wait also ends when the load fails or the manager disappears, so it cannot hang
            // on either; the check after it tells these cases from success.
            return p == nullptr || p->AssetsLoaded() || p->LoadFailed();
        }};
        co_await settled;
        spinner.Hide();
        // Fetched again because the manager may have gone while this routine was suspended.
        preloader = AssetsPreLoaderManager::instance();
        if (preloader == nullptr || !preloader->AssetsLoaded()) {
            if (PopupFactory* popups = PopupFactory::instance())
                popups->ShowSimpleErrorPopup(LocalizationManager::Text("STRING_LEAGUES_NOT_LOADED"), nullptr);
            // The handle is cleared before closing so that the next opening is not turned away by
            // Init.
            deferredInitRunning = {};
            BaseUIPanel::OnCloseButtonClick();
            co_return;
        }
    }
    const engine::WaitUntil shown{[this] {
        const engine::GameObject* root = container.Get();
        // A container that no longer exists ends the wait as well.
        return root == nullptr || root->activeInHierarchy();
    }};
    co_await shown;

    BuildItems();
    if (engine::HorizontalLayoutGroup* layout = layoutGroup.Get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
            engine::RectTransform::Ensure(layout->gameObject()));
    // Centring comes after the forced layout and the end of the frame, because a normalised
    // position only means something once the strip has its final width.
    co_await engine::EndOfFrame{};

    SubscribeDrag();
    scaleLoopRunning_ = true;
    // An empty strip leaves the index at -1 and is not centred.
    if (mostAdvancedElement >= 0) CenterOn(mostAdvancedElement);
    if (engine::Label* points = maxCareerPointsTextRef.Get()) {
        // A missing profile shows as 0 points.
        const std::int64_t careerPoints =
            userProfile && userProfile->gameProfile ? userProfile->gameProfile->arenaProfile.careerPoints : 0;
        points->SetText(engine::Format("{0} <sprite index=2>", careerPoints));
    }
    if (engine::GameObject* group = maxCareerPointsParentObject.Get()) group->SetActive(true);
    deferredInitRunning = {};
}

void LeaguesMenuCarousel::BuildItems() {
    mostAdvancedElement = -1;
    const AssetsPreLoaderManager* preloader = AssetsPreLoaderManager::instance();
    if (!gameConfig || !gameConfig->arenasConfig || !userProfile || !userProfile->gameProfile ||
        preloader == nullptr)
        return;
    std::vector<const NewLeaguesDefinition*> sorted;
    // Pointers into the configuration's dictionary avoid copying the definitions; gameConfig keeps
    // them valid.
    for (const auto& [id, definition] : gameConfig->arenasConfig->newLeaguesDefinitionsDict)
        sorted.push_back(&definition);
    std::sort(sorted.begin(), sorted.end(), [](const NewLeaguesDefinition* a, const NewLeaguesDefinition* b) {
        return a->order < b->order;
    });

    const auto& templates = preloader->LeagueLoadedItems();
    const auto& saves = userProfile->gameProfile->leagueProfile.leagueProgressDict;
    engine::Transform* parent = layoutGroup ? layoutGroup->transform() : transform();
    for (const NewLeaguesDefinition* definition : sorted) {
        auto found = templates.find(definition->leagueId);
        // A league without a loaded template is left out, so the strip can be shorter than the
        // configuration and a card's index need not match its league's place in it.
        if (found == templates.end()) continue;
        // A league the player has not played yet has no save on the server: it shows as fresh instead of
        // going missing, or a new player would find no league to enter.
        auto save = saves.find(definition->leagueId);
        // This save lives only for one pass of the loop, as does the reference that may point to
        // it.
        LeagueSave fresh;
        fresh.leagueId = definition->leagueId;
        const LeagueSave& progress = save == saves.end() ? fresh : save->second;
        engine::GameObject* go = found->second.Instantiate(parent);
        LeagueCarouselItem* item = go ? go->GetComponent<LeagueCarouselItem>() : nullptr;
        if (item == nullptr) {
            // A template without the card component would otherwise leave a stray object in the
            // layout.
            if (go != nullptr) engine::Destroy(go);
            continue;
        }
        item->LoadData(userProfile->gameProfile->arenaProfile, progress, *definition);
        instantiatedCarouselItems.emplace_back(item);
    }

    // A claimable card ends the walk; otherwise the last unlocked card wins.
    for (std::size_t i = 0; i < instantiatedCarouselItems.size(); ++i) {
        // With cards unlocked, unlocked, locked, the walk ends on index 1. If card 0 has a reward
        // to claim, it stops there at 0.
        const LeagueCarouselItem* item = instantiatedCarouselItems[i].Get();
        if (item->ShouldClaimReward()) {
            mostAdvancedElement = static_cast<int>(i);
            break;
        }
        if (!item->IsLocked()) mostAdvancedElement = static_cast<int>(i);
    }
    // None chosen: the last card (counting the definitions could point past the strip when leagues were
    // left out).
    if (mostAdvancedElement < 0) mostAdvancedElement = static_cast<int>(instantiatedCarouselItems.size()) - 1;

    if (engine::HorizontalLayoutGroup* layout = layoutGroup.Get()) {
        const engine::RectTransform* canvas = canvasRT.Get();
        const int width = canvas ? static_cast<int>(canvas->rect().width) : 0;
        const int item = static_cast<int>(itemWidth);
        // The side padding lets the first and last card reach the centre. On a canvas 1920 wide
        // with cards of 800, half is 560; spacing is then 560 - 100 = 460, so 100 units of each
        // neighbour show at the edges.
        const float half = static_cast<float>(width - item) * 0.5f;
        engine::RectOffset padding = layout->padding();
        padding.left = static_cast<int>(half);
        padding.right = static_cast<int>(half);
        layout->SetPadding(padding);
        layout->SetSpacing(half - showAnotherItemDeltaX);
        engine::LayoutRebuilder::MarkLayoutForRebuild(engine::RectTransform::Ensure(layout->gameObject()));
    }

    if (FTUEManager* ftue = FTUEManager::instance(); ftue && !ftue->IsStepCompleted(FtueStep::StepLeagueShow))
        ftue->RequestShowStep(FtueStep::StepLeagueShow);
}

void LeaguesMenuCarousel::CenterOn(int index) {
    engine::ScrollRect* scroll = scrollRect.Get();
    const int count = static_cast<int>(instantiatedCarouselItems.size());
    // An index outside the strip is ignored, not clamped.
    if (scroll == nullptr || count == 0 || index < 0 || index >= count) return;
    scroll->SetNormalizedPosition({ItemPosition(index, count), 0.0f});
}

void LeaguesMenuCarousel::Update() {
    const engine::ScrollRect* scroll = scrollRect.Get();
    if (!scaleLoopRunning_ || scroll == nullptr) return;
    const float x = scroll->horizontalNormalizedPosition();
    const int count = static_cast<int>(instantiatedCarouselItems.size());
    // Runs each frame, so centring, swipes and snaps all get their scaling here without calling it
    // themselves.
    for (int i = 0; i < count; ++i) {
        LeagueCarouselItem* item = instantiatedCarouselItems[static_cast<std::size_t>(i)].Get();
        // A card that has gone is skipped but still counts, so the others keep their positions.
        if (item == nullptr) continue;
        const float scale = ScaleForDistance(x - ItemPosition(i, count));
        item->transform()->SetLocalScale({scale, scale, scale});
    }
}

// The drag relay drops its listeners whenever it is enabled or disabled, so each opening subscribes anew.
void LeaguesMenuCarousel::SubscribeDrag() {
    UnsubscribeDrag();
    DragHandler* handler = dragHandler.Get();
    if (handler == nullptr) return;
    // The listeners hold a Ref instead of a raw pointer, so an event that arrives after the
    // carousel is gone does nothing.
    engine::Ref<LeaguesMenuCarousel> self(this);
    const auto relay = [self](void (LeaguesMenuCarousel::*method)(engine::PointerEventData&)) {
        return [self, method](engine::PointerEventData& eventData) {
            if (LeaguesMenuCarousel* carousel = self.Get()) (carousel->*method)(eventData);
        };
    };
    dragSubscriptions_[0] = handler->OnBeginDragDelegate.Subscribe(relay(&LeaguesMenuCarousel::OnBeginDrag));
    dragSubscriptions_[1] = handler->OnDragDelegate.Subscribe(relay(&LeaguesMenuCarousel::OnDrag));
    dragSubscriptions_[2] = handler->OnEndDragDelegate.Subscribe(relay(&LeaguesMenuCarousel::OnEndDrag));
    // The handler that issued the ids is remembered, because they must be given back to that one
    // even if dragHandler has since changed.
    subscribedHandler_ = handler;
}

void LeaguesMenuCarousel::UnsubscribeDrag() {
    if (DragHandler* handler = subscribedHandler_.Get()) {
        handler->OnBeginDragDelegate.Unsubscribe(dragSubscriptions_[0]);
        handler->OnDragDelegate.Unsubscribe(dragSubscriptions_[1]);
        handler->OnEndDragDelegate.Unsubscribe(dragSubscriptions_[2]);
    }
    subscribedHandler_.Reset();
}

void LeaguesMenuCarousel::OnBeginDrag(engine::PointerEventData& eventData) {
    // A new drag ends a snap in progress, which would otherwise keep moving the strip against the
    // finger.
    if (endDragRoutine.IsRunning()) StopRoutine(endDragRoutine);
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->OnBeginDrag(eventData);
}

void LeaguesMenuCarousel::OnDrag(engine::PointerEventData& eventData) {
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->OnDrag(eventData);
}

void LeaguesMenuCarousel::OnEndDrag(engine::PointerEventData& eventData) {
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->OnEndDrag(eventData);
    // Stopping any earlier snap keeps a single routine writing the scroll position.
    if (endDragRoutine.IsRunning()) StopRoutine(endDragRoutine);
    endDragRoutine = StartRoutine(SnapToNearest());
}

engine::Routine LeaguesMenuCarousel::SnapToNearest() {
    const engine::WaitUntil slowed{[this] {
        const engine::ScrollRect* scroll = scrollRect.Get();
        // The snap lets the swipe's momentum run down first, so the target is chosen from where
        // the strip has nearly come to rest.
        return scroll == nullptr || std::fabs(scroll->velocity().x) <= endSwipeSpeed;
    }};
    co_await slowed;
    engine::ScrollRect* scroll = scrollRect.Get();
    if (scroll == nullptr) co_return;
    const int count = static_cast<int>(instantiatedCarouselItems.size());
    const engine::Vector2 start = scroll->normalizedPosition();
    const float target = ItemPosition(SnapTarget(start.x, count), count);
    float time = 0.0f;
    while (time <= endSwipeDuration) {
        // A duration of zero gives t = 1 at once, which avoids the division and jumps to the
        // curve's end.
        const float t = endSwipeDuration > 0.0f ? time / endSwipeDuration : 1.0f;
        // Clamping keeps a curve that overshoots from carrying the strip past its target. Halfway
        // eased, a move from 0.6 to 0.5 stands at 0.55.
        const float eased = std::clamp(endDragCurve.Evaluate(t), 0.0f, 1.0f);
        if (engine::ScrollRect* s = scrollRect.Get())
            s->SetNormalizedPosition({start.x + eased * (target - start.x), s->normalizedPosition().y});
        co_await engine::NextFrame{};
        time += engine::Time::deltaTime();
    }
    // Frame times rarely land exactly on the duration, so the loop can stop short; this last step
    // puts the card exactly on its position.
    if (engine::ScrollRect* s = scrollRect.Get())
        s->SetNormalizedPosition({target, s->normalizedPosition().y});
    endDragRoutine = {};
}
