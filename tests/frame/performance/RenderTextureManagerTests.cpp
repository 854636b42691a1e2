/*
 * Follows the textures that a RenderTextureManager keeps in a dictionary under string tags. Two
 * exist as soon as the component is added, others are made when an unknown tag is first asked for,
 * and a reboot or the destruction of the manager's object releases them. Releasing a texture does
 * not end the RenderTexture object, so the tests hold their own shared_ptr and can still ask
 * IsCreated() after the manager has let go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PerformanceTestSupport.h"
#include "engine/core/GameObject.h"
#include "frame/performance/RenderTextureManager.h"
#include "frame/spine/GlobalCallbacks.h"

namespace {

using engine::RenderTexture;

class RenderTextures : public perf_test::PerformanceTest {
protected:
    // The two preview targets are already there when AddComponent returns, so the tests need no
    // frame step before using the manager.
    RenderTextureManager* MakeManager() {
        return engine::GameObject::Create("RenderTextureManager")->AddComponent<RenderTextureManager>();
    }
};

TEST_F(RenderTextures, TheTwoLoadingPreviewTargetsExistFromTheStart) {
    RenderTextureManager* manager = MakeManager();
    ASSERT_EQ(manager->renderTexturesDict().size(), 2u);
    for (const char* tag : {"RT_LoadingPreviewLeftChar", "RT_LoadingPreviewRightChar"}) {
        auto it = manager->renderTexturesDict().find(tag);
        ASSERT_NE(it, manager->renderTexturesDict().end()) << tag;
        EXPECT_TRUE(it->second->IsCreated());
    }
}

TEST_F(RenderTextures, AnUnknownTagGetsANewPreviewTargetStoredUnderIt) {
    RenderTextureManager* manager = MakeManager();
    std::shared_ptr<RenderTexture> texture = manager->GetRenderTextureByTag("RT_Locker");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 960);
    EXPECT_EQ(texture->height(), 1920);
    EXPECT_EQ(texture->depth(), 16);
    EXPECT_EQ(texture->format(), engine::RenderTextureFormat::ARGB32);
    EXPECT_EQ(texture->antiAliasing(), 1);
    EXPECT_TRUE(texture->IsCreated());
    // Asking twice must give the same object, otherwise two users of one tag would draw to
    // different targets. The size of 3 below is the two preview targets plus this one.
    EXPECT_EQ(manager->GetRenderTextureByTag("RT_Locker"), texture);
    EXPECT_NE(manager->GetRenderTextureByTag("RT_LoadingPreviewLeftChar"), texture);
    EXPECT_EQ(manager->renderTexturesDict().size(), 3u);
}

TEST_F(RenderTextures, ReleasingFreesTheTextureAndClearsTheReferenceButKeepsTheTag) {
    RenderTextureManager* manager = MakeManager();
    std::shared_ptr<RenderTexture> texture = manager->GetRenderTextureByTag("RT_LoadingPreviewLeftChar");
    // ReleaseRenderTexture resets the reference it is given, so a second one is needed to look at
    // the texture afterwards.
    std::shared_ptr<RenderTexture> held = texture;
    RenderTextureManager::ReleaseRenderTexture(texture);
    EXPECT_EQ(texture, nullptr);
    EXPECT_FALSE(held->IsCreated());
    EXPECT_EQ(manager->GetRenderTextureByTag("RT_LoadingPreviewLeftChar"), held);

    std::shared_ptr<RenderTexture> none;
    RenderTextureManager::ReleaseRenderTexture(none);  // an empty reference is left alone
    EXPECT_EQ(none, nullptr);
}

TEST_F(RenderTextures, ASoftRebootReleasesEveryTextureAndForgetsTheTags) {
    RenderTextureManager* manager = MakeManager();
    std::shared_ptr<RenderTexture> left = manager->GetRenderTextureByTag("RT_LoadingPreviewLeftChar");
    std::shared_ptr<RenderTexture> extra = manager->GetRenderTextureByTag("RT_Locker");
    // The callback does its work inside this call, which is why the checks follow without a frame
    // step.
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_FALSE(left->IsCreated());
    EXPECT_FALSE(extra->IsCreated());
    EXPECT_TRUE(manager->renderTexturesDict().empty());
    // A tag asked for afterwards gets a fresh target.
    std::shared_ptr<RenderTexture> again = manager->GetRenderTextureByTag("RT_LoadingPreviewLeftChar");
    // The old texture is still held by left, so its address cannot be reused and a different
    // pointer proves a new object.
    EXPECT_NE(again, left);
    EXPECT_TRUE(again->IsCreated());
}

TEST_F(RenderTextures, DestroyingTheManagerReleasesItsTextures) {
    RenderTextureManager* manager = MakeManager();
    std::shared_ptr<RenderTexture> left = manager->GetRenderTextureByTag("RT_LoadingPreviewLeftChar");
    // The manager pointer is dead after this call; only the texture reference held here may still
    // be used.
    engine::DestroyImmediate(manager->gameObject());
    EXPECT_FALSE(left->IsCreated());
}

}  // namespace
