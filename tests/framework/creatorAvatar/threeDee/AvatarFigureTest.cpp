// The tests' box figures, read by the client's COLLADA reader and by Assimp as an outside check:
// both see the same positions, joints, inverse bind matrices and weights, and skinning at the
// bind pose leaves every position where the file puts it.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <map>
#include <set>

#include "platform/threed/ColladaDocument.h"
#include "platform/threed/MeshContainer.h"
#include "platform/threed/Model.h"
#include "support/AvatarFigureWriter.h"

namespace kalvo {
namespace {

using platform::threed::ColladaDocument;
using platform::threed::Model;
using testing::NodeNaming;

struct FigureCase {
    const char* name;
    NodeNaming naming;
    bool pet;
    double height;  // from the feet to the top of the head
};

const FigureCase kFigures[] = {
    {"avatar, plain node ids", NodeNaming::Plain, false, 98},
    {"avatar, \"-node\" ids", NodeNaming::NodeSuffix, false, 98},
    {"pet, plain node ids", NodeNaming::Plain, true, 49},
    {"pet, \"-node\" ids", NodeNaming::NodeSuffix, true, 49},
};

std::string figureText(const FigureCase& c) {
    testing::FigureOptions options;
    options.naming = c.naming;
    options.pet = c.pet;
    return testing::writeFigure(options);
}

TEST(AvatarFigureTest, AssimpReadsTheSamePositionsJointsInverseBindMatricesAndWeights) {
    for (const auto& c : kFigures) {
        SCOPED_TRACE(c.name);
        const std::string text = figureText(c);
        const auto doc = ColladaDocument::parse(text);
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFileFromMemory(text.data(), text.size(), 0, "dae");
        ASSERT_NE(scene, nullptr) << importer.GetErrorString();
        ASSERT_EQ(scene->mNumMeshes, doc->geometries.size());
        ASSERT_EQ(doc->skins.size(), doc->geometries.size());
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            const aiMesh* mesh = scene->mMeshes[m];
            // Assimp keeps the document's order of geometries and writes one vertex per corner.
            const auto& geometry = doc->geometries[m];
            const auto skinOf = std::find_if(doc->skins.begin(), doc->skins.end(),
                                             [&](const auto& s) { return s.geometry == geometry.id; });
            ASSERT_NE(skinOf, doc->skins.end());
            const auto& skin = *skinOf;
            ASSERT_EQ(geometry.parts.size(), 1u);
            const auto& corners = geometry.parts.front().positions;
            SCOPED_TRACE(geometry.name);
            ASSERT_EQ(mesh->mNumVertices, corners.size());
            for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
                const auto& p = geometry.positions[std::size_t(corners[v])];
                EXPECT_NEAR(mesh->mVertices[v].x, p.x, 1e-4);
                EXPECT_NEAR(mesh->mVertices[v].y, p.y, 1e-4);
                EXPECT_NEAR(mesh->mVertices[v].z, p.z, 1e-4);
            }
            // Assimp lists the joints that carry weight; each is one of the skin's (the same node),
            // with the same inverse bind matrix and the same weight on every corner of a position.
            std::map<std::pair<int, unsigned>, double> assimpWeights;  // (joint, corner) -> weight
            for (unsigned b = 0; b < mesh->mNumBones; ++b) {
                const aiBone* bone = mesh->mBones[b];
                const std::string name = bone->mName.C_Str();
                // Assimp names a joint by the id of the node it resolves the skin's name to.
                const auto it = std::find_if(skin.joints.begin(), skin.joints.end(), [&](const std::string& j) {
                    const int node = doc->joint(j);
                    return node >= 0 && doc->nodes[std::size_t(node)].id == name;
                });
                ASSERT_NE(it, skin.joints.end()) << name;
                const auto joint = std::size_t(it - skin.joints.begin());
                const aiMatrix4x4& o = bone->mOffsetMatrix;
                const float rows[16] = {o.a1, o.a2, o.a3, o.a4, o.b1, o.b2, o.b3, o.b4,
                                        o.c1, o.c2, o.c3, o.c4, o.d1, o.d2, o.d3, o.d4};
                for (int i = 0; i < 16; ++i)
                    EXPECT_NEAR(rows[i], skin.inverseBind[joint].m[std::size_t(i)], 1e-4) << name;
                for (unsigned w = 0; w < bone->mNumWeights; ++w)
                    assimpWeights[{int(joint), bone->mWeights[w].mVertexId}] = bone->mWeights[w].mWeight;
            }
            std::size_t ownPairs = 0;
            for (unsigned v = 0; v < corners.size(); ++v)
                for (const auto& [joint, weight] : skin.weights[std::size_t(corners[v])]) {
                    ++ownPairs;
                    const auto found = assimpWeights.find({joint, v});
                    ASSERT_NE(found, assimpWeights.end())
                        << "corner " << v << " joint " << skin.joints[std::size_t(joint)];
                    EXPECT_NEAR(found->second, weight, 1e-6);
                }
            EXPECT_EQ(assimpWeights.size(), ownPairs) << "Assimp sees weights the file does not give";
        }
    }
}

