#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/widgets/DragHandler.h"
#include "menus/career/LeagueCarouselItem.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

// The league carousel (panel LeaguesMenuCarousel): every league of the configuration as a card in a
// horizontal strip ordered by the league's order, opened on the league the player most likely wants,
// snapping to the nearest card after a swipe and shrinking cards with their distance from the centre.
// The card templates come from the AssetsPreLoaderManager; when it could not load them the carousel shows
// the error popup and closes (the next opening tries the load once more) instead of waiting for ever.
class LeaguesMenuCarousel : public BaseUIPanel {
public:
    // Scene data.
    engine::Ref<engine::HorizontalLayoutGroup> layoutGroup;
    engine::Ref<engine::GameObject> maxCareerPointsParentObject;
    engine::Ref<engine::Label> maxCareerPointsTextRef;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> canvasRT;
    float itemWidth = 800.0f;
    float showAnotherItemDeltaX = 100.0f;
    engine::Ref<DragHandler> dragHandler;
    engine::AnimationCurve endDragCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float endSwipeSpeed = 100.0f;
    float endSwipeDuration = 0.3f;

    // Runtime.
    std::shared_ptr<const Online::Server::Models::PublicGameConfig> gameConfig;
    std::shared_ptr<const Online::Server::Models::UserProfile> userProfile;
    std::vector<engine::Ref<LeagueCarouselItem>> instantiatedCarouselItems;
    int mostAdvancedElement = -1;

    void InAnimationFinished() override;
    void OutAnimationFinished() override;
    void Init(UIPanelOptionsPtr options) override;
    void OnPanelClosed() override;
    void OnCloseButtonClick() override;
    void MockInit();

    bool IsInitRunning() const { return deferredInitRunning.IsRunning(); }
    // The normalised scroll position of card `index` of `count` (0 for a single card).
    static float ItemPosition(int index, int count);
    // The scale of a card `distance` normalised scroll units from the scroll position.
    static float ScaleForDistance(float distance);
    // The card a snap from `position` goes to: the nearest, the earlier on a tie, 0 when all are 1 or more
    // away.
    static int SnapTarget(float position, int count);
    void CenterOn(int index);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine DeferredInit(UIPanelOptionsPtr options);
    engine::Routine SnapToNearest();
    void BuildItems();
    void DestroyItems();
    void SubscribeDrag();
    void UnsubscribeDrag();
    void OnBeginDrag(engine::PointerEventData& eventData);
    void OnDrag(engine::PointerEventData& eventData);
    void OnEndDrag(engine::PointerEventData& eventData);

    engine::RoutineHandle deferredInitRunning;
    engine::RoutineHandle endDragRoutine;
    bool scaleLoopRunning_ = false;
    std::uint64_t dragSubscriptions_[3] = {0, 0, 0};
    engine::Ref<DragHandler> subscribedHandler_;
};
