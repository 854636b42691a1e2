/*
 * Checks the triangle lists that ImageMesh builds for simple, sliced, tiled and filled images. The
 * tests do not compare whole meshes point by point: Area measures how much is drawn, Covers tells
 * whether a given point is drawn, and a few corner points are read directly. A mesh is a flat list
 * in which every three points form a triangle, with y growing upwards. Tests that index a point
 * depend on the order in which ImageMesh emits them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/desktop/ImageMesh.h"

namespace {

using engine::Image;
using engine::ImageMesh;
using engine::MeshPoint;
using engine::Vector2;

// Sums half the absolute cross product of each triangle, so the winding does not matter.
// Overlapping triangles count twice, which makes an overlap show up as too large an area.
float Area(const std::vector<MeshPoint>& mesh) {
    float area = 0.0f;
    // Written as i + 2 < size() because size() - 2 would wrap around for an empty mesh.
    for (std::size_t i = 0; i + 2 < mesh.size(); i += 3) {
        const Vector2 a = mesh[i].position, b = mesh[i + 1].position, c = mesh[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0f;
    }
    return area;
}

// A point is inside a triangle when it does not lie on different sides of its edges. Either
// winding works, and a point exactly on an edge counts as covered.
bool Covers(const std::vector<MeshPoint>& mesh, Vector2 p) {
    for (std::size_t i = 0; i + 2 < mesh.size(); i += 3) {
        const Vector2 a = mesh[i].position, b = mesh[i + 1].position, c = mesh[i + 2].position;
        const auto side = [&](Vector2 u, Vector2 v) {
            return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
        };
        const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
        const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(ImageMeshTest, SimpleAndPreservedAspect) {
    EXPECT_FLOAT_EQ(Area(ImageMesh::Simple({200, 100}, {10, 10}, false)), 20000.0f);
    // A square sprite in a wide rectangle keeps its shape, centred.
    const auto kept = ImageMesh::Simple({200, 100}, {10, 10}, true);
    // The sprite becomes 100 x 100 and spans x from 50 to 150, so x = 20 falls in the empty
    // margin.
    EXPECT_FLOAT_EQ(Area(kept), 10000.0f);
    EXPECT_TRUE(Covers(kept, {100, 50}));
    EXPECT_FALSE(Covers(kept, {20, 50}));
}

TEST(ImageMeshTest, SlicedCornersKeepTheirSize) {
    // Sprite 64 x 64 with 16-pixel borders in a 200 x 100 rectangle.
    const auto mesh = ImageMesh::Sliced({200, 100}, {64, 64}, {16, 16, 16, 16});
    // Three by three slices, each of two triangles with three points.
    EXPECT_EQ(mesh.size(), 9u * 6u);
    EXPECT_FLOAT_EQ(Area(mesh), 20000.0f);
    // The bottom-left corner slice maps 16 x 16 units onto the sprite's first quarter.
    const MeshPoint& corner = mesh[2];  // its top-right point
    EXPECT_FLOAT_EQ(corner.position.x, 16.0f);
    EXPECT_FLOAT_EQ(corner.position.y, 16.0f);
    EXPECT_FLOAT_EQ(corner.uv.x, 0.25f);
    EXPECT_FLOAT_EQ(corner.uv.y, 0.25f);
    // Borders wider than the rectangle shrink in proportion.
    const auto squeezed = ImageMesh::Sliced({20, 100}, {64, 64}, {16, 16, 16, 16});
    // Left and right borders need 32 units but have 20, so each shrinks to 16 x 20 / 32 = 10 and
    // the middle column has no width.
    EXPECT_FLOAT_EQ(squeezed[2].position.x, 10.0f);
    EXPECT_FLOAT_EQ(Area(squeezed), 2000.0f);
}

TEST(ImageMeshTest, TiledCutsTheLastRowAndColumn) {
    // 100 / 40 needs three columns and 50 / 40 needs two rows. The last column starts at 80 and is
    // cut to 20 units, its texture with it, so the picture is not squeezed.
    const auto mesh = ImageMesh::Tiled({100, 50}, {40, 40});
    EXPECT_EQ(mesh.size(), 3u * 2u * 6u);
    EXPECT_FLOAT_EQ(Area(mesh), 5000.0f);
    const MeshPoint& last = mesh.back();  // bottom-right point of the top-right tile
    EXPECT_FLOAT_EQ(last.position.x, 100.0f);
    EXPECT_FLOAT_EQ(last.uv.x, 0.5f);  // 20 of 40 units
    // One-unit tiles would need 100 million quads here; the cap limits the mesh.
    EXPECT_LE(ImageMesh::Tiled({10000, 10000}, {1, 1}).size() / 6,
              static_cast<std::size_t>(ImageMesh::kMaxTiles));
}

struct FillRow {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;  // of a 100 x 100 rectangle
    // A negative x means that there is no point to test, as in the row where nothing is filled.
    Vector2 inside;
    Vector2 outside;
};

TEST(ImageMeshTest, FillTable) {
    // The meaning of origin depends on the method: 0 is left for horizontal, bottom for vertical
    // and the wider radials, and bottom-left for radial 90. A clockwise quarter of radial 360 from
    // the bottom sweeps the lower left 50 x 50 square, hence 2500.
    const std::vector<FillRow> rows = {
        {"horizontal from the left", Image::FillMethod::Horizontal, 0, true, 0.25f, 2500, {10, 50}, {40, 50}},
        {"horizontal from the right",
         Image::FillMethod::Horizontal,
         1,
         true,
         0.25f,
         2500,
         {90, 50},
         {60, 50}},
        {"vertical from the bottom", Image::FillMethod::Vertical, 0, true, 0.5f, 5000, {50, 10}, {50, 90}},
        {"vertical from the top", Image::FillMethod::Vertical, 1, true, 0.5f, 5000, {50, 90}, {50, 10}},
        {"radial 360 from the bottom, clockwise",
         Image::FillMethod::Radial360,
         0,
         true,
         0.25f,
         2500,
         {10, 10},
         {90, 10}},
        {"radial 360 from the bottom, counter-clockwise",
         Image::FillMethod::Radial360,
         0,
         false,
         0.25f,
         2500,
         {90, 10},
         {10, 10}},
        {"radial 360 from the top, half",
         Image::FillMethod::Radial360,
         2,
         true,
         0.5f,
         5000,
         {90, 50},
         {10, 50}},
        {"radial 360 full", Image::FillMethod::Radial360, 1, true, 1.0f, 10000, {1, 1}, {-1, -1}},
        {"radial 180 from the bottom, clockwise",
         Image::FillMethod::Radial180,
         0,
         true,
         0.5f,
         5000,
         {10, 10},
         {90, 10}},
        {"radial 90 from the bottom-left, counter-clockwise",
         Image::FillMethod::Radial90,
         0,
         false,
         0.5f,
         5000,
         {90, 10},
         {10, 90}},
        {"nothing filled", Image::FillMethod::Radial90, 0, true, 0.0f, 0, {-1, -1}, {50, 50}},
    };
    for (const FillRow& row : rows) {
        const auto mesh = ImageMesh::Filled({100, 100}, row.method, row.origin, row.clockwise, row.amount);
        EXPECT_NEAR(Area(mesh), row.area, 0.5f) << row.name;
        if (row.inside.x >= 0) {
            EXPECT_TRUE(Covers(mesh, row.inside)) << row.name;
        }
        EXPECT_FALSE(Covers(mesh, row.outside)) << row.name;
        for (const MeshPoint& p : mesh) {
            // Filling cuts the picture instead of squeezing it: a horizontal fill of 0.25 ends at
            // x = 25 with u = 0.25, not 1.
            EXPECT_NEAR(p.uv.x, p.position.x / 100.0f, 1e-5f) << row.name;
            EXPECT_NEAR(p.uv.y, p.position.y / 100.0f, 1e-5f) << row.name;
        }
    }
}

}  // namespace
