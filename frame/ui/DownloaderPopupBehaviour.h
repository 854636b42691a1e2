#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "frame/ui/BasePopup.h"

// The progress popup of a content download: a bar, "{0} MB of {1} MB" and a turning wait symbol.
class DownloaderPopupBehaviour : public BasePopup {
public:
    static constexpr float SpinnerSpeed = 250.0f;  // degrees per second

    engine::Ref<engine::Slider> sliderFillProgress;
    engine::Ref<engine::Label> progressLabel;
    engine::Ref<engine::Transform> spinner;

    void Initialize(engine::Canvas* i_activeCanvas, Callback i_dismissAction, bool onlyHide) override;
    void CleanUp() override {}

    void SetTotalBytes(std::int64_t totalBytes) { _totalMB = BytesToMB(totalBytes); }
    void SetProgress(float progress, std::int64_t downloadedBytes);
    // Whole mebibytes, rounded down.
    static std::int64_t BytesToMB(std::int64_t bytes) { return bytes / 1048576; }

    std::int64_t totalMB() const { return _totalMB; }

private:
    std::int64_t _totalMB = 0;
};
