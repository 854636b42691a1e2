#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

// Hands the drag gestures on its element to whoever listens (the league carousel). Listeners are dropped
// each time the handler is enabled or disabled, so they subscribe after the handler has been enabled.
class DragHandler : public engine::Behaviour,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
public:
    using Delegate = engine::Event<engine::PointerEventData&>;

    Delegate OnBeginDragDelegate;
    Delegate OnDragDelegate;
    Delegate OnEndDragDelegate;

    void OnBeginDrag(engine::PointerEventData& eventData) override { OnBeginDragDelegate.Raise(eventData); }
    void OnDrag(engine::PointerEventData& eventData) override { OnDragDelegate.Raise(eventData); }
    void OnEndDrag(engine::PointerEventData& eventData) override { OnEndDragDelegate.Raise(eventData); }

    void ResetDelegates();

protected:
    void OnEnable() override { ResetDelegates(); }
    void OnDisable() override { ResetDelegates(); }
};
