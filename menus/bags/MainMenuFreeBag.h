#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

class BagsManager;

// The free-bag cell at the start of the bag row: no free bag (with the time to the next), one, or two.
class MainMenuFreeBag : public engine::Behaviour {
public:
    enum class FreeBagsStateEnum : std::int32_t {
        None = 0,
        BothBagsOnCooldown = 1,
        OneBagOnCooldown_OneAvailable = 2,
        BothBagsAvailable = 3,
    };
    using BagAction = std::vector<std::function<void()>>;

    // Scene data.
    engine::Ref<engine::GameObject> emptyContainer;
    engine::Ref<engine::GameObject> claimOneContainer;
    engine::Ref<engine::GameObject> claimBothContainer;
    engine::Ref<engine::Label> timerNoBagAvailableTextRef;
    engine::Ref<engine::Label> timerOneBagAvailableTextRef;
    engine::Ref<engine::Label> countLabel;

    bool canClick = true;
    BagAction OnBagAction;
    FreeBagsStateEnum currentState = FreeBagsStateEnum::None;

    static BagsManager* bagsManager();

    void OnClick();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();
};
