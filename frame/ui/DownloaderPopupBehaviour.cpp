/*
 * Shows the state of a content download. Initialize starts the spinner and clears the bar, and
 * later SetProgress calls write straight to the widgets.
 */
#include "frame/ui/DownloaderPopupBehaviour.h"

#include <utility>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/text/CompositeFormat.h"
#include "engine/tween/Tweens.h"

void DownloaderPopupBehaviour::Initialize(engine::Canvas* i_activeCanvas, Callback i_dismissAction,
                                          bool onlyHide) {
    BasePopup::Initialize(i_activeCanvas, std::move(i_dismissAction), onlyHide);
    // The total is set after this, so the label starts at "0 MB of 0 MB".
    SetProgress(0.0f, 0);
    // An earlier turn is stopped first, so a repeated Initialize does not leave two endless tweens
    // on one spinner.
    if (engine::Transform* s = spinner.Get()) {
        engine::Tweens::Kill(s);
        s->SetLocalRotation(engine::Quaternion::Identity());
        // 360 degrees at 250 per second make one turn last 1.44 seconds.
        engine::Tweens::LocalRotate(s, engine::Vector3(0.0f, 0.0f, -360.0f), 360.0f / SpinnerSpeed)
            .SetRelative(true)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Incremental);
    }
}

void DownloaderPopupBehaviour::SetProgress(float progress, std::int64_t downloadedBytes) {
    engine::Slider* slider = sliderFillProgress.Get();
    // Without the bar the label is not updated either.
    if (slider == nullptr) return;
    slider->SetValueWithoutNotify(progress);
    if (engine::Label* label = progressLabel.Get())
        label->SetText(engine::Format("{0} MB of {1} MB", BytesToMB(downloadedBytes), _totalMB));
}
