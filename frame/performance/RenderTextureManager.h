#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/OrderedMap.h"
#include "engine/render/RenderTexture.h"
#include "frame/spine/PersistentSingleton.h"

// Keeps the off-screen targets of the character previews by tag, so the match-loading screen's cameras and
// images share one texture per tag. The two loading-preview targets are made on creation. Main thread only.
class RenderTextureManager : public PersistentSingleton<RenderTextureManager> {
public:
    static constexpr std::string_view LoadingPreviewLeftCharTag = "RT_LoadingPreviewLeftChar";
    static constexpr std::string_view LoadingPreviewRightCharTag = "RT_LoadingPreviewRightChar";
    static constexpr int PreviewWidth = 960;
    static constexpr int PreviewHeight = 1920;
    static constexpr int PreviewDepth = 16;

    // The texture stored under the tag; without one, a created 960 x 1920 target with a 16-bit depth buffer
    // and 32-bit colour is stored under it and returned.
    std::shared_ptr<engine::RenderTexture> GetRenderTextureByTag(const std::string& tag);
    // Frees the texture's memory and clears the reference when it is set; the tag keeps its entry.
    static void ReleaseRenderTexture(std::shared_ptr<engine::RenderTexture>& texture);

    const engine::OrderedMap<std::string, std::shared_ptr<engine::RenderTexture>>& renderTexturesDict()
        const {
        return renderTexturesDict_;
    }

protected:
    void OnAwake() override;
    // A soft reboot frees every stored texture and forgets the tags.
    void ResetInstance() override { ReleaseAll(); }
    void OnSingletonDestroy() override { ReleaseAll(); }

private:
    void ReleaseAll();

    engine::OrderedMap<std::string, std::shared_ptr<engine::RenderTexture>> renderTexturesDict_;
};
