/*
 * Ties the life of the widgets' reward source to a component: adding InventoryManager to an object
 * publishes the shared instance, and destroying that object clears it. In between, an amount reads
 * 0 and the configuration is null, not an error.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "meta/economy/InventoryManager.h"

// The reward widgets see the inventory only while the inventory manager lives.
TEST(RewardDataSourceTest, InventoryManagerRegistersAndClearsTheWidgetsSource) {
    engine::testing::Harness harness;
    EXPECT_EQ(IRewardDataSource::Instance(), nullptr);
    engine::GameObject* go = engine::GameObject::Create("inventory");
    go->AddComponent<InventoryManager>();
    ASSERT_NE(IRewardDataSource::Instance(), nullptr);
    EXPECT_EQ(IRewardDataSource::CurrentAmountOf("Currency_Gold"), 0) << "no login yet: an empty inventory";
    EXPECT_EQ(IRewardDataSource::Config(), nullptr);
    engine::DestroyImmediate(go);
    EXPECT_EQ(IRewardDataSource::Instance(), nullptr);
}
