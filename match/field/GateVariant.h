/*
 * Forwards queries for the goal's nodes to its goal-line trigger, storing no nodes itself; without
 * a trigger the node accessors give null, which callers must test.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "match/field/AfterLineTrigger.h"

// One goal of the scene, reached through its goal-line trigger.
class GateVariant : public engine::Behaviour {
public:
    // The leading :: is needed because the accessor below shares the type's name and hides it
    // inside the class.
    engine::Ref<::AfterLineTrigger> afterLineTrigger;

    ::AfterLineTrigger* AfterLineTrigger() const { return afterLineTrigger.Get(); }
    engine::Transform* Center() const { return afterLineTrigger ? afterLineTrigger->Center() : nullptr; }
    engine::Transform* LeftLimit() const {
        return afterLineTrigger ? afterLineTrigger->LeftLimit() : nullptr;
    }
    engine::Transform* RightLimit() const {
        return afterLineTrigger ? afterLineTrigger->RightLimit() : nullptr;
    }
    engine::Transform* TopLimit() const { return afterLineTrigger ? afterLineTrigger->TopLimit() : nullptr; }
};
