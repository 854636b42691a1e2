#pragma once

#include <string>
#include <utility>

// A catalogue reference to a sprite: the address of a data asset that describes it, {"id": "...",
// "width": 128, "height": 128, "pivot": {"x": 0.5, "y": 0.5}} (pivot optional).
struct AssetReferenceSprite {
    std::string address;

    AssetReferenceSprite() = default;
    explicit AssetReferenceSprite(std::string addressOfSprite) : address(std::move(addressOfSprite)) {}

    // An empty reference names nothing.
    bool RuntimeKeyIsValid() const { return !address.empty(); }
};