TEST(AvatarFigureTest, AtTheBindPoseSkinningKeepsThePositionsAndTheFigureHasItsHeight) {
    for (const auto& c : kFigures) {
        SCOPED_TRACE(c.name);
        const auto doc = ColladaDocument::parse(figureText(c));
        Model model(doc);
        // Every joint is animated in the figure's own file, so the channels drive every joint node.
        EXPECT_EQ(model.channels().size(), doc->nodes.size() - doc->geometries.size());
        model.poseAt(0);
        const auto posed = model.posedPositions();
        ASSERT_EQ(posed.size(), doc->geometries.size());
        double low = 1e9, high = -1e9;
        for (std::size_t g = 0; g < posed.size(); ++g) {
            const auto& own = doc->geometries[g].positions;
            ASSERT_EQ(posed[g].size(), own.size());
            for (std::size_t i = 0; i < own.size(); ++i) {
                EXPECT_NEAR(posed[g][i].x, own[i].x, 1e-4);
                EXPECT_NEAR(posed[g][i].y, own[i].y, 1e-4);
                EXPECT_NEAR(posed[g][i].z, own[i].z, 1e-4);
                low = std::min(low, own[i].y);
                high = std::max(high, own[i].y);
            }
        }
        EXPECT_DOUBLE_EQ(low, 0);
        EXPECT_DOUBLE_EQ(high, c.height);
    }
}

// A joint turned by an animation key moves the corners bound to it and leaves the others.
TEST(AvatarFigureTest, AnAnimatedKeyBendsOnlyTheBoxesOfItsJoint) {
    testing::FigureOptions options;
    options.items = {"arms", "legs"};
    options.keys = {testing::Key{}, testing::Key{{{"Bip01_L_UpperArm", {0, 0, 90}, {}}}}};
    Model model(ColladaDocument::parse(testing::writeFigure(options)));
    model.poseAt(0);
    const auto rest = model.posedPositions();
    model.poseAt(1);
    const auto turned = model.posedPositions();
    ASSERT_EQ(rest.size(), 2u);
    // The left arm's box is the first eight positions of "arms": all follow the upper arm.
    for (std::size_t i = 0; i < 8; ++i) EXPECT_GT(std::abs(turned[0][i].x - rest[0][i].x), 1) << i;
    for (std::size_t i = 8; i < 16; ++i) EXPECT_NEAR(turned[0][i].x, rest[0][i].x, 1e-9) << i;
    for (std::size_t i = 0; i < rest[1].size(); ++i) EXPECT_NEAR(turned[1][i].y, rest[1][i].y, 1e-9) << "legs";
}

TEST(AvatarFigureTest, EachItemFileHoldsOneMeshAndTheThreeContainersGiveItsText) {
    for (const auto& item : testing::avatarItems()) {
        SCOPED_TRACE(item.name);
        const std::string text = testing::writeFigureItem(item.name, NodeNaming::NodeSuffix);
        const auto doc = ColladaDocument::parse(text);
        ASSERT_EQ(doc->geometries.size(), 1u);
        EXPECT_EQ(doc->geometries.front().name, item.name);
        ASSERT_NE(doc->material("Material__2986"), nullptr);
        EXPECT_EQ(doc->material("Material__2986")->image, item.name + ".png");
        for (auto container :
             {testing::MeshContainer::Compressed, testing::MeshContainer::Text, testing::MeshContainer::Zip}) {
            const std::string bytes = testing::meshResource(text, container);
            const auto read = platform::threed::MeshContainer::read(
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
            ASSERT_TRUE(read.text.has_value()) << read.failure;
            EXPECT_EQ(*read.text, text);
        }
    }
}

TEST(AvatarFigureTest, TexturesKeepShadeInGreenHighlightInBlueAndShapeInAlpha) {
    const auto texels = testing::textureTexels(3, 2, [](int x, int y) {
        return testing::TexturePixel{uint8_t(10 * x), uint8_t(100 + y), uint8_t(x ? 255 : 0)};
    });
    const std::vector<uint32_t> expected = {0x00000064, 0xFF000A64, 0xFF001464, 0x00000065, 0xFF000A65, 0xFF001465};
    EXPECT_EQ(texels, expected);
    const auto png = testing::writeFigureTexture(8, 8);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
}

}  // namespace
}  // namespace kalvo
