/*
 * Builds one small COLLADA figure as text and checks it at two levels: the document that
 * ColladaDocument::parse reads from it, and the vertices that Model computes from that document.
 * Damaged copies of the same text check that parsing stops with a fitting reason. In the Model
 * tests control runs from parse to Model, then poseAt picks a key and posedPositions reads the
 * result, so the pose is state kept in the model between the two calls. After an edit to the
 * document, rebuildChannels comes before the channels are read again.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/threed/ColladaDocument.h"
#include "platform/threed/Model.h"

namespace kalvo::platform::threed {
namespace {

// A two-joint figure: a quad of four positions in the x/y plane, the lower two bound to "root",
// the upper left to "arm", the upper right half to each. "arm" sits 10 up; its animation has a
// key at the bind pose, one 10 further up, and one 10 right of that.
std::string figure(const std::string& extraMesh = "", const std::string& weightsV = "0 0 0 1 1 2 0 3 1 4") {
    // Matrices are written row by row, so a move stands in the fourth number of a row: "0 1 0 10"
    // is 10 up. The polylist's <p> holds pairs of position and texture coordinate index. weightsV
    // holds pairs of joint and weight index, dealt out by <vcount> 1 1 1 2: the first three
    // vertices take one pair each and the fourth takes "0 3 1 4", which is weight 0.5 on both
    // joints. extraMesh lands inside the same <mesh>, after the polylist.
    return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
 <library_images><image id="skin-img"><init_from>A.PNG</init_from></image></library_images>
 <library_effects><effect id="fx"><profile_COMMON>
  <newparam sid="surf"><surface type="2D"><init_from>skin-img</init_from></surface></newparam>
  <technique sid="common"><phong><diffuse><texture texture="samp" texcoord="UV"/></diffuse></phong></technique>
 </profile_COMMON></effect></library_effects>
 <library_materials><material id="mat-1" name="Material__2986"><instance_effect url="#fx"/></material></library_materials>
 <library_geometries><geometry id="quad" name="Quad"><mesh>
  <source id="quad-pos"><float_array id="quad-pos-a" count="12">-5 0 0  5 0 0  -5 20 0  5 20 0</float_array>
   <technique_common><accessor source="#quad-pos-a" count="4" stride="3"/></technique_common></source>
  <source id="quad-uv"><float_array id="quad-uv-a" count="8">0 0 1 0 0 1 1 1</float_array>
   <technique_common><accessor source="#quad-uv-a" count="4" stride="2"/></technique_common></source>
  <vertices id="quad-vtx"><input semantic="POSITION" source="#quad-pos"/></vertices>
  <polylist material="skinSymbol" count="1">
   <input semantic="VERTEX" source="#quad-vtx" offset="0"/>
   <input semantic="TEXCOORD" source="#quad-uv" offset="1" set="0"/>
   <vcount>4</vcount><p>0 0 1 1 3 3 2 2</p>
  </polylist>)" +
           extraMesh + R"(
 </mesh></geometry></library_geometries>
 <library_controllers><controller id="quad-skin"><skin source="#quad">
  <bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>
  <source id="j"><Name_array count="2">root arm</Name_array></source>
  <source id="ibm"><float_array count="32">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1  1 0 0 0 0 1 0 -10 0 0 1 0 0 0 0 1</float_array>
   <technique_common><accessor source="#ibm" count="2" stride="16"/></technique_common></source>
  <source id="w"><float_array count="5">1 1 1 0.5 0.5</float_array></source>
  <joints><input semantic="JOINT" source="#j"/><input semantic="INV_BIND_MATRIX" source="#ibm"/></joints>
  <vertex_weights count="4"><input semantic="JOINT" source="#j" offset="0"/><input semantic="WEIGHT" source="#w" offset="1"/>
   <vcount>1 1 1 2</vcount><v>)" +
           weightsV + R"(</v></vertex_weights>
 </skin></controller></library_controllers>
 <library_animations><animation id="arm-anim">
  <source id="t"><float_array count="3">0 1 2</float_array></source>
  <source id="m"><float_array count="48">1 0 0 0 0 1 0 10 0 0 1 0 0 0 0 1  1 0 0 0 0 1 0 20 0 0 1 0 0 0 0 1  1 0 0 10 0 1 0 20 0 0 1 0 0 0 0 1</float_array>
   <technique_common><accessor source="#m" count="3" stride="16"/></technique_common></source>
  <sampler id="s"><input semantic="INPUT" source="#t"/><input semantic="OUTPUT" source="#m"/></sampler>
  <channel source="#s" target="arm-node/matrix"/>
 </animation></library_animations>
 <library_visual_scenes><visual_scene id="scene">
  <node id="root-node" sid="root" name="root" type="JOINT"><matrix sid="matrix">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>
   <node id="arm-node" sid="arm" name="arm" type="JOINT"><matrix sid="matrix">1 0 0 0 0 1 0 10 0 0 1 0 0 0 0 1</matrix></node>
  </node>
  <node id="body" name="body"><instance_controller url="#quad-skin"><skeleton>#root-node</skeleton>
   <bind_material><technique_common><instance_material symbol="skinSymbol" target="#mat-1"/></technique_common></bind_material>
  </instance_controller></node>
 </visual_scene></library_visual_scenes>
 <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>)";
}

TEST(ColladaDocumentTest, AFigureReadsWithItsMeshSkinMaterialNodesAndAnimations) {
    auto doc = ColladaDocument::parse(figure());
    // The ASSERT checks on sizes and pointers stand before the indexing that relies on them: a
    // failure ends the test there instead of reading past a vector or through null.
    ASSERT_EQ(doc->geometries.size(), 1u);
    const auto& g = doc->geometries[0];
    EXPECT_EQ(g.positions.size(), 4u);
    EXPECT_EQ(g.uvs.size(), 4u);
    ASSERT_EQ(g.parts.size(), 1u);
    // The quad became a fan of two triangles.
    EXPECT_EQ(g.parts[0].positions, (std::vector<int>{0, 1, 3, 0, 3, 2}));
    // A part keeps the symbol used in the mesh, not a material id. The node's instance maps that
    // symbol to "mat-1", as checked further down.
    EXPECT_EQ(g.parts[0].material, "skinSymbol");
    ASSERT_NE(doc->material("Material__2986"), nullptr);
    EXPECT_EQ(doc->material("Material__2986")->image, "A.PNG");
    // The pointers are compared, so the id and the name must lead to the same material object, not
    // to two equal ones.
    EXPECT_EQ(doc->material("mat-1"), doc->material("Material__2986"));

    ASSERT_EQ(doc->skins.size(), 1u);
    const auto& skin = doc->skins[0];
    EXPECT_EQ(skin.joints, (std::vector<std::string>{"root", "arm"}));
    // Row 1, column 3 is the move in y: "arm" sits at 10, so its inverse bind matrix brings it
    // back by -10.
    EXPECT_DOUBLE_EQ(skin.inverseBind[1].at(1, 3), -10);
    ASSERT_EQ(skin.weights.size(), 4u);
    // The weight indices 3 and 4 have been replaced by the values they point at, leaving pairs of
    // joint index and weight.
    EXPECT_EQ(skin.weights[3], (std::vector<std::pair<int, double>>{{0, 0.5}, {1, 0.5}}));

    ASSERT_EQ(doc->nodes.size(), 3u);
    // Nodes are stored in document order with parents before children: root-node is 0, arm-node 1
    // and body 2. The arm hangs under node 0, so only 0 and 2 are roots.
    EXPECT_EQ(doc->roots, (std::vector<int>{0, 2}));
    EXPECT_EQ(doc->nodes[1].parent, 0);
    EXPECT_TRUE(doc->nodes[1].joint);
    // The lookup takes the joint name the skin uses, "arm", and not the node id "arm-node".
    EXPECT_EQ(doc->joint("arm"), 1);
    EXPECT_EQ(doc->nodes[2].instances[0].materials.at("skinSymbol"), "mat-1");

    ASSERT_EQ(doc->animations.size(), 1u);
    const auto& a = doc->animations[0];
    EXPECT_EQ(a.id, "arm-anim");
    ASSERT_EQ(a.channels.size(), 1u);
    EXPECT_EQ(a.channels[0].target, "arm-node/matrix");
    ASSERT_NE(a.source("m"), nullptr);
    // Elements are counted, not numbers: 48 floats at a stride of 16 make 3 matrices, one for each
    // key time.
    EXPECT_EQ(a.source("m")->count(), 3u);
    EXPECT_EQ(a.sampler("s")->inputs.at("OUTPUT"), "m");
}

TEST(ColladaDocumentTest, TargetAddressesReadAndWriteBack) {
    // The expected pieces of one address. A piece the address lacks is an empty string or an empty
    // list.
    struct Case {
        const char* text;
        const char* node;
        const char* sid;
        const char* member;
        std::vector<int> indices;
    };
    for (const Case& c :
         {Case{"arm-node/matrix", "arm-node", "matrix", "", {}}, Case{"Bip01/transform", "Bip01", "transform", "", {}},
          Case{"n/rotateY.ANGLE", "n", "rotateY", "ANGLE", {}}, Case{"n/translate.X", "n", "translate", "X", {}},
          Case{"n/matrix(1)(3)", "n", "matrix", "", {1, 3}}, Case{"lonely", "lonely", "", "", {}}}) {
        const auto t = TargetAddress::parse(c.text);
        EXPECT_EQ(t.nodeId, c.node) << c.text;
        EXPECT_EQ(t.sid, c.sid) << c.text;
        EXPECT_EQ(t.member, c.member) << c.text;
        EXPECT_EQ(t.indices, c.indices) << c.text;
        // Writing back must give the exact input, so "lonely" gets no trailing slash and
        // "n/matrix(1)(3)" keeps its brackets instead of turning into a member.
        EXPECT_EQ(t.str(), c.text);
    }
}

TEST(ColladaDocumentTest, BrokenDocumentsFailWithAReason) {
    struct Case {
        std::string what;
        std::string xml;
        std::string reason;
    };
    const std::string good = figure();
    // Changes the first match only, so the stride case hits the positions' accessor. The text to
    // replace must occur in the figure: otherwise find returns npos and replace throws
    // std::out_of_range, which fails the test.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Each bad index is past a short list: there are 4 positions, 4 texture coordinates, 2 joints
    // and 5 weights. The short lists stop early: 5 of the 8 polygon indices, and 8 of the 10
    // weight numbers that <vcount> calls for.
    const std::vector<Case> cases = {
        {"not XML", "<COLLADA", "not XML"},
        {"another root", "<X/>", "no COLLADA element"},
        {"a document type", "<!DOCTYPE COLLADA [<!ENTITY e \"x\">]><COLLADA/>", "document type"},
        {"a position past the list", replaced("<p>0 0 1 1 3 3 2 2</p>", "<p>0 0 1 1 9 3 2 2</p>"),
         "position that is not there"},
        {"a short index list", replaced("<p>0 0 1 1 3 3 2 2</p>", "<p>0 0 1 1 3</p>"), "short index list"},
        {"texture coordinates past the list", replaced("<p>0 0 1 1 3 3 2 2</p>", "<p>0 0 1 7 3 3 2 2</p>"),
         "texture coordinates"},
        {"a word among numbers", replaced("-5 0 0  5 0 0", "-5 0 x  5 0 0"), "not a number"},
        {"a stride of 0", replaced("count=\"4\" stride=\"3\"", "count=\"4\" stride=\"0\""), "stride"},
        {"a weight past the list", figure("", "0 0 0 1 1 2 0 3 1 9"), "weight that is not there"},
        {"a joint past the list", figure("", "0 0 0 1 5 2 0 3 1 4"), "joint that is not there"},
        {"a short weight list", figure("", "0 0 0 1 1 2 0 3"), "short weight list"},
        {"a missing controller", replaced("url=\"#quad-skin\"", "url=\"#gone\""), "lacks"},
        {"two coordinate sources",
         figure(
             R"(<triangles material="x" count="1"><input semantic="VERTEX" source="#quad-vtx" offset="0"/><input semantic="TEXCOORD" source="#other" offset="1"/><p>0 0 1 1 2 2</p></triangles>)"),
         "two texture coordinate sources"},
    };
    for (const auto& c : cases) {
        try {
            ColladaDocument::parse(c.xml);
            ADD_FAILURE() << c.what << " was read";
        } catch (const ColladaError& e) {
            // The reason only has to occur somewhere in the message, so the wording around it may
            // change without breaking the test.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// Skinning follows the joints: at the bind pose nothing moves; a joint's move carries its
// vertices fully and the shared vertex by its weight; a key past the last holds the last.
TEST(ModelTest, SkinningPosesEveryVertexByItsJointsWeights) {
    Model model(ColladaDocument::parse(figure()));
    ASSERT_EQ(model.channels().size(), 1u);
    EXPECT_EQ(model.totalFrames(), 3);
    // A copy of the unposed positions, kept as the base that the posed ones are measured against.
    const auto rest = model.document().geometries[0].positions;
    // Poses the model first, then reads the positions of its single skinned mesh. EXPECT_EQ does
    // not stop the test, so the empty case returns an empty list here instead of indexing all[0].
    auto posed = [&](int key) {
        model.poseAt(key);
        auto all = model.posedPositions();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? std::vector<Vec3>{} : all[0];
    };
    auto near = [](const Vec3& a, const Vec3& b) { return (a - b).length() < 1e-9; };
    // Key 0 puts the arm at 10, and the inverse bind's -10 cancels it, so each vertex lands on its
    // rest position.
    auto bind = posed(0);
    for (std::size_t i = 0; i < rest.size(); ++i) EXPECT_TRUE(near(bind[i], rest[i])) << "vertex " << i;
    // Key 1 puts the arm at 20, and 20 - 10 leaves a move of 10 up. Vertex 3 gets 0.5 * 0 from the
    // root and 0.5 * 10 from the arm, which is 5.
    auto up = posed(1);
    EXPECT_TRUE(near(up[0], rest[0])) << "the root's vertex stays";
    EXPECT_TRUE(near(up[2], rest[2] + Vec3{0, 10, 0})) << "the arm's vertex follows it";
    EXPECT_TRUE(near(up[3], rest[3] + Vec3{0, 5, 0})) << "half on each joint: half the move, " << up[3].y;
    auto past = posed(7);
    EXPECT_TRUE(near(past[2], rest[2] + Vec3{10, 10, 0})) << "key 7 holds the last key";
}

TEST(ModelTest, ChannelsAreRebuiltFromTheEditedDocumentAndUnknownTargetsLeftOut) {
    Model model(ColladaDocument::parse(figure()));
    // A reference into the model's own document, so assigning the target edits what
    // rebuildChannels reads. It is used again after a rebuild, which therefore must not replace
    // the document's channel list.
    auto& channel = model.document().animations[0].channels[0];
    channel.target = "nobody/matrix";
    model.rebuildChannels();
    // A target whose node does not exist is no error: its channel is dropped, and with no channels
    // left the frame count falls to 0.
    EXPECT_TRUE(model.channels().empty());
    EXPECT_EQ(model.totalFrames(), 0);
    channel.target = "arm-node/matrix";
    model.rebuildChannels();
    ASSERT_EQ(model.channels().size(), 1u);
    EXPECT_EQ(model.channels()[0].keyCount(), 3u);
}

TEST(ModelTest, PlacementTurnsTheModelsOwnXTowardTheGivenRotation) {
    Model model(ColladaDocument::parse(figure()));
    model.rotationY = 90;
    model.scale = 2;
    model.position = {1, 2, 3};
    // No key has been posed, so this is the rest pose with the placement applied. Scale and turn
    // come before the move: (5, 0, 0) doubles to (10, 0, 0), turns to (0, 0, -10) and moves by (1,
    // 2, 3) to (1, 2, -7).
    const auto p = model.posedPositions()[0];
    // Vertex 1 is (5, 0, 0): +x turned by 90 faces (0, 0, -1).
    EXPECT_NEAR(p[1].x, 1, 1e-9);
    EXPECT_NEAR(p[1].y, 2, 1e-9);
    EXPECT_NEAR(p[1].z, 3 - 10, 1e-9);
    // An unknown material name is reported by the return value, not by an exception.
    EXPECT_FALSE(model.setMaterialBitmap("Material__9999", nullptr));
    EXPECT_TRUE(model.hasMaterial("Material__2986"));
}

}  // namespace
}  // namespace kalvo::platform::threed
