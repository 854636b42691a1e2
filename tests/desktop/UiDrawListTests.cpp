/*
 * Builds small UI trees and checks the flat list of draw commands made from them, so the drawing
 * order can be tested without looking at pixels. The fixture's tests lay out nodes and call Build,
 * which steps the harness before the builder makes the list; a later change to a node shows only
 * in the next Build. A list is compared as short text lines, for order and mask depth, or one
 * command is looked up and its vertices, clip, texture or glyphs are read. The last tests ask
 * CoversScreen whether a list hides everything beneath the UI.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/desktop/UiDrawListBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Device.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/UiBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::UiDrawCommand;
using Kind = engine::UiDrawCommand::Kind;

// The draw list as lines a test can compare: "kind source depth", with " clip" when scissored.
std::vector<std::string> Describe(const engine::UiDrawList& list) {
    // Lines keep the list's order, since later commands draw over earlier ones. "end" is the
    // fallback, so a kind added to the enum would also print as "end" until it gets its own
    // branch.
    std::vector<std::string> out;
    for (const UiDrawCommand& c : list) {
        std::string kind = c.kind == Kind::Triangles   ? "draw"
                           : c.kind == Kind::Glyphs    ? "text"
                           : c.kind == Kind::BeginMask ? "begin"
                                                       : "end";
        out.push_back(kind + " " + c.source + " " + std::to_string(c.maskDepth) + (c.clipped ? " clip" : ""));
    }
    return out;
}

// Gives the first command with this source and kind, or null. One object can produce several
// commands, and later ones must be reached by index. The pointer goes into the list, so it is dead
// once the list is replaced or destroyed.
const UiDrawCommand* Find(const engine::UiDrawList& list, const std::string& source,
                          Kind kind = Kind::Triangles) {
    for (const UiDrawCommand& c : list)
        if (c.source == source && c.kind == kind) return &c;
    return nullptr;
}

// Screens of 1080 x 1920, canvases without a scaler: UI units are screen pixels with the canvas centre at
// (540, 960).
class UiDrawListTest : public ::testing::Test {
protected:
    // The screen size is set through static calls and would outlive the test, so TearDown resets
    // it for whichever test runs next.
    void SetUp() override { engine::Device::SetScreenSize(1080, 1920); }
    void TearDown() override { engine::Device::ResetForTesting(); }

    GameObject* Canvas(const std::string& name, int order = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<engine::Canvas>()->SetSortingOrder(order);
        return go;
    }
    // With the default offset of zero the node is centred on its parent: a 200 x 100 node under
    // the root canvas spans x 440 to 640 and y 910 to 1010.
    GameObject* Node(const std::string& name, GameObject* parent, engine::Vector2 size,
                     engine::Vector2 at = {}) {
        GameObject* go = test_support::Element(name, parent->transform());
        auto* rt = engine::RectTransform::Ensure(go);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        return go;
    }
    engine::Image* ImageOn(GameObject* go, Color color = Color::White()) {
        auto* image = go->AddComponent<engine::Image>();
        image->SetColor(color);
        return image;
    }
    // Call this after changing the objects and before reading results. Building without the step
    // would work from canvases that have not yet taken in the change.
    engine::UiDrawList Build() {
        harness.Step();  // the UI system brings the canvases up to date in the render phase
        return builder.Build();
    }

    engine::testing::Harness harness;
    engine::SpriteTable sprites;
    // The builder takes the address of sprites, so sprites is declared before it: members are
    // constructed in this order and destroyed in reverse. Entries a test adds to sprites later are
    // therefore seen by the builder. The path is the folder from which sprite ids may be taken as
    // picture files.
    engine::UiDrawListBuilder builder{&sprites, {"/data/pictures"}};
};

TEST_F(UiDrawListTest, OrderMasksClipsAndNestedAlpha) {
    GameObject* root = Canvas("Root");
    ImageOn(Node("A", root, {200, 100}), Color::Red());
    GameObject* m = Node("M", root, {400, 400});
    ImageOn(m);
    // M still masks its children but is not drawn itself, so the expected list has "begin M" with
    // no "draw M"; M2 keeps the default and has both.
    m->AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
    GameObject* m2 = Node("M2", m, {100, 100});
    ImageOn(m2);
    m2->AddComponent<engine::Mask>();
    ImageOn(Node("C", m2, {50, 50}));
    ImageOn(Node("D", m, {50, 50}));
    GameObject* g1 = Node("G1", root, {10, 10});
    g1->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    GameObject* g2 = Node("G2", g1, {10, 10});
    g2->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    ImageOn(Node("F", g2, {10, 10}), Color{1, 1, 1, 0.8f});
    GameObject* r = Node("R", root, {300, 300});
    // Four different values, so that a swapped side would show: left 10, bottom 20, right 30, top
    // 40. For a 300-unit square around (540, 960) the clip runs from 400 to 660 in x and from 830
    // to 1070 in y.
    r->AddComponent<engine::RectMask2D>()->SetPadding({10, 20, 30, 40});
    ImageOn(Node("E", r, {500, 500}));
    ImageOn(Node("T", Canvas("Top", 5), {10, 10}));
    ImageOn(Node("B", Canvas("Below", -1), {10, 10}));
    GameObject* hidden = Node("Hidden", root, {10, 10});
    ImageOn(hidden);
    hidden->SetActive(false);

    const engine::UiDrawList list = Build();
    // A begin and its end carry the depth outside the mask, and the content between them is one
    // deeper: M opens at 0, M2 is drawn and opened at 1, C is at 2. The rectangular mask adds no
    // depth, only a clip on E. B comes first and T last because of their canvas orders, whatever
    // the order of creation, and the inactive node leaves no line.
    const std::vector<std::string> expected = {
        "draw B 0", "draw A 0", "begin M 0", "draw M2 1", "begin M2 1",    "draw C 2",
        "end M2 1", "draw D 1", "end M 0",   "draw F 0",  "draw E 0 clip", "draw T 0",
    };
    EXPECT_EQ(Describe(list), expected);

    // Alpha multiplies down through both groups; colour stays the image's.
    const UiDrawCommand* f = Find(list, "F");
    ASSERT_NE(f, nullptr);
    // 0.8 from the image times 0.5 from each of the two groups is 0.2.
    EXPECT_FLOAT_EQ(f->vertices[0].color.a, 0.2f);
    EXPECT_FLOAT_EQ(Find(list, "A")->vertices[0].color.r, 1.0f);
    EXPECT_FLOAT_EQ(Find(list, "A")->vertices[0].color.g, 0.0f);
    // The rectangular mask's clip is its rectangle less its padding, in screen pixels.
    const UiDrawCommand* e = Find(list, "E");
    EXPECT_FLOAT_EQ(e->clip.xMin(), 540.0f - 150.0f + 10.0f);
    EXPECT_FLOAT_EQ(e->clip.yMin(), 960.0f - 150.0f + 20.0f);
    EXPECT_FLOAT_EQ(e->clip.xMax(), 540.0f + 150.0f - 30.0f);
    EXPECT_FLOAT_EQ(e->clip.yMax(), 960.0f + 150.0f - 40.0f);
    // A quad for A: 200 x 100 around the screen centre.
    float minX = 1e9f, maxY = -1e9f;
    // The extremes are taken over all vertices, so the test does not depend on the order in which
    // the quad's corners are written.
    for (const auto& v : Find(list, "A")->vertices) {
        minX = std::min(minX, v.x);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_FLOAT_EQ(minX, 440.0f);
    EXPECT_FLOAT_EQ(maxY, 1010.0f);
}

TEST_F(UiDrawListTest, OverrideSortingDrawsLaterAndReopensTheMasksAbove) {
    GameObject* root = Canvas("Root");
    GameObject* mask = Node("Mask", root, {300, 300});
    ImageOn(mask);
    mask->AddComponent<engine::Mask>();
    GameObject* nested = Node("Nested", mask, {100, 100});
    auto* canvas = nested->AddComponent<engine::Canvas>();
    // With its own sorting the nested canvas leaves its parent's place in the order. Its 10 is
    // above the other canvas's 5, so Raised is drawn after Top although it sits inside Mask.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(10);
    ImageOn(Node("Raised", nested, {50, 50}));
    ImageOn(Node("Inside", mask, {50, 50}));
    ImageOn(Node("After", root, {50, 50}));
    ImageOn(Node("Top", Canvas("Top", 5), {10, 10}));

    // Mask is already closed when Raised's turn comes, so it is opened and closed a second time to
    // keep Raised cut to its shape. The mask's own graphic is not drawn again, as that would paint
    // over what came between.
    const std::vector<std::string> expected = {
        "draw Mask 0", "begin Mask 0", "draw Inside 1", "end Mask 0", "draw After 0",
        "draw Top 0",  "begin Mask 0", "draw Raised 1", "end Mask 0",
    };
    EXPECT_EQ(Describe(Build()), expected);
}

TEST_F(UiDrawListTest, SpritesResolveThroughTheTableOrAsPictureFiles) {
    engine::SpriteEntry coin;
    coin.id = "coin";
    coin.color = Color{1, 0.5f, 0, 1};
    coin.size = {64, 64};
    // A border on all four sides splits the image into a 3 x 3 grid. At two triangles a cell this
    // gives the 9 * 6 = 54 vertices checked below.
    coin.border = {8, 8, 8, 8};
    sprites.Add(coin);
    GameObject* root = Canvas("Root");
    auto* sliced = ImageOn(Node("Sliced", root, {200, 100}), Color{1, 1, 1, 0.5f});
    sliced->SetSprite({"coin", 0, 0});
    sliced->SetType(engine::Image::Type::Sliced);
    ImageOn(Node("Picture", root, {10, 10}))->SetSprite({"/data/pictures/offer_1.png", 10, 10});
    // The path starts with the permitted folder as text but leaves it through "..", so comparing
    // the beginning alone would let it pass. It must end up without a texture.
    ImageOn(Node("Escaping", root, {10, 10}))->SetSprite({"/data/pictures/../secret.png", 10, 10});
    ImageOn(Node("Unknown", root, {10, 10}), Color::Green())->SetSprite({"nope", 10, 10});

    // The capture has to exist before the first build, because the warnings of both builds are
    // counted together.
    engine::LogCapture log;
    engine::UiDrawList list = Build();
    const UiDrawCommand* s = Find(list, "Sliced");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture.kind, engine::UiTexture::Kind::Sprite);
    EXPECT_EQ(s->vertices.size(), 9u * 6u);
    // The image is white with alpha 0.5 and the sprite has green 0.5 with alpha 1, so each product
    // comes to 0.5.
    EXPECT_FLOAT_EQ(s->vertices[0].color.g, 0.5f);  // the sprite's colour tints
    EXPECT_FLOAT_EQ(s->vertices[0].color.a, 0.5f);
    EXPECT_EQ(Find(list, "Picture")->texture.kind, engine::UiTexture::Kind::File);
    EXPECT_EQ(Find(list, "Escaping")->texture.kind, engine::UiTexture::Kind::None);
    const UiDrawCommand* unknown = Find(list, "Unknown");
    EXPECT_EQ(unknown->texture.kind, engine::UiTexture::Kind::None);
    EXPECT_FLOAT_EQ(unknown->vertices[0].color.g, 1.0f);  // a flat quad in the image's colour
    // Nothing has changed, so this build must add no warnings: two unresolved ids still make two,
    // not four. It replaces the list, so the pointers taken from the old one must not be used
    // after this.
    list = Build();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2) << log.Text();  // once per unknown id
    EXPECT_TRUE(log.Contains("'nope'"));
}

TEST_F(UiDrawListTest, LabelsPlaceGlyphsFromTheirLayout) {
    GameObject* root = Canvas("Root");
    GameObject* go = Node("Caption", root, {200, 100});
    auto* label = go->AddComponent<engine::Label>();
    label->SetFontSize(36.0f);
    label->SetAlignment(engine::Label::Alignment::Center);
    // The tags take no room of their own: this lays out as three characters, namely "a", an
    // underlined "b" and inline sprite 0.
    label->SetText("a<u>b</u><sprite=0>");
    label->SetColor(Color{1, 1, 1, 0.5f});

    engine::SpriteTable withInline;
    const auto parsed =
        engine::SpriteTable::Parse(R"({"sprites": [{"id": "icon"}], "inline": ["icon"]})", "", nullptr);
    ASSERT_TRUE(parsed.has_value());
    withInline = *parsed;
    // The new builder refers to withInline, a local that is gone when the test ends, so it must
    // not build again after that.
    builder = engine::UiDrawListBuilder(&withInline, {});
    engine::UiDrawList list = Build();
    // One text command holds both glyphs, then come the underline bar and the sprite's quad. All
    // three share the label's name, so the bar and the sprite are read by index below.
    EXPECT_EQ(Describe(list),
              (std::vector<std::string>{"text Caption 0", "draw Caption 0", "draw Caption 0"}));

    // The plain metric: 18 units a character, 36 the sprite; a 72-unit line centred in 200 starts at 64.
    // The line is 43.2 tall, centred in 100; the baseline sits 0.8 of the size below the glyph box's top.
    const UiDrawCommand* text = Find(list, "Caption", Kind::Glyphs);
    ASSERT_EQ(text->glyphs.size(), 2u);
    const float left = 540.0f - 100.0f, bottom = 960.0f - 50.0f;
    EXPECT_EQ(text->glyphs[0].utf8, "a");
    EXPECT_FLOAT_EQ(text->glyphs[0].x, left + 64.0f);
    EXPECT_FLOAT_EQ(text->glyphs[1].x, left + 82.0f);
    // The 36-unit glyph box is centred in the 100-unit height, so its top is at 68. The baseline
    // is 0.8 * 36 = 28.8 lower, at 39.2.
    EXPECT_NEAR(text->glyphs[0].baseline, bottom + 39.2f, 1e-3f);
    EXPECT_FLOAT_EQ(text->glyphs[0].pixelSize, 36.0f);
    EXPECT_FLOAT_EQ(text->glyphs[0].color.a, 0.5f);
    // The underline runs under "b" only; the inline sprite is a quad of the sprite's.
    const UiDrawCommand& bar = list[1];
    float x0 = 1e9f, x1 = -1e9f;
    for (const auto& v : bar.vertices) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
    }
    // "b" is the second character, so its underline starts at 64 + 18 = 82 and ends 18 later at
    // 100.
    EXPECT_FLOAT_EQ(x0, left + 82.0f);
    EXPECT_FLOAT_EQ(x1, left + 100.0f);
    EXPECT_EQ(list[2].texture.id, "icon");

    // The typewriter shows the first character only; nothing moves.
    label->SetMaxVisibleCharacters(1);
    list = Build();
    text = Find(list, "Caption", Kind::Glyphs);
    ASSERT_EQ(text->glyphs.size(), 1u);
    // The line is still laid out from the full text. Centring the one visible character alone
    // would put it at (200 - 18) / 2 = 91 instead of 64, and the text would slide as it is typed
    // out.
    EXPECT_FLOAT_EQ(text->glyphs[0].x, left + 64.0f);
    // The underline and the sprite belong to characters past the limit, so their commands
    // disappear too.
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(UiDrawListTest, TruncatedAndEllipsisLabelsShowTheLinesThatFit) {
    GameObject* root = Canvas("Root");
    auto* label = Node("Long", root, {80, 50})->AddComponent<engine::Label>();
    label->SetFontSize(20.0f);  // 10 units a character, lines of 24
    // Two words need 9 characters, or 90 units, and the box is 80 wide, so each word gets its own
    // line. Three lines make 72 units against a height of 50.
    label->SetText("aaaa bbbb cccc");
    label->SetOverflowMode(engine::Label::OverflowMode::Truncate);
    // Joins the glyphs of all commands in drawing order. Spaces and line breaks give no glyphs,
    // hence the expected texts without gaps.
    const auto glyphText = [](const engine::UiDrawList& list) {
        std::string s;
        for (const auto& c : list)
            for (const auto& g : c.glyphs) s += g.utf8;
        return s;
    };
    EXPECT_EQ(glyphText(Build()), "aaaabbbb");  // two lines of 24 fit in 50
    label->SetOverflowMode(engine::Label::OverflowMode::Ellipsis);
    // The three bytes are the UTF-8 form of the single ellipsis character, which follows the last
    // line that fits.
    EXPECT_EQ(glyphText(Build()), "aaaabbbb\xE2\x80\xA6");
    label->SetOverflowMode(engine::Label::OverflowMode::Overflow);
    EXPECT_EQ(glyphText(Build()), "aaaabbbbcccc");
}

// ---- A backdrop over the whole screen ----

struct CoverCase {
    // The name becomes part of the test's name, so it must be unique and made of letters, digits
    // or underscores. The change is a plain function pointer, so the lambdas below cannot capture
    // anything.
    const char* name;
    // Changes the backdrop (an opaque untextured image the size of the 1080 x 1920 screen) or its place.
    void (*change)(GameObject* backdrop, engine::Image* image);
    bool covers;
};

class CoversScreenTest : public UiDrawListTest, public ::testing::WithParamInterface<CoverCase> {};

// Only an untextured, fully opaque rectangle over every pixel, outside every mask and clip, hides what the
// scene drew: anything less would let the scene show through somewhere.
TEST_P(CoversScreenTest, OnlyAnOpaqueFlatRectangleOverTheWholeScreenCovers) {
    GameObject* root = Canvas("Root");
    // The backdrop gets a parent of its own so that a case can put a group, clip or mask above it
    // without touching the button.
    GameObject* holder = Node("Holder", root, {1080, 1920});
    GameObject* backdrop = Node("Backdrop", holder, {1080, 1920});
    engine::Image* image = ImageOn(backdrop, Color(0.1f, 0.1f, 0.3f, 1.0f));
    // The button is drawn after the backdrop and fills only a small area. It must not affect the
    // answer: what lies on top of a full cover does not uncover the scene.
    Node("Button", root, {200, 100});
    ImageOn(GameObject::Find("Button"), Color::Red());
    GetParam().change(backdrop, image);
    EXPECT_EQ(engine::CoversScreen(Build(), 1080.0f, 1920.0f), GetParam().covers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoversScreenTest,
    ::testing::Values(
        CoverCase{"Opaque", [](GameObject*, engine::Image*) {}, true},
        CoverCase{"LargerThanTheScreen",
                  [](GameObject* go, engine::Image*) {
                      engine::RectTransform::Ensure(go)->SetSizeDelta({1400, 2400});
                  },
                  true},
        CoverCase{"AlmostOpaque",
                  [](GameObject*, engine::Image* image) { image->SetColor(Color(0.1f, 0.1f, 0.3f, 0.99f)); },
                  false},
        CoverCase{"FadedByAGroup",
                  [](GameObject* go, engine::Image*) {
                      // The image's own colour stays opaque; the group above it halves the alpha
                      // that reaches the vertices, and that is what has to be judged.
                      go->transform()->parent()->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(
                          0.5f);
                  },
                  false},
        CoverCase{"Textured",
                  [](GameObject*, engine::Image* image) {
                      image->SetSprite({"/data/pictures/back.png", 64, 64});
                  },
                  false},
        CoverCase{"ShortOfAnEdge",
                  [](GameObject* go, engine::Image*) {
                      // Centred at 1070 wide, it leaves a strip of 5 pixels open on the left and
                      // on the right.
                      engine::RectTransform::Ensure(go)->SetSizeDelta({1070, 1920});
                  },
                  false},
        CoverCase{"Turned",
                  [](GameObject* go, engine::Image*) {
                      // Even when turned, this square reaches past the screen's corners: the
                      // corner at (540, 960) from the centre lies at most about 1101 along the
                      // square's axes, under its half side of 1200. The answer is still false,
                      // because only an upright rectangle is accepted.
                      engine::RectTransform::Ensure(go)->SetSizeDelta({2400, 2400});
                      go->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 30));
                  },
                  false},
        CoverCase{"InsideARectangularClip",
                  [](GameObject* go, engine::Image*) {
                      // The holder is exactly as large as the screen, so the clip removes nothing
                      // visible. Being clipped is enough for a refusal.
                      go->transform()->parent()->gameObject()->AddComponent<engine::RectMask2D>();
                  },
                  false},
        CoverCase{"InsideAMask",
                  [](GameObject* go, engine::Image*) {
                      GameObject* holder = go->transform()->parent()->gameObject();
                      holder->AddComponent<engine::Image>();
                      // The holder's image must stay undrawn: it is white, opaque and as large as
                      // the screen, so it would itself cover everything outside the mask and turn
                      // the answer to true.
                      holder->AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
                  },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two triangles over the same half of the screen are not the whole screen, whatever their corners.
TEST(CoversScreen, TwoTrianglesMustMakeTheWholeRectangle) {
    const Color c = Color::Black();
    const auto quad = [&](std::vector<engine::UiVertex> v) {
        UiDrawCommand command;
        command.vertices = std::move(v);
        return engine::UiDrawList{command};
    };
    const engine::UiVertex bl{0, 0, 0, 0, c}, tl{0, 100, 0, 0, c}, tr{100, 100, 0, 0, c}, br{100, 0, 0, 0, c};
    // The diagonal from bl to tr splits the square into an upper left and a lower right triangle,
    // and together they fill it.
    EXPECT_TRUE(engine::CoversScreen(quad({bl, tl, tr, bl, tr, br}), 100, 100));
    // Both triangles are the upper left half. Their corners still span 0 to 100 in x and y, so a
    // check of the bounds alone would wrongly accept them.
    EXPECT_FALSE(engine::CoversScreen(quad({bl, tl, tr, bl, tr, tl}), 100, 100));
    EXPECT_FALSE(engine::CoversScreen(quad({bl, tl, tr}), 100, 100));
    EXPECT_FALSE(engine::CoversScreen({}, 100, 100));
}

}  // namespace
