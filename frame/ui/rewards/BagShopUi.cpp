/*
 * Puts a bag's picture on the tile's image, leaving an identical sprite untouched.
 */
#include "frame/ui/rewards/BagShopUi.h"

void BagShopUi::AssignIcon(const engine::Sprite& icon) {
    engine::Image* image = imageRef.Get();
    if (image == nullptr || image->sprite() == icon) return;
    image->SetSprite(icon);
}
