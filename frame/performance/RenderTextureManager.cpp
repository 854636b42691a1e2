/*
 * Builds preview targets on first request and hands out shared pointers to them from one
 * dictionary. Waking requests both loading tags, so later lookups find them there until ReleaseAll
 * empties it.
 */
#include "frame/performance/RenderTextureManager.h"

void RenderTextureManager::OnAwake() {
    GetRenderTextureByTag(std::string(LoadingPreviewLeftCharTag));
    GetRenderTextureByTag(std::string(LoadingPreviewRightCharTag));
}

std::shared_ptr<engine::RenderTexture> RenderTextureManager::GetRenderTextureByTag(const std::string& tag) {
    if (auto it = renderTexturesDict_.find(tag); it != renderTexturesDict_.end()) return it->second;
    auto texture = std::make_shared<engine::RenderTexture>(PreviewWidth, PreviewHeight, PreviewDepth,
                                                           engine::RenderTextureFormat::ARGB32);
    texture->SetName(tag);
    texture->Create();
    renderTexturesDict_.insert_or_assign(tag, texture);
    return texture;
}

void RenderTextureManager::ReleaseRenderTexture(std::shared_ptr<engine::RenderTexture>& texture) {
    if (!texture) return;
    texture->Release();
    texture.reset();
}

void RenderTextureManager::ReleaseAll() {
    // Release runs before the clear because other holders may keep a texture object alive;
    // dropping the dictionary's pointers alone would leave its memory in use.
    for (auto& [tag, texture] : renderTexturesDict_)
        if (texture) texture->Release();
    renderTexturesDict_.clear();
}
