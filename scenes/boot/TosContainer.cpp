/*
 * Shows the terms box and records its acceptance. With no box set, showing does nothing and the
 * box counts as not shown, yet accepting still stores the preference.
 */
#include "scenes/boot/TosContainer.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"

void TosContainer::Show() {
    if (engine::GameObject* box = container.Get()) box->SetActive(true);
}

bool TosContainer::IsShown() const {
    const engine::GameObject* box = container.Get();
    return box != nullptr && box->activeSelf();
}

void TosContainer::OnClick() {
    engine::Preferences::SetInt(TosKey, 1);
    // The acceptance must survive a crash right after it.
    if (!engine::Preferences::Save()) engine::Log::Error("TosContainer: the preferences could not be saved");
    // Runs even after a failed save, which is logged but does not keep the player here.
    if (engine::GameObject* box = container.Get()) box->SetActive(false);
}

void TosContainer::OnTosClick() {
    engine::Device::OpenURL(makerWebsiteUrl + TermsOfServicePath);
}

void TosContainer::OnPpClick() {
    engine::Device::OpenURL(makerWebsiteUrl + PrivacyPolicyPath);
}
