/*
 * Remembers the screen size from Awake on and compares it in LateUpdate, so Apply runs once per
 * change.
 */
#include "match/presentation/AspectChangeApplier.h"

#include "engine/platform/Device.h"

void AspectChangeApplier::Awake() {
    m_PreviousWidth = engine::Device::ScreenWidth();
    m_PreviousHeight = engine::Device::ScreenHeight();
}

void AspectChangeApplier::Start() {
    Apply();
    // Cleared after the first Apply, so a value set before Start does not last.
    m_KeepUpdateInEditor = false;
}

void AspectChangeApplier::LateUpdate() {
    const int width = engine::Device::ScreenWidth();
    const int height = engine::Device::ScreenHeight();
    if (!m_KeepUpdateInEditor && width == m_PreviousWidth && height == m_PreviousHeight) return;
    m_PreviousWidth = width;
    m_PreviousHeight = height;
    Apply();
}
