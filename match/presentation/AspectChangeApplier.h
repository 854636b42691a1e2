#pragma once

#include "engine/core/Behaviour.h"

// Calls Apply on start and whenever the screen's size changes (or every frame while kept updating).
class AspectChangeApplier : public engine::Behaviour {
public:
    bool m_KeepUpdateInEditor = false;
    int m_PreviousWidth = 0;
    int m_PreviousHeight = 0;

    virtual void Apply() {}

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
};
