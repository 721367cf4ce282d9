/*
 * Draws a small textured quad through renderModels and compares single pixels of the target
 * bitmap, then checks the camera's angles on their own. The quad comes from an inline COLLADA
 * text, its bitmap has a different colour in each corner, and the camera looks at it head-on, so
 * where a pixel lies tells which part of the picture landed there. The expected positions follow
 * from the scale of 3 pixels a unit and the origin passed to renderModels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/threed/Model.h"

namespace kalvo::platform::threed {
namespace {

// A quad 10 wide and 20 high standing on the origin, its picture's corners in four colours.
std::shared_ptr<ColladaDocument> quad() {
    // Vertices 0 to 3 are bottom left, bottom right, top left and top right, with texture
    // coordinates from (0,0) at the bottom left to (1,1) at the top right. The triangles 0-1-3 and
    // 0-3-2 share a diagonal. In the index list, vertex and texture index alternate.
    return ColladaDocument::parse(R"(<COLLADA version="1.4.1">
 <library_materials><material id="m" name="Material__2986"/></library_materials>
 <library_geometries><geometry id="q"><mesh>
  <source id="p"><float_array count="12">-5 0 0 5 0 0 -5 20 0 5 20 0</float_array>
   <technique_common><accessor count="4" stride="3"/></technique_common></source>
  <source id="t"><float_array count="8">0 0 1 0 0 1 1 1</float_array>
   <technique_common><accessor count="4" stride="2"/></technique_common></source>
  <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
  <triangles material="s" count="2"><input semantic="VERTEX" source="#v" offset="0"/>
   <input semantic="TEXCOORD" source="#t" offset="1" set="0"/><p>0 0 1 1 3 3 0 0 3 3 2 2</p></triangles>
 </mesh></geometry></library_geometries>
 <library_visual_scenes><visual_scene id="vs"><node id="n"><instance_geometry url="#q">
  <bind_material><technique_common><instance_material symbol="s" target="#m"/></technique_common></bind_material>
 </instance_geometry></node></visual_scene></library_visual_scenes>
</COLLADA>)");
}

std::shared_ptr<BitmapData> corners() {
    auto b = std::make_shared<BitmapData>(2, 2, true, 0);
    b->setPixel32(0, 0, 0xFFFF0000);  // top left
    b->setPixel32(1, 0, 0xFF00FF00);
    b->setPixel32(0, 1, 0xFF0000FF);
    b->setPixel32(1, 1, 0x00000000);  // bottom right: nothing
    return b;
}

Camera front() {
    Camera c;
    // The camera stands at negative z and looks towards positive z, so the model with the smaller
    // z is the nearer one.
    c.position = {0, 0, -1000};
    c.lookAt({0, 0, 0});
    return c;
}

TEST(RasteriserTest, ATexturedQuadLandsOnItsPixelsAtThreePixelsAUnit) {
    Model model(quad());
    // The bitmap is bound by the material's name here; the overlap test binds it by the id, "m".
    ASSERT_TRUE(model.setMaterialBitmap("Material__2986", corners()));
    BitmapData target(100, 100, true, 0);
    // The model's origin lands on pixel (50, 80). Its y points up while the bitmap's rows run
    // down, so the quad's top is at 80 - 20 * 3 = 20.
    renderModels({&model}, front(), target, 50, 80);
    // 30 × 60 pixels: x 35 to 65, y 20 to 80.
    EXPECT_EQ(target.getPixel32(40, 30), 0xFFFF0000u);
    EXPECT_EQ(target.getPixel32(60, 30), 0xFF00FF00u);
    EXPECT_EQ(target.getPixel32(40, 70), 0xFF0000FFu);
    EXPECT_EQ(target.getPixel32(60, 70), 0u) << "a transparent texel leaves the pixel";
    EXPECT_EQ(target.getPixel32(34, 50), 0u);
    EXPECT_EQ(target.getPixel32(65, 50), 0u) << "the right edge is not the quad's";
    EXPECT_EQ(target.getPixel32(50, 19), 0u);
    EXPECT_EQ(target.getPixel32(50, 80), 0u);
    // The orthographic scale scales the picture about the origin.
    Camera half = front();
    // Now a unit is 1.5 pixels: the quad spans x 42.5 to 57.5 and y 50 to 80, so column 43 is
    // inside and column 41 outside.
    half.orthographicScale = 0.5;
    BitmapData small(100, 100, true, 0);
    renderModels({&model}, half, small, 50, 80);
    EXPECT_EQ(small.getPixel32(43, 52), 0xFFFF0000u);
    EXPECT_EQ(small.getPixel32(41, 52), 0u);
}

// The nearer model wins wherever both cover a pixel, in either order; a model turned away is
// drawn from behind (mirrored).
TEST(RasteriserTest, DepthDecidesOverlapsInEitherOrderAndBackFacesAreDrawn) {
    Model far(quad()), nearer(quad());
    far.setMaterialBitmap("m", corners());
    // With a single texel the whole quad is yellow, whatever the texture coordinate.
    auto yellow = std::make_shared<BitmapData>(1, 1, true, 0xFFFFFF00);
    nearer.setMaterialBitmap("m", yellow);
    // Four units to the right is 12 pixels: this quad covers x 47 to 77, the far one 35 to 65.
    // Column 40 shows the far one alone, 55 lies under both and 70 belongs to the nearer one
    // alone.
    nearer.position = {4, 0, -1};
    for (bool nearFirst : {false, true}) {
        BitmapData target(100, 100, true, 0);
        renderModels(nearFirst ? std::vector<const Model*>{&nearer, &far} : std::vector<const Model*>{&far, &nearer},
                     front(), target, 50, 80);
        EXPECT_EQ(target.getPixel32(40, 30), 0xFFFF0000u) << nearFirst;
        EXPECT_EQ(target.getPixel32(55, 30), 0xFFFFFF00u) << "the nearer quad covers the far one, " << nearFirst;
        EXPECT_EQ(target.getPixel32(70, 30), 0xFFFFFF00u) << nearFirst;
    }
    Model back(quad());
    back.setMaterialBitmap("m", corners());
    // The half turn maps x to -x, so the quad covers the same pixels with its sides swapped.
    back.rotationY = 180;
    BitmapData target(100, 100, true, 0);
    renderModels({&back}, front(), target, 50, 80);
    EXPECT_EQ(target.getPixel32(60, 30), 0xFFFF0000u) << "seen from behind, the picture's left is on the right";
    EXPECT_EQ(target.getPixel32(40, 30), 0xFF00FF00u);
}

TEST(RasteriserTest, APitchTipsTheViewAboutTheCamerasRightAxis) {
    Camera c;
    c.position = {0, 2000, -2000};
    c.lookAt({0, 0, 0});
    // A view that points down has a negative y, hence the sign. From (0, 2000, -2000) to the
    // origin it falls as far as it goes forward, which is 45 degrees.
    EXPECT_NEAR(std::asin(-c.forward().y) * 180 / std::numbers::pi, 45, 1e-9);
    c.pitch(-18);
    EXPECT_NEAR(std::asin(-c.forward().y) * 180 / std::numbers::pi, 27, 1e-9) << "18 degrees less steeply down";
    // The right axis is the one turned about, so it must not move, and up has to stay
    // perpendicular to forward.
    EXPECT_NEAR(c.right().x, 1, 1e-12);
    EXPECT_NEAR(c.up().dot(c.forward()), 0, 1e-12);
}

}  // namespace
}  // namespace kalvo::platform::threed
