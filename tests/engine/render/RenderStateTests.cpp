/*
 * Checks the values that materials and renderers hold and hand back, with no drawing involved. The
 * material tests work on a lone object, while the renderer tests first set up a harness and then
 * add components to game objects. The central rule is that a shared material may be assigned to
 * several renderers, yet writing through one renderer leaves the others and the shared original as
 * they were.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// An unset colour reads as clear and an unset float as zero, so a read alone can't tell "unset"
// from "set to zero"; HasProperty can. The plain colour accessors work on "_Color", which a new
// material already has.
TEST(MaterialTest, NamedPropertiesWithMainColour) {
    Material material("Ball");
    EXPECT_EQ(material.name(), "Ball");
    EXPECT_TRUE(material.HasProperty("_Color"));
    EXPECT_EQ(material.color(), Color::White());
    material.SetColor(Color(1, 0, 0, 0.5f));
    EXPECT_EQ(material.GetColor("_Color"), Color(1, 0, 0, 0.5f));
    EXPECT_FALSE(material.HasProperty("_EmissionColor"));
    EXPECT_EQ(material.GetColor("_EmissionColor"), Color::Clear());
    material.SetColor("_EmissionColor", Color(0, 1, 0, 1));
    EXPECT_TRUE(material.HasProperty("_EmissionColor"));
    EXPECT_EQ(material.GetFloat("_Glossiness"), 0.0f);
    material.SetFloat("_Glossiness", 0.25f);
    EXPECT_EQ(material.GetFloat("_Glossiness"), 0.25f);
    EXPECT_TRUE(material.HasProperty("_Glossiness"));
}

TEST(RendererTest, EachRendererChangesOnlyItsOwnMaterial) {
    engine::testing::Harness harness;
    auto shared = std::make_shared<Material>("Kit");
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<SkinnedMeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
    // Asking for the material gives this renderer its own copy, so the red lands on "Kit
    // (Instance)" and not on the shared one.
    a->material().SetColor(Color::Red());
    EXPECT_EQ(a->material().color(), Color::Red());
    EXPECT_EQ(a->material().name(), "Kit (Instance)");
    EXPECT_EQ(b->material().color(), Color::White());
    EXPECT_EQ(shared->color(), Color::White());
    EXPECT_NE(a->sharedMaterial(), shared);  // the renderer now draws with its instance
    // Clearing the material drops the red instance too, and the next request still yields a usable
    // white material.
    a->SetSharedMaterial(nullptr);
    EXPECT_EQ(a->material().color(), Color::White());
}

TEST(RendererTest, SpriteRendererStateAndSwitch) {
    engine::testing::Harness harness;
    auto* sprite = GameObject::Create("s")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->color(), Color::White());
    sprite->SetSprite("ball_icon");
    sprite->SetColor(Color(1, 1, 1, 0.3f));
    sprite->SetEnabled(false);
    EXPECT_EQ(sprite->sprite(), "ball_icon");
    EXPECT_EQ(sprite->color().a, 0.3f);
    EXPECT_FALSE(sprite->enabled());
}

}  // namespace
