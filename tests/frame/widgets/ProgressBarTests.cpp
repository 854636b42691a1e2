/*
 * Checks that progress bars and gradients turn a value into text, a slider position and a colour.
 * The bars map the value to its share of the range from min to max; the text and the slider then
 * limit that share differently, and the gradient bar looks up a colour at it. MakeBar and
 * GradientBar build the widgets with their fields wired, and the tests then set values and read
 * the result. The image tint differs in that it follows the image's fill amount, so its test steps
 * a frame before each check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "frame/ui/widgets/ColorGradient.h"
#include "frame/ui/widgets/ImageFillGradient.h"
#include "frame/ui/widgets/ProgressBar.h"
#include "frame/ui/widgets/ProgressBarWithGradient.h"

using namespace engine;
using Options = ProgressBar::TextDisplayOptions;
using widgettest::BuildScope;
using widgettest::Element;

namespace {

// A bar with its slider and text made as a scene builder would.
template <class Bar>
Bar* MakeBar(int min, int max, Options option) {
    // Both the components and their fields are set inside the scope, so a bar is fully wired when
    // the scope closes.
    BuildScope scope;
    GameObject* go = Element("Bar");
    Slider* slider = Element("Slider", go->transform())->AddComponent<Slider>();
    Label* text = Element("Text", go->transform())->AddComponent<Label>();
    auto* bar = go->AddComponent<Bar>();
    bar->slider = slider;
    bar->progressText = text;
    bar->minValue = min;
    bar->maxValue = max;
    bar->textDisplayOptions = option;
    return bar;
}

// One row of the table: the bar's range, its text option and value, and what the label and slider
// must then show.
struct BarCase {
    const char* name;
    int min;
    int max;
    Options option;
    int value;
    const char* text;  // null: the text is switched off
    float slider;
};

// The harness is a member so that it exists before the test body creates any object and outlasts
// that body.
class ProgressBarTextTest : public ::testing::TestWithParam<BarCase> {
protected:
    engine::testing::Harness harness;
};

TEST_P(ProgressBarTextTest, TextAndSlider) {
    const BarCase& c = GetParam();
    ProgressBar* bar = MakeBar<ProgressBar>(c.min, c.max, c.option);
    bar->SetValueCurrent(c.value, true);
    Label* text = bar->progressText.Get();
    // With no text wanted the label's object is switched off, not left active with an empty
    // string.
    if (c.text == nullptr) {
        EXPECT_FALSE(text->gameObject()->activeSelf());
    } else {
        EXPECT_TRUE(text->gameObject()->activeSelf());
        EXPECT_EQ(text->text(), c.text);
    }
    EXPECT_FLOAT_EQ(bar->slider->value(), c.slider);
}

// The share is (value - min) / (max - min). 600 of 500 is 1.2, which the text caps at 100 %, while
// -10 of 500 is -0.02 and shows as -2 %: the text has an upper limit but no lower one, and the
// slider stops at both ends. 1 of 200 is 0.5 % and rounds up to 1 %. 350 from 100 to 600 is 250 of
// 500.
INSTANTIATE_TEST_SUITE_P(
    Bars, ProgressBarTextTest,
    ::testing::Values(BarCase{"Half", 0, 500, Options::Percentage, 250, "50 %", 0.5f},
                      // 1.2 goes to the slider, which shows full.
                      BarCase{"PastTheEnd", 0, 500, Options::Percentage, 600, "100 %", 1.0f},
                      BarCase{"BelowTheStart", 0, 500, Options::Percentage, -10, "-2 %", 0.0f},
                      BarCase{"RoundsHalfAwayFromZero", 0, 200, Options::Percentage, 1, "1 %", 0.005f},
                      BarCase{"OutOf", 0, 500, Options::MinOutOfMax, 250, "250 / 500", 0.5f},
                      // With a start above 0 both numbers count from it, like the slider.
                      BarCase{"OutOfFromAStart", 100, 600, Options::MinOutOfMax, 350, "250 / 500", 0.5f},
                      BarCase{"PercentFromAStart", 100, 600, Options::Percentage, 350, "50 %", 0.5f},
                      BarCase{"NoText", 0, 500, Options::NoText, 250, nullptr, 0.5f},
                      // No range: full once the value is there, empty before; never a division by zero.
                      BarCase{"NoRangeReached", 300, 300, Options::Percentage, 300, "100 %", 1.0f},
                      BarCase{"NoRangeNotReached", 300, 300, Options::Percentage, 299, "0 %", 0.0f},
                      BarCase{"NoRangeOutOf", 0, 0, Options::MinOutOfMax, 0, "0 / 0", 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Changing the range or the text option leaves the display alone until the next SetValueCurrent,
// so several setters can be called in a row without showing a state in between.
TEST(ProgressBarTest, SettersStoreAndTheNextValueShowsThem) {
    engine::testing::Harness harness;
    ProgressBar* bar = MakeBar<ProgressBar>(0, 500, Options::NoText);
    bar->SetValueCurrent(100, false);
    bar->SetValueMin(100);
    bar->SetValueMax(300);
    bar->OverrideTextDisplayOption(Options::MinOutOfMax);
    EXPECT_FALSE(bar->progressText->gameObject()->activeSelf()) << "nothing refreshed yet";
    // Still 100 / 500 from the first call, although the range is already 100 to 300.
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.2f);
    bar->SetValueCurrent(200, false);
    // With the range 100 to 300, the value 200 is 100 steps into a span of 200: the text counts
    // from the start and the slider stands at 0.5.
    EXPECT_EQ(bar->progressText->text(), "100 / 200");
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.5f);
    // GetPercentage takes any value without storing it: (250 - 100) / 200 = 0.75.
    EXPECT_FLOAT_EQ(bar->GetPercentage(250.0f), 0.75f);
    // The length of the range, 300 - 100, not the upper bound itself.
    EXPECT_EQ(bar->absoluteMaxVal(), 200);
}

TEST(ProgressBarTest, AMissingTextIsReportedOnlyWhenATextIsWanted) {
    engine::testing::Harness harness;
    LogCapture log;
    ProgressBar* bar = MakeBar<ProgressBar>(0, 10, Options::NoText);
    // The label object still exists in the scene; only the bar's reference to it is cleared.
    bar->progressText = nullptr;
    bar->SetValueCurrent(5, false);
    EXPECT_FALSE(log.Contains("ProgressBar"));
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.5f);
    bar->OverrideTextDisplayOption(Options::Percentage);
    bar->SetValueCurrent(6, false);
    EXPECT_TRUE(log.Contains("ProgressBar: no progressText"));
    // The slider moves even though the text could not be written, so a missing label does not stop
    // the rest of the update.
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.6f);
}

// ------------------------------------------------------------------------------------------------ gradient

const Color kRed(1, 0, 0, 1);
const Color kGreen(0, 1, 0, 1);
const Color kBlue(0, 0, 1, 1);

ProgressBarWithGradient* GradientBar(std::vector<ProgressBarWithGradient::BarGradient> stops, bool lerp,
                                     int value) {
    // This scope is still open after MakeBar's own has ended, so the stops, the fill image and the
    // value are set before the whole build is over. The tests rely on that: they read sorted stops
    // and a coloured fill straight after the call, with no frame stepped.
    BuildScope scope;
    ProgressBarWithGradient* bar = MakeBar<ProgressBarWithGradient>(0, 100, Options::NoText);
    bar->fillImage = Element("Fill", bar->transform())->AddComponent<Image>();
    bar->gradientColors = std::move(stops);
    bar->useLerpForGradient = lerp;
    // Written to the field directly, so the first colour comes from the bar's own start and not
    // from SetValueCurrent.
    bar->currentValue = value;
    return bar;
}

TEST(ProgressBarWithGradientTest, BlendsBetweenTheStopsAroundTheValue) {
    engine::testing::Harness harness;
    // Given out of order: the bar sorts them when it is made.
    auto* lerp = GradientBar({{kBlue, 1.0f}, {kRed, 0.0f}, {kGreen, 0.5f}}, true, 75);
    // 75 of 100 is 0.75, between green at 0.5 and blue at 1.0. (0.75 - 0.5) / 0.5 = 0.5 gives an
    // even mix of the two.
    EXPECT_EQ(lerp->gradientColors[1].gradientColor, kGreen);
    EXPECT_EQ(lerp->fillImage->color(), Color(0, 0.5f, 0.5f, 1))
        << "halfway from the second stop to the third";
    // Without blending the colour is that of the last stop at or below the value: 0.75 has passed
    // green at 0.5 but not blue at 1.0.
    auto* step = GradientBar({{kRed, 0.0f}, {kGreen, 0.5f}, {kBlue, 1.0f}}, false, 75);
    EXPECT_EQ(step->fillImage->color(), kGreen);
    lerp->SetValueCurrent(25, false);
    // 0.25 lies halfway between red at 0 and green at 0.5.
    EXPECT_EQ(lerp->fillImage->color(), Color(0.5f, 0.5f, 0, 1));
    lerp->SetValueCurrent(150, false);
    EXPECT_EQ(lerp->fillImage->color(), kBlue) << "past the last stop: the last colour";
    // The stored share is not limited to 1; only the colour lookup stops at the last stop.
    EXPECT_FLOAT_EQ(lerp->normalizedValue(), 1.5f);
}

TEST(ProgressBarWithGradientTest, StopsCloserThanAHundredthShowTheLowerColour) {
    engine::testing::Harness harness;
    // Green and blue are 0.005 apart, under the hundredth at which blending is given up, and the
    // value stands right on the green stop.
    auto* bar = GradientBar({{kRed, 0.0f}, {kGreen, 0.5f}, {kBlue, 0.505f}}, true, 50);
    EXPECT_EQ(bar->fillImage->color(), kGreen);
}

TEST(ProgressBarWithGradientTest, BelowTheFirstStopShowsTheFirstColourAndOneStopChangesNothing) {
    engine::testing::Harness harness;
    auto* low = GradientBar({{kRed, 0.2f}, {kBlue, 0.8f}}, true, 0);
    EXPECT_EQ(low->fillImage->color(), kRed);
    // A single stop gives nothing to blend between, so the fill keeps the white it was created
    // with instead of turning red.
    auto* single = GradientBar({{kRed, 0.0f}}, true, 50);
    EXPECT_EQ(single->fillImage->color(), Color::White());
}

TEST(ImageFillGradientTest, TheImageTakesTheGradientsColourAtItsFillEveryFrame) {
    engine::testing::Harness harness;
    Image* image;
    {
        BuildScope scope;
        GameObject* go = Element("Energy");
        image = go->AddComponent<Image>();
        image->SetType(Image::Type::Filled);
        auto* tint = go->AddComponent<ImageFillGradient>();
        // The keys are given from high to low, so the colours below also depend on the gradient
        // ordering them by position.
        tint->_gradient = ColorGradient({{kGreen, 1.0f}, {kRed, 0.0f}});
    }
    image->SetFillAmount(0.25f);
    harness.Step();
    // A quarter of the way from red to green: 1 - 0.25 = 0.75 red and 0.25 green.
    EXPECT_EQ(image->color(), Color(0.75f, 0.25f, 0, 1));
    image->SetFillAmount(1.0f);
    harness.Step();
    EXPECT_EQ(image->color(), kGreen);
}

TEST(ColorGradientTest, HoldsTheEndsAndIsWhiteWithoutKeys) {
    const ColorGradient gradient({{kRed, 0.25f}, {kBlue, 0.75f}});
    EXPECT_EQ(gradient.Evaluate(0.0f), kRed);
    // (0.5 - 0.25) / (0.75 - 0.25) = 0.5, an even mix. Outside 0.25 to 0.75 the nearest key's
    // colour holds, as the checks on either side show.
    EXPECT_EQ(gradient.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(gradient.Evaluate(1.0f), kBlue);
    EXPECT_EQ(ColorGradient().Evaluate(0.5f), Color::White());
}

}  // namespace
