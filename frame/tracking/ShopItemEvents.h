/*
 * Serialises the three outcomes of a shop purchase as flat JSON objects. Each event takes the
 * shared event fields from one base and the item fields from another, and its WriteJson writes the
 * first group, then the second. The output is an ordered_json, so the order of these calls is the
 * order of the keys.
 */
#pragma once

#include "frame/tracking/EventObject.h"

// The fields every shop-purchase outcome carries: which opening of the shop, which item, and its price.
struct ShopItemFields {
    NullableText shop_open_id;
    NullableText shop_item_id;
    NullableText bundle_id;
    NullableText item_price_type;
    float item_price_value = 0.0f;

    // Not virtual: each event has to call it from its own WriteJson, or the item keys are missing.
    void WriteShopItemFields(nlohmann::ordered_json& out) const {
        event_json::PutText(out, "shop_open_id", shop_open_id);
        event_json::PutText(out, "shop_item_id", shop_item_id);
        event_json::PutText(out, "bundle_id", bundle_id);
        event_json::PutText(out, "item_price_type", item_price_type);
        event_json::PutFloat(out, "item_price_value", item_price_value);
    }
};

class ShopItemPurchasedEvent : public EventObject, public ShopItemFields {
public:
    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        WriteShopItemFields(out);
    }
};

class ShopItemCancelledEvent : public EventObject, public ShopItemFields {
public:
    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        WriteShopItemFields(out);
    }
};

class ShopItemPurchaseFailedEvent : public EventObject, public ShopItemFields {
public:
    NullableText fail_reason;

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        WriteShopItemFields(out);
        event_json::PutText(out, "fail_reason", fail_reason);
    }
};
