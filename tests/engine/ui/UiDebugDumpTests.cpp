/*
 * Builds a small canvas tree and compares its text dump with one exact string, so indentation,
 * field order and number format are all part of the check.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiDebugDump.h"

using namespace engine;

using UiDebugDumpTest = UiTest;

TEST_F(UiDebugDumpTest, PrintsTheActiveTreeWithRectsAlphaAndText) {
    Image* play = Box("Play", root(), {0, 0}, {200, 80});
    play->SetSprite({"button", 200, 80});
    play->gameObject()->AddComponent<Button>()->SetInteractable(false);
    play->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Label* caption =
        MakeRect("Caption", play->transform(), {0, 0}, {200, 80})->gameObject()->AddComponent<Label>();
    caption->SetText("<b>Play</b>\nnow");
    caption->SetMaxVisibleCharacters(6);
    Box("Hidden", root(), {0, 0}, {10, 10})->gameObject()->SetActive(false);

    // The caption's 0.5 comes from the group above it, and Play's own image is halved once more to
    // 0.25. Six visible characters end after the n.
    EXPECT_EQ(UiDebugDump::Dump(),
              "Canvas [0,0 1000x2000] canvas order=0\n"
              "  Play [400,960 200x80] a=0.25 image=\"button\" button disabled\n"
              "    Caption [400,960 200x80] a=0.5 label=\"Play\\nn\"\n");
}
