/*
 * Checks a spline built from nodes, where each neighbouring pair forms one cubic curve. A place on
 * it can be asked for in two ways: by distance along the whole length, or by a node parameter
 * whose whole numbers are the nodes. The tests compare samples with shapes of known length, then
 * cover clamping, very short node lists, repeatable results and change notices. The fixture's
 * harness must exist before a spline is made, because splines are components on game objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/MathAsserts.h"
#include "engine/math/Mathf.h"
#include "engine/spline/Spline.h"
#include "engine/testing/Harness.h"

using namespace engine;
using mathtest::Near;

namespace {

// For radius 8 the handle is about 4.42 long. The curve is only close to a true circle, which is
// why the circle tests allow an error that grows with the radius.
constexpr float kCircleHandle = 0.5522847f;  // handle length of the usual cubic quarter circle, per radius

class SplineTest : public ::testing::Test {
protected:
    // The returned pointer is not owned by the test; the component belongs to its game object.
    Spline* MakeSpline(std::vector<SplineNode> nodes) {
        Spline* spline = GameObject::Create("spline")->AddComponent<Spline>();
        spline->SetNodes(std::move(nodes));
        return spline;
    }
    // A quarter circle of radius r in the ground plane from (r, 0, 0) to (0, 0, r).
    static std::vector<SplineNode> QuarterCircle(float r) {
        // A node stores its outgoing handle, and the incoming one is its mirror image through the
        // position. The second node therefore points to negative x, so that the curve arrives from
        // (kCircleHandle * r, 0, r).
        return {SplineNode({r, 0, 0}, {r, 0, kCircleHandle * r}),
                SplineNode({0, 0, r}, {-kCircleHandle * r, 0, r})};
    }

    engine::testing::Harness harness;
};

// The control points lie at z = 0, 0.5, 4 and 10, the third being the mirror of 16 about 10.
// Halfway through the parameter the curve is at (3 * 0.5 + 3 * 4 + 10) / 8 = 2.94, well short of
// the middle at 5, while a sample at distance 5 must land on 5.
TEST_F(SplineTest, StraightSplineHasItsLengthAndUniformDistances) {
    // Handles of unequal length on one line: the Bézier parameter runs unevenly, distances must not.
    Spline* spline = MakeSpline({SplineNode({0, 0, 0}, {0, 0, 0.5f}), SplineNode({0, 0, 10}, {0, 0, 16})});
    EXPECT_NEAR(spline->Length(), 10.0f, 1e-4f);
    ASSERT_EQ(spline->curves().size(), 1u);
    EXPECT_FLOAT_EQ(spline->curves()[0].Length(), spline->Length());
    for (float d : {0.0f, 1.0f, 2.5f, 5.0f, 7.25f, 10.0f}) {
        const CurveSample sample = spline->GetSampleAtDistance(d);
        EXPECT_TRUE(Near(sample.location, {0, 0, d}, 2e-3f)) << "at " << d;
        EXPECT_TRUE(Near(sample.tangent, Vector3::Forward())) << "at " << d;
        EXPECT_FLOAT_EQ(sample.distanceInCurve, d);
    }
    EXPECT_GT(std::fabs(spline->GetLocation(0.5f).z - 5.0f), 0.5f) << "the node parameter is not a distance";
}

// The expected length is a quarter of the circumference, 12.566 for radius 8, with 0.004 allowed.
// On a circle around the origin the location is also the radius vector, so its dot product with
// the tangent must be close to zero.
TEST_F(SplineTest, QuarterCircleLengthAndSamplesStayOnTheCircle) {
    const float r = 8.0f;
    Spline* spline = MakeSpline(QuarterCircle(r));
    EXPECT_NEAR(spline->Length(), Mathf::PI * r / 2.0f, 5e-4f * r);
    for (int i = 0; i <= 10; ++i) {
        const float d = spline->Length() * static_cast<float>(i) / 10.0f;
        const CurveSample sample = spline->GetSampleAtDistance(d);
        EXPECT_NEAR(sample.location.magnitude(), r, 1e-3f * r) << "at " << d;
        EXPECT_NEAR(Vector3::Dot(sample.tangent, sample.location) / r, 0.0f, 2e-3f) << "tangent at " << d;
        EXPECT_NEAR(sample.tangent.magnitude(), 1.0f, 1e-5f);
    }
    // Equal distances cover equal angles.
    const Vector3 third = spline->GetLocationAtDistance(spline->Length() / 3.0f);
    // A third of the length is a third of 90 degrees.
    EXPECT_NEAR(std::atan2(third.z, third.x) * Mathf::Rad2Deg, 30.0f, 0.1f);
}

TEST_F(SplineTest, ChainedSegmentsAddUpAndHitTheirNodes) {
    const float r = 5.0f;
    std::vector<SplineNode> nodes = QuarterCircle(r);
    // The incoming handle mirrors to (-r, 0, 2r - 1), so the second curve reaches its end heading
    // along positive z.
    nodes.push_back(SplineNode({-r, 0, 2 * r}, {-r, 0, 2 * r + 1}));
    Spline* spline = MakeSpline(nodes);
    ASSERT_EQ(spline->curves().size(), 2u);
    EXPECT_FLOAT_EQ(spline->Length(), spline->curves()[0].Length() + spline->curves()[1].Length());

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Near(spline->GetLocation(static_cast<float>(i)), nodes[i].position));
    // Distances count from the start of the whole spline, so the curve is found by taking off the
    // lengths before it: half a unit past the first curve's length is 0.5 into curve 1.
    const CurveSample firstHalf = spline->GetSampleAtDistance(spline->curves()[0].Length() * 0.5f);
    const CurveSample secondHalf = spline->GetSampleAtDistance(spline->curves()[0].Length() + 0.5f);
    EXPECT_EQ(firstHalf.curveIndex, 0);
    EXPECT_EQ(secondHalf.curveIndex, 1);
    EXPECT_NEAR(secondHalf.distanceInCurve, 0.5f, 1e-5f);
    // The whole part of the node parameter picks the curve and the fraction is the time within it,
    // so 1.5 means curve 1 at time 0.5.
    EXPECT_EQ(spline->GetSample(1.5f).curveIndex, 1);
    EXPECT_NEAR(spline->GetSample(1.5f).timeInCurve, 0.5f, 1e-6f);
}

// The rotation is checked through its axes: forward must match the tangent, and up must keep a
// positive y even though this path climbs, falls and bends sideways.
TEST_F(SplineTest, OrientationFacesAlongTheTangentWithUpAboveIt) {
    Spline* spline = MakeSpline({SplineNode({0, 0, 0}, {1, 1, 1}), SplineNode({4, 2, 6}, {5, 1, 8}),
                                 SplineNode({6, 0, 12}, {6, -1, 13})});
    for (int i = 0; i <= 20; ++i) {
        const CurveSample sample =
            spline->GetSampleAtDistance(spline->Length() * static_cast<float>(i) / 20.0f);
        EXPECT_TRUE(Near(sample.rotation * Vector3::Forward(), sample.tangent, 1e-4f)) << "sample " << i;
        EXPECT_GT((sample.rotation * Vector3::Up()).y, 0.0f) << "sample " << i;
        // A little further along the curve lies ahead of the sample's forward axis.
        const float d = spline->Length() * static_cast<float>(i) / 20.0f;
        const Vector3 ahead = spline->GetLocationAtDistance(d + 0.01f) - sample.location;
        // The last sample is left out because a distance past the end clamps to the end, which
        // makes the step ahead a zero vector.
        if (i < 20) {
            EXPECT_GT(Vector3::Dot(ahead, sample.rotation * Vector3::Forward()), 0.0f) << "sample " << i;
        }
    }
}

// Both ways of asking must clamp alike. Not-a-number needs its own case, since it compares false
// with every bound and would slip through a plain range check; it counts as the start.
TEST_F(SplineTest, OutOfRangePositionsClampToTheEnds) {
    Spline* spline = MakeSpline(QuarterCircle(3.0f));
    const Vector3 start = spline->nodes().front().position, end = spline->nodes().back().position;
    struct Case {
        const char* name;
        float position;
        Vector3 expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{"negative", -4.0f, start}, Case{"not a number", nan, start},
                          Case{"past the end", 1e6f, end}, Case{"infinite", Mathf::Infinity, end}}) {
        EXPECT_TRUE(Near(spline->GetLocationAtDistance(c.position), c.expected)) << c.name << " distance";
        EXPECT_TRUE(Near(spline->GetLocation(c.position), c.expected)) << c.name << " node parameter";
    }
}

// With fewer than two nodes there is no curve to sample, so length is zero and every distance
// gives the same answer. An empty spline answers with the origin and forward; a single node
// answers with its position and the direction of its handle, here (2, 2, 3) - (1, 2, 3) = right.
TEST_F(SplineTest, SplinesWithFewNodesStillSample) {
    Spline* empty = MakeSpline({});
    EXPECT_EQ(empty->Length(), 0.0f);
    EXPECT_TRUE(Near(empty->GetLocationAtDistance(1.0f), Vector3::Zero()));
    EXPECT_TRUE(Near(empty->GetTangent(0.0f), Vector3::Forward()));

    Spline* single = MakeSpline({SplineNode({1, 2, 3}, {2, 2, 3})});
    EXPECT_EQ(single->Length(), 0.0f);
    EXPECT_TRUE(single->curves().empty());
    EXPECT_TRUE(Near(single->GetLocationAtDistance(5.0f), {1, 2, 3}));
    EXPECT_TRUE(Near(single->GetTangent(0.0f), Vector3::Right()));
}

// The second spline takes a detour: nodes are added out of order, a placeholder is inserted
// between them and then overwritten. Its final list equals the bulk one, so nothing from the
// earlier states may linger in the result.
TEST_F(SplineTest, SameNodesGiveBitIdenticalSamplesHoweverTheyWereWritten) {
    const std::vector<SplineNode> nodes{SplineNode({0, 0, 0}, {0.2f, 0.1f, 0.3f}),
                                        SplineNode({1, 3, 9}, {1.1f, 3.0f, 9.2f}),
                                        SplineNode({-2, 1, 25}, {-2.1f, 0.9f, 25.1f})};
    Spline* bulk = MakeSpline(nodes);
    Spline* oneByOne = GameObject::Create("other")->AddComponent<Spline>();
    oneByOne->AddNode(nodes[0]);
    oneByOne->AddNode(nodes[2]);
    oneByOne->InsertNode(1, SplineNode({5, 5, 5}, {5, 5, 6}));
    oneByOne->SetNode(1, nodes[1]);
    EXPECT_EQ(bulk->Length(), oneByOne->Length());
    for (float d = 0.0f; d < bulk->Length(); d += 0.37f) {
        const Vector3 a = bulk->GetLocationAtDistance(d), b = oneByOne->GetLocationAtDistance(d);
        // Compared with plain equality and not with Near, because even a difference in the last
        // bit counts as a failure here.
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << "at " << d;
    }
}

// Moving a node announces the curves that touch it and leaves the list notice silent. An end node
// touches one curve and the middle node two, so moving nodes 0, 1 and 2 reports 0, then 0 and 1,
// then 1. Adding or removing a node raises the list notice once each.
TEST_F(SplineTest, EditsAnnounceNodeListAndSegmentChanges) {
    Spline* spline = MakeSpline({SplineNode({0, 0, 0}, {0, 0, 1}), SplineNode({0, 0, 5}, {0, 0, 6}),
                                 SplineNode({0, 0, 10}, {0, 0, 11})});
    int listChanges = 0;
    std::vector<int> curveChanges;
    // The subscriptions must be kept in variables, since a callback is heard only while its
    // subscription is held.
    Subscription list = spline->OnNodeListChanged([&] { ++listChanges; });
    Subscription curves = spline->OnCurveChanged([&](int index) { curveChanges.push_back(index); });

    spline->SetNode(0, SplineNode({1, 0, 0}, {1, 0, 1}));
    spline->SetNode(1, SplineNode({0, 2, 5}, {0, 2, 6}));
    spline->SetNode(2, SplineNode({0, 0, 12}, {0, 0, 13}));
    EXPECT_EQ(curveChanges, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(listChanges, 0);
    EXPECT_TRUE(Near(spline->GetLocation(2.0f), {0, 0, 12})) << "a moved node is sampled at once";

    spline->AddNode(SplineNode({0, 0, 20}, {0, 0, 21}));
    spline->RemoveNode(0);
    EXPECT_EQ(listChanges, 2);
    EXPECT_EQ(spline->curves().size(), 2u);
    // One added and one removed leaves three nodes, so 3 is the first index past the end.
    EXPECT_THROW(spline->RemoveNode(3), std::out_of_range);
    EXPECT_THROW(spline->SetNode(-1, SplineNode()), std::out_of_range);

    list.Reset();
    spline->Clear();
    EXPECT_EQ(listChanges, 2) << "a dropped subscription hears nothing";

    DestroyImmediate(spline->gameObject());
    curves.Reset();  // the spline is gone: dropping the subscription must not touch it
}

}  // namespace
