/*
 * Checks a dropdown's value, caption and change event against its list of options, then opens and
 * closes that list with simulated taps. The fixture builds one dropdown with three options, and
 * its listener appends each value raised to a vector, so a test can compare the whole history of
 * events as well as the current value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"

using namespace engine;

class DropdownTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Image* box = Box("Dropdown", root(), {0, 0}, {400, 100});
        dropdown = box->gameObject()->AddComponent<Dropdown>();
        GameObject* captionObject = GameObject::Create("Caption", box->transform());
        RectTransform::Ensure(captionObject)->SetSizeDelta({400, 100});
        caption = captionObject->AddComponent<Label>();
        caption->SetRaycastTarget(false);
        dropdown->SetCaptionText(caption);
        RectTransform* list = MakeRect("List", box->transform(), {0, -300}, {400, 300});
        dropdown->SetList(list->gameObject());
        // Three rows of 100 exactly fill the list's height of 300, so the middle of row i lies 50
        // + 100 * i below the list's top.
        dropdown->SetRowHeight(100);
        dropdown->SetOptions({"Low", "Medium", "High"});
        dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
        harness.Step();
    }

    Dropdown* dropdown = nullptr;
    Label* caption = nullptr;
    std::vector<int> changes;
};

TEST_F(DropdownTest, SettingWithAndWithoutTheEventAndClampedToTheEntries) {
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text(), "Low");
    dropdown->SetValueWithoutNotify(2);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "High");
    EXPECT_TRUE(changes.empty());
    dropdown->SetValue(1);
    dropdown->SetValue(1);
    EXPECT_EQ(changes, std::vector<int>{1}) << "raised only on a change";
    // The listener gets the clamped value, not the requested one: 7 becomes 2, the last index, and
    // -3 becomes 0.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->SetValue(-3);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 0}));

    dropdown->SetValueWithoutNotify(2);
    dropdown->SetOptions({"A", "B"});
    EXPECT_EQ(dropdown->value(), 1) << "kept within the new entries, without the event";
    EXPECT_EQ(caption->text(), "B");
    // With no entries the value rests at 0 although no option has that index, and the caption is
    // emptied rather than left at "B".
    dropdown->SetOptions({});
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text(), "");
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 0}));
}

TEST_F(DropdownTest, ATapOpensTheListAndARowChoosesAndCloses) {
    EXPECT_FALSE(dropdown->IsExpanded());
    input.Tap(Screen({0, 0}));
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(dropdown->rows().size(), 3u);
    // Rows from the list's top: the third row's middle is 250 below it.
    input.Tap(Screen({0, -300 + 150 - 250}));
    harness.Step();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "High");
    EXPECT_EQ(changes, std::vector<int>{2});

    input.Tap(Screen({0, 0}));
    ASSERT_TRUE(dropdown->IsExpanded());
    // Closing this way chooses nothing, so the history still holds just the earlier 2.
    input.Tap(Screen({0, 0}));
    EXPECT_FALSE(dropdown->IsExpanded()) << "a second tap closes it";
    EXPECT_EQ(changes, std::vector<int>{2});

    dropdown->SetInteractable(false);
    input.Tap(Screen({0, 0}));
    EXPECT_FALSE(dropdown->IsExpanded());
}
