// Each check of the screen audit on small scenes: one row per fault it must see, and rows for the look-alikes
// it must leave alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "eye/EyeTestSupport.h"
#include "frame/ui/ScreenDeclarations.h"

namespace eye_test {
namespace {

using engine::Transform;
using engine::Vector2;

// One row builds a scene on an empty canvas and names the single kind of finding to look for. The
// row then expects either exactly one finding of that kind or none, so its scene may hold faults
// of other kinds without failing.
struct AuditCase {
    const char* name;
    FindingKind kind;
    std::function<void(Transform* canvas)> build;
    // The object the finding is on ("" when the audit must see nothing of this kind), and a part of its
    // reason.
    const char* path;
    // Matched as a substring, so a row pins only the telling words of the message. Not looked at
    // when path is empty.
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AuditCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const AuditCase& c, std::ostream* out) {
    *out << c.name;
}

// A full-screen opaque image drawn over what came before.
void OpaqueOver(Transform* canvas) {
    // The size equals the 1000 x 2000 screen and Box's default alpha is 1, so nothing created
    // earlier on the canvas shows through. Call it after the objects it has to hide.
    Box("Curtain", canvas, {}, {1000.0f, 2000.0f});
}

// The world a screen named "Home" needs: a cube the camera films at the origin.
engine::GameObject* HomeNeedsCube(Transform* canvas, engine::Vector3 at = {}) {
    MainCamera();
    engine::GameObject* cube = Cube("Kicker", at);
    // The node draws nothing and only owns the declaration. It is returned so that a row can
    // switch the screen off.
    engine::GameObject* home = Node("Home", canvas, {}, {10.0f, 10.0f});
    ScreenDeclarations::MustSee(home, "kicker", cube);
    return home;
}

// Each row becomes a test of its own with a fresh canvas. Within a row the order of the calls
// matters: a later sibling is drawn over the earlier ones and takes their taps.
const AuditCase kCases[] = {
    // Raw text.
    {"MissingKeyMarker", FindingKind::RawText,
     [](Transform* c) {
         Text("Message", c, {}, {800, 100}, "[INBOX_WELCOME]");
     },
     "Canvas/Message", "missing-key marker"},
    {"TextId", FindingKind::RawText,
     [](Transform* c) {
         Text("Tag", c, {}, {800, 100}, "SHOP_TAG_POPULAR");
     },
     "Canvas/Tag", "a text id"},
    {"UnfilledPlaceholder", FindingKind::RawText,
     [](Transform* c) {
         Text("Timer", c, {}, {800, 100}, "Ends in {0}");
     },
     "Canvas/Timer", "placeholder"},
    {"NotANumber", FindingKind::RawText,
     [](Transform* c) {
         Text("Gold", c, {}, {800, 100}, "NaN gold");
     },
     "Canvas/Gold", "not one"},
    {"NegativeAmount", FindingKind::RawText,
     [](Transform* c) {
         Text("Price", c, {}, {800, 100}, "-5");
     },
     "Canvas/Price", "negative amount"},
    {"PlainTextsAreNotRaw", FindingKind::RawText,
     [](Transform* c) {
         // Near misses of the rows above: a hyphen before digits in a range or a score is no
         // negative amount, an underscore in mixed case is no text id, and brackets around a
         // lower-case letter are no missing-key marker.
         const char* texts[] = {"MY PLAYER", "50-100",     "3 - 0", "Score 3 goals",
                                "x6-10",     "Far_Post85", "[x]"};
         float y = 800.0f;
         // y drops before it is used, so the seven labels stand at 650, 500 and so on down to
         // -250. At 100 tall and 150 apart they neither touch nor leave the screen.
         for (const char* text : texts) Text(text, c, {0.0f, y -= 150.0f}, {800, 100}, text);
     },
     "", ""},
    {"RawTextUnderAnOpaquePanelIsNotSeen", FindingKind::RawText,
     [](Transform* c) {
         Text("Tag", c, {}, {800, 100}, "SHOP_TAG_POPULAR");
         OpaqueOver(c);
     },
     "", ""},

    // Text fit (every character advances half its size, lines are 1.2 sizes).
    {"Overflows", FindingKind::TextFit,
     [](Transform* c) {
         // At size 40 a character is 20 wide, so the 19 characters need 380 in a width of 200. Two
         // lines would already be 96 tall, and the rectangle has 50.
         Text("Caption", c, {}, {200, 50}, "A long caption here");
     },
     "Canvas/Caption", "its rectangle is 200x50"},
    {"BreaksInsideAWord", FindingKind::TextFit,
     [](Transform* c) {
         // Five characters of 20 fill the width of 100, which splits the word into CELEB, RATIO
         // and N. The three lines take 144 of the 200 height, so the broken word is the only
         // fault.
         Text("Caption", c, {}, {100, 200}, "CELEBRATION");
     },
     "Canvas/Caption", "breaks inside a word: \"CELEB|RATIO\""},
    {"RunsOffTheScreen", FindingKind::TextFit,
     [](Transform* c) {
         // Ten characters make 200, which just fits the rectangle, but centred at 480 it spans 380
         // to 580 and the screen ends at 500.
         Text("Amount", c, {480, 0}, {200, 60}, "50-100 GEM");
     },
     "Canvas/Amount", "runs off the screen"},
    {"FitsOrIsCutOnPurpose", FindingKind::TextFit,
     [](Transform* c) {
         Text("Play", c, {0, 300}, {400, 100}, "PLAY");
         // The text and rectangle of the Overflows row; only the ellipsis mode makes the cut
         // acceptable.
         Text("Name", c, {}, {200, 50}, "A long caption here")
             ->SetOverflowMode(engine::Label::OverflowMode::Ellipsis);
     },
     "", ""},
    {"OffTheScreenAlongItsScrollViewIsNoFault", FindingKind::TextFit,
     [](Transform* c) {
         // The same label as in RunsOffTheScreen, now inside a view that still scrolls sideways,
         // so a player can bring it in.
         engine::GameObject* view = Node("Row", c, {}, {1000, 200});
         view->AddComponent<engine::ScrollRect>()->SetVertical(false);
         Text("Amount", view->transform(), {480, 0}, {200, 60}, "50-100 GEM");
     },
     "", ""},

    // Controls.
    {"UnderAnInvisibleTarget", FindingKind::Unreachable,
     [](Transform* c) {
         Control("Pause", c, {400, 900}, {100, 100}, "II");
         Surface("InputPanel", c);
     },
     "Canvas/Pause", "lands on Canvas/InputPanel, which draws nothing"},
    {"PartlyUnderAnotherPanelsSheet", FindingKind::Unreachable,
     [](Transform* c) {
         // Home covers y from -1000 to -800 and the sheet from -845 to 35, so only the top 45
         // pixels are lost and the centre stays free. The two need separate panel roots, since an
         // overlap within one panel is accepted by a row below.
         Control("Home", PanelRoot("BottomBar", c)->transform(), {0, -900}, {200, 200}, "HOME");
         Box("Loadout", PanelRoot("Character", c)->transform(), {0, -405}, {1000, 880});
     },
     "Canvas/BottomBar/Home", "partly covered by Canvas/Character/Loadout"},
    {"OffTheScreen", FindingKind::Unreachable,
     [](Transform* c) {
         // Centred at 520, the chip spans 470 to 570: part of it still shows, but its centre is
         // past the edge at 500.
         Control("Chip", c, {520, 0}, {100, 100}, "X");
     },
     "Canvas/Chip", "off the screen"},
    {"CanvasHitTestSwitchedOff", FindingKind::Unreachable,
     [](Transform* c) {
         Control("Close", c, {}, {200, 100}, "CLOSE");
         // The raycaster sits on the canvas itself, so the finding names the canvas and not the
         // button.
         c->gameObject()->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
     },
     "Canvas", "its hit test is off"},
    {"ReachableWithABadgeOfItsOwnPanel", FindingKind::Unreachable,
     [](Transform* c) {
         Control("Play", c, {0, 300}, {300, 120}, "PLAY");
         engine::GameObject* bar = PanelRoot("BottomBar", c);
         Control("Home", bar->transform(), {0, -900}, {200, 200}, "HOME");
         // The badge covers the top right corner of Home, x from 40 to 100 and y from -860 to
         // -800, but both belong to the BottomBar panel.
         Box("Badge", bar->transform(), {70, -830}, {60, 60}, "ui/circle");
     },
     "", ""},
    {"WaitingBelowAPopupsDimmer", FindingKind::Unreachable,
     [](Transform* c) {
         Control("Shop", c, {-300, -300}, {200, 100}, "SHOP");
         // Unlike the alpha 0 surface of the InputPanel row, this one is visible, so Shop counts
         // as waiting behind a popup. Ok comes later and stays on top.
         Surface("Dimmer", c, 0.5f);
         Control("Ok", c, {0, -300}, {200, 100}, "OK");
     },
     "", ""},

    // Overlapping labels.
    {"LabelsOfTwoParentsOverlap", FindingKind::LabelOverlap,
     [](Transform* c) {
         // OPPONENT is 160 wide, from -80 to 80, and II covers 40 to 80, so the letters themselves
         // meet and not just the rectangles.
         Text("Name", Node("Left", c, {}, {400, 100})->transform(), {}, {400, 100}, "OPPONENT");
         Text("Caption", Node("Pause", c, {60, 0}, {100, 100})->transform(), {}, {100, 100}, "II");
     },
     "Canvas/Pause/Caption", "lies over \"OPPONENT\""},
    {"DeclaredOverlaysAndSeparateLayers", FindingKind::LabelOverlap,
     [](Transform* c) {
         engine::Label* caption = Text("Caption", Node("Button", c, {0, 500}, {400, 100})->transform(), {},
                                       {400, 100}, "MISSIONS");
         engine::Label* count =
             Text("Count", Node("Badge", c, {0, 500}, {100, 100})->transform(), {}, {100, 100}, "3");
         // The count lies right on the caption, and this declaration is what excuses it. It names
         // the whole button as the thing overlaid, not the label.
         ScreenDeclarations::OverlayOf(count->gameObject(), caption->transform()->parent()->gameObject());
         Text("Title", Node("Home", c, {}, {400, 100})->transform(), {}, {400, 100}, "HOME TITLE");
         // The dimmer must be created between the two texts: it puts HOME TITLE and ARE YOU SURE
         // on separate layers although they share a place.
         Surface("Dimmer", c, 0.5f);
         Text("Message", Node("Popup", c, {}, {400, 100})->transform(), {}, {400, 100}, "ARE YOU SURE");
         engine::GameObject* row = Node("Row", c, {0, -500}, {400, 100});
         Text("Rank", row->transform(), {}, {400, 100}, "21");
         Text("Zone", row->transform(), {}, {400, 100}, "PROMOTION");  // one parent lays its labels out
     },
     "", ""},

    // The world a screen needs.
    {"WorldSeen", FindingKind::WorldHidden, [](Transform* c) { HomeNeedsCube(c); }, "", ""},
    {"WorldBehindTheCamera", FindingKind::WorldHidden,
     [](Transform* c) {
         // The camera stands at z = -10 and looks towards +z, so a cube at -20 is 10 units behind
         // it.
         HomeNeedsCube(c, {0, 0, -20});
     },
     "Kicker", "the kicker (needed by Canvas/Home) is behind the camera"},
    {"WorldOutsideTheView", FindingKind::WorldHidden,
     [](Transform* c) {
         // The cube is 100 units aside at a depth of 10, about 84 degrees off the camera's axis.
         HomeNeedsCube(c, {100, 0, 0});
     },
     "Kicker", "outside the camera's view"},
    {"WorldUnderAnOpaqueBackdrop", FindingKind::WorldHidden,
     [](Transform* c) {
         HomeNeedsCube(c);
         Box("Backdrop", c, {}, {1000, 2000}, nullptr);
     },
     "Kicker", "covered by Canvas/Backdrop"},
    {"WorldInactive", FindingKind::WorldHidden,
     [](Transform* c) {
         HomeNeedsCube(c);
         engine::GameObject::Find("Kicker")->SetActive(false);
     },
     "Kicker", "is not active"},
    {"WorldOfScreensAndPhasesNotUp", FindingKind::WorldHidden,
     [](Transform* c) {
         // Both cubes in this row are behind the camera, so each would be reported if its owner
         // were up.
         HomeNeedsCube(c, {0, 0, -20})->SetActive(false);
         // A phase up while a behaviour is enabled; it is not.
         auto* phase = Node("Phase", c, {}, {10, 10})->AddComponent<engine::Image>();
         phase->SetEnabled(false);
         ScreenDeclarations::MustSee(phase, "ball", Cube("Ball", {0, 0, -20}));
     },
     "", ""},
    {"WorldOfAPhaseUp", FindingKind::WorldHidden,
     [](Transform* c) {
         MainCamera();
         auto* phase = Node("Phase", c, {}, {10, 10})->AddComponent<engine::Image>();
         // The same declaration as in the row above with the image left enabled, which shows that
         // the silence there comes from the disabled behaviour.
         ScreenDeclarations::MustSee(phase, "ball", Cube("Ball", {0, 0, -20}));
     },
     "Ball", "the ball (needed by Canvas/Phase) is behind the camera"},

    // Images and icons.
    {"UnknownSprite", FindingKind::Sprite,
     [](Transform* c) {
         Box("Bag", c, {}, {100, 100}, "icons/bag_rare");
     },
     "Canvas/Bag", "'icons/bag_rare' is unknown"},
    {"NoSpriteUndeclared", FindingKind::Sprite,
     [](Transform* c) {
         Box("Portrait", c, {}, {100, 100}, nullptr);
     },
     "Canvas/Portrait", "draws no sprite"},
    {"IconDrawnAsABuildingBlock", FindingKind::Sprite,
     [](Transform* c) {
         // The fixture catalogue knows ui/circle and lists it as a plain shape, so the sprite
         // itself is valid; drawing it on BagIcon is the fault.
         Box("BagIcon", c, {}, {100, 100}, "ui/circle");
     },
     "Canvas/BagIcon", "is an icon but draws the plain 'ui/circle'"},
    {"InlineSpriteOfAnotherMeaning", FindingKind::Sprite,
     [](Transform* c) {
         // Entry 2 of the fixture's inline list is icon_gold_small, while its index table gives 2
         // the meaning gems, whose sprite is icon_gems_small.
         Text("Cost", c, {}, {400, 100}, "3<sprite index=2>");
     },
     "Canvas/Cost", "inline sprite 2 stands for gems but draws 'icon_gold_small' (want 'icon_gems_small')"},
    {"InlineSpriteMissingFromTheList", FindingKind::Sprite,
     [](Transform* c) {
         // The inline list has three entries, so 2 is the last valid index.
         Text("Cost", c, {}, {400, 100}, "3<sprite index=7>");
     },
     "Canvas/Cost", "not in the sprite table's inline list"},
    {"KnownSpritesPlainShapesAndRightIcons", FindingKind::Sprite,
     [](Transform* c) {
         Box("Frame", c, {0, 600}, {300, 100}, "ui/panel");
         ScreenDeclarations::PlainShape(Box("Bar", c, {0, 300}, {300, 100}, nullptr)->gameObject());
         Box("Icon", c, {}, {100, 100}, "icon_gold_small");
         Text("Fee", c, {0, -300}, {400, 100}, "500<sprite index=0> 3<sprite index=1>");
         // The sprite is unknown, but at alpha 0 the image draws nothing and is not reported.
         Box("Hidden", c, {0, -600}, {100, 100}, "icons/none", 0.0f);
     },
     "", ""},

    // Empty content.
    {"HeadingWithNothingUnder", FindingKind::EmptyContent,
     [](Transform* c) {
         engine::Image* tile = Box("Reward", c, {}, {300, 400});
         // The tile reaches from -200 to 200 and the title takes 130 to 190, which leaves the 330
         // below it bare. At size 24 the 17 characters are 204 wide and fit.
         Text("Title", tile->transform(), {0, 160}, {280, 60}, "COMPLETION REWARD", 24.0f);
     },
     "Canvas/Reward", "nothing under its heading \"COMPLETION REWARD\""},
    {"BottomTextWithNothingAbove", FindingKind::EmptyContent,
     [](Transform* c) {
         engine::Image* tile = Box("Gems", c, {}, {300, 400});
         Text("Name", tile->transform(), {0, -160}, {280, 60}, "100 GEMS", 24.0f);
     },
     "Canvas/Gems", "nothing above its bottom text \"100 GEMS\""},
    {"FullTilesAndMessages", FindingKind::EmptyContent,
     [](Transform* c) {
         engine::Image* tile = Box("Offer", c, {0, 500}, {300, 400});
         Text("Title", tile->transform(), {0, 160}, {280, 60}, "GOLD", 24.0f);
         Box("Icon", tile->transform(), {0, 20}, {150, 150}, "icon_gold_small");
         Text("Price", tile->transform(), {0, -160}, {280, 60}, "500", 24.0f);
         engine::Image* bubble = Box("Bubble", c, {0, -400}, {900, 260});
         Text("Message", bubble->transform(), {}, {860, 160}, "One more goal!");
         engine::Image* coach = Box("Coach", c, {0, -750}, {900, 260});
         // The message sits in the upper half with nothing below it, much like the heading of
         // Reward, yet a spoken line in a bubble must not be taken for one.
         Text("Message", coach->transform(), {0, 60}, {860, 100}, "Now it is your turn to defend.");
     },
     "", ""},
};

// The plain TEST_F at the end shares this class but has no parameter, so GetParam must not be
// called from the fixture's own code.
class ScreenAuditTest : public EyeTest, public ::testing::WithParamInterface<AuditCase> {};

TEST_P(ScreenAuditTest, SeesTheFaultOrNot) {
    const AuditCase& c = GetParam();
    c.build(root());
    // The scene has to be complete by now, because Audit steps one frame before it looks and then
    // drops findings of other kinds.
    const std::vector<Finding> found = Audit(c.kind);
    if (std::string(c.path).empty()) {
        EXPECT_TRUE(found.empty()) << Lines(found);
        return;
    }
    // Has to be an ASSERT: with no finding, the reads of found[0] below would be out of range.
    ASSERT_EQ(found.size(), 1u) << Lines(found);
    EXPECT_EQ(found[0].path, c.path);
    EXPECT_EQ(found[0].screen, "Fixture");
    EXPECT_NE(found[0].reason.find(c.reason), std::string::npos) << found[0].reason;
}

// The row's name becomes the test's name, so it must be unique in the table and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ScreenAuditTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A seen fault is reported once per object and kind, whatever else is wrong with it.
TEST_F(ScreenAuditTest, ReportsEachObjectOnceAKind) {
    // Three raw-text faults in one label, and its 31 characters need 620 in a width of 100, so two
    // kinds are due with one finding each.
    Text("Tag", root(), {}, {100, 50}, "SHOP_TAG_POPULAR [SHOP_TAG] {0}");
    harness.Step();
    // Runs the audit directly because Audit would keep only one kind, and both counts should come
    // from the same pass.
    const std::vector<Finding> found = audit.Run("Fixture");
    int raw = 0, fit = 0;
    for (const Finding& f : found) {
        raw += f.kind == FindingKind::RawText;
        fit += f.kind == FindingKind::TextFit;
    }
    EXPECT_EQ(raw, 1) << Lines(found);
    EXPECT_EQ(fit, 1) << Lines(found);
}

}  // namespace
}  // namespace eye_test
