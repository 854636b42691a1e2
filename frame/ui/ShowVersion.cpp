/*
 * Writes the app version and version code once, at Start, to the label found in Awake, for example
 * "1.2.0 (34)".
 */
#include "frame/ui/ShowVersion.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/text/CompositeFormat.h"
#include "frame/spine/BuildConfig.h"

void ShowVersion::Awake() {
    _text = gameObject()->GetComponent<engine::Label>();
}

void ShowVersion::Start() {
    if (engine::Label* label = _text.Get())
        label->SetText(engine::Format("{0} ({1})", engine::Device::AppVersion(), BuildConfig::VersionCode()));
}
