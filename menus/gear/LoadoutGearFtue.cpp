/*
 * Leads the player to the gear tile of the item the tutorial has pending. Activate picks the ball
 * or shoe object, binds its button and passes it to Place, which starts the routine that lines it
 * up with its reference, or parks the pair until OnEnable while this component is inactive. A
 * press ends in OnHighlightPressed, which hides both objects and forwards the click to the first
 * active tile of the matching gear type.
 */
#include "menus/gear/LoadoutGearFtue.h"

#include "engine/ui/Button.h"
#include "menus/character/LoadoutPanelGearTile.h"
#include "menus/gear/GearFtuePlacement.h"

using FtueStep = FTUEManager::FtueStep;
using Online::Server::Models::GearType;

void LoadoutGearFtue::Activate() {
    FTUEManager* tutorial = FTUEManager::instance();
    if (tutorial == nullptr) return;
    // The main-menu step is hidden even when no item is pending; only the loadout step depends on
    // one.
    tutorial->RequestHideStep(FtueStep::StepGearMainMenu);
    const auto [status, gearId] = tutorial->GetGearStatus();
    if (!gearId) return;
    tutorial->RequestShowStep(FtueStep::StepGearLoadoutMenu);
    engine::GameObject* object = nullptr;
    engine::Transform* reference = nullptr;
    if (status == GearStatus::Ball) {
        object = ballObject.Get();
        reference = ballPositionReference.Get();
    } else if (status == GearStatus::Shoe) {
        object = shoeObject.Get();
        reference = shoePositionReference.Get();
    }
    if (object == nullptr || reference == nullptr) return;
    object->SetActive(true);
    if (auto* button = object->GetComponent<engine::Button>()) {
        // Rebound on every activation: one listener however often the screen opens.
        button->onClick.RemoveAllListeners();
        engine::Ref<LoadoutGearFtue> self(this);
        const GearStatus pressed = status;
        const std::string id = *gearId;
        button->onClick.AddListener([self, pressed, id] {
            if (LoadoutGearFtue* ftue = self.Get()) ftue->OnHighlightPressed(pressed, id);
        });
    }
    Place(object->transform(), reference);
}

void LoadoutGearFtue::Place(engine::Transform* target, engine::Transform* reference) {
    if (placement_.IsRunning()) StopRoutine(placement_);
    if (!isActiveAndEnabled()) {
        pendingTarget_ = target;
        pendingReference_ = reference;
        return;
    }
    // Cleared before the routine starts, so that a later enable does not replay a placement
    // already under way.
    pendingTarget_ = nullptr;
    pendingReference_ = nullptr;
    placement_ = StartRoutine(GearFtuePlacement::SyncRectTransforms(target, reference));
}

void LoadoutGearFtue::OnEnable() {
    if (pendingTarget_ && pendingReference_) Place(pendingTarget_.Get(), pendingReference_.Get());
}

void LoadoutGearFtue::OnHighlightPressed(GearStatus status, const std::string& gearId) {
    (void)gearId;
    if (FTUEManager* tutorial = FTUEManager::instance())
        tutorial->RequestHideStep(FtueStep::StepGearLoadoutMenu);
    for (engine::GameObject* object : {ballObject.Get(), shoeObject.Get()})
        if (object != nullptr) object->SetActive(false);
    // Activate binds a button for Ball and Shoe only, so treating whatever is not Shoe as Ball
    // covers both cases.
    const GearType wanted = status == GearStatus::Shoe ? GearType::Shoe : GearType::Ball;
    for (const auto& ref : gearTiles)
        if (LoadoutPanelGearTile* tile = ref.Get();
            tile && tile->isActiveAndEnabled() && tile->gearType == wanted) {
            tile->OnClick();
            return;
        }
}
