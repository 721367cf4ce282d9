/*
 * Writes the assets of a simple box figure for tests: COLLADA meshes skinned to the avatar or pet
 * skeleton, animation files, textures and the containers around them. writeFigure() picks the
 * items, then adds a geometry and a controller per item, the animation library, the joint nodes
 * and a scene that ties them together by id. The order of the items in scaledItems() also fixes
 * the band of the shared picture that an item uses, so the mesh and writeBandPicture() agree
 * through figureBand(). A pet uses the same boxes and joints at half size.
 */
#include "support/AvatarFigureWriter.h"

#include <algorithm>
#include <stdexcept>

#include "platform/amf/Zlib.h"
#include "support/PictureBytes.h"
#include "support/ZipWriter.h"

namespace kalvo::testing {

using avatarassets::matrixText;
using avatarassets::numberText;

namespace {

constexpr double kPetScale = 0.5;

// With the default share of 1, the top corners of a box follow the upper joint alone. Without an
// upper joint the whole box follows the one joint.
FigureBox box(std::array<double, 3> min, std::array<double, 3> max, std::string joint, std::string upper = {},
              double share = 1) {
    return FigureBox{min, max, std::move(joint), std::move(upper), share};
}

// The sizes are given for the avatar and multiplied by f: with 0.5 the body runs from y 26 to 41
// instead of 52 to 82. The position of an item in this list is its band number, so new items or
// another order change the texture layout and must stay in step with kBands.
std::vector<FigureItem> scaledItems(double f) {
    std::vector<FigureItem> items = {
        {"body", {box({-10, 52, -6}, {10, 82, 6}, "Bip01", "Bip01_Spine", 0.5)}},
        {"head", {box({-7, 82, -7}, {7, 98, 7}, "Bip01_Head")}},
        {"arms",
         {box({10, 52, -3}, {15, 82, 3}, "Bip01_L_Forearm", "Bip01_L_UpperArm"),
          box({-15, 52, -3}, {-10, 82, 3}, "Bip01_R_Forearm", "Bip01_R_UpperArm")}},
        {"legs",
         {box({2, 0, -4}, {10, 52, 4}, "Bip01_L_Calf", "Bip01_L_Thigh"),
          box({-10, 0, -4}, {-2, 52, 4}, "Bip01_R_Calf", "Bip01_R_Thigh")}},
    };
    for (auto& item : items)
        for (auto& b : item.boxes)
            for (int i = 0; i < 3; ++i) {
                b.min[std::size_t(i)] *= f;
                b.max[std::size_t(i)] *= f;
            }
    return items;
}

// Corner c of a box: bit 0 picks max x, bit 1 max y, bit 2 max z.
std::array<double, 3> corner(const FigureBox& b, int c) {
    return {c & 1 ? b.max[0] : b.min[0], c & 2 ? b.max[1] : b.min[1], c & 4 ? b.max[2] : b.min[2]};
}

// The six faces, each a quad turning counter-clockwise seen from outside.
constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};

std::string joined(const std::vector<std::string>& parts, const char* gap = " ") {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? gap : "") + parts[i];
    return out;
}

// Must equal the number of items in scaledItems(), since an item's index there is taken as its
// band.
constexpr int kBands = 4;

// The picture's corners for the faces (s t per corner, t = 1 at the top): the whole picture, or
// the item's band kept a texel or two inside its edges, so no face samples the band beside.
std::string uvs(const FigureItem& item, FigureTexture texture) {
    // An item without a band falls back to the whole picture. For the head, band 1, the top is 1 -
    // 0.25 - 1/128 = 0.7421875 and the bottom is 1 - 0.5 + 1/128 = 0.5078125.
    const int band = figureBand(item.name);
    if (texture == FigureTexture::Whole || band < 0) return "0 0 1 0 1 1 0 1";
    constexpr double inset = 1.0 / 128;
    const double top = 1 - double(band) / kBands - inset, bottom = 1 - double(band + 1) / kBands + inset;
    const std::string t = numberText(top), b = numberText(bottom);
    return "0 " + b + " 1 " + b + " 1 " + t + " 0 " + t;
}

// Builds the mesh of one item. A box gives 8 vertices and 12 triangles, so the arms with two boxes
// have 48 position numbers, 16 vertices and 24 triangles. Faces don't share picture corners by
// vertex: a triangle corner carries its own pair of vertex index and picture corner index.
std::string geometry(const FigureItem& item, FigureTexture texture) {
    const std::string g = item.name;
    std::vector<std::string> positions, corners;
    for (std::size_t b = 0; b < item.boxes.size(); ++b) {
        for (int c = 0; c < 8; ++c)
            for (double d : corner(item.boxes[b], c)) positions.push_back(numberText(d));
        for (const auto& face : kFaces) {
            // Vertices of earlier boxes come first, so the second box starts at index 8.
            const int base = int(b) * 8;
            // Two triangles a b c and a c d; the quad's corners take the picture's corners.
            for (int k : {0, 1, 2, 0, 2, 3})
                corners.push_back(std::to_string(base + face[k]) + " " + std::to_string(k));
        }
    }
    const std::string positionCount = std::to_string(positions.size());
    return "  <geometry id=\"" + g + "-mesh\" name=\"" + g + "\"><mesh>\n" + "   <source id=\"" + g +
           "-positions\"><float_array id=\"" + g + "-positions-array\" count=\"" + positionCount + "\">" +
           joined(positions) + "</float_array>\n    <technique_common><accessor source=\"#" + g +
           "-positions-array\" count=\"" + std::to_string(positions.size() / 3) +
           "\" stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" "
           "type=\"float\"/></accessor></technique_common></source>\n" +
           "   <source id=\"" + g + "-uvs\"><float_array id=\"" + g + "-uvs-array\" count=\"8\">" + uvs(item, texture) +
           "</float_array>\n    <technique_common><accessor source=\"#" + g +
           "-uvs-array\" count=\"4\" stride=\"2\"><param name=\"S\" type=\"float\"/><param name=\"T\" "
           "type=\"float\"/></accessor></technique_common></source>\n" +
           "   <vertices id=\"" + g + "-vertices\"><input semantic=\"POSITION\" source=\"#" + g +
           "-positions\"/></vertices>\n" + "   <triangles material=\"skin\" count=\"" +
           std::to_string(corners.size() / 3) + "\"><input semantic=\"VERTEX\" source=\"#" + g +
           "-vertices\" offset=\"0\"/><input semantic=\"TEXCOORD\" source=\"#" + g +
           "-uvs\" offset=\"1\" set=\"0\"/>\n    <p>" + joined(corners) + "</p></triangles>\n  </mesh></geometry>\n";
}

// Binds the mesh of one item to the skeleton. The weights are listed vertex by vertex and must
// follow the order of geometry(), box after box and corners 0 to 7, because the format matches
// them by position.
std::string controller(const FigureItem& item, const Skeleton& skeleton) {
    const std::string g = item.name;
    std::vector<std::string> names, inverse;
    for (std::size_t j = 0; j < skeleton.joints.size(); ++j) {
        names.push_back(skeleton.joints[j].id);
        // The inverse of a joint's rest matrix takes a vertex from figure space into the space of
        // that joint. The bind shape matrix below is the identity, as the boxes are already in
        // figure space.
        inverse.push_back(matrixText(avatarassets::rigidInverse(skeleton.restMatrix(int(j)))));
    }
    std::vector<std::string> weights, counts, pairs;
    // Appends one influence as a joint index and a weight index. The weight index is the list size
    // before the push, so the pair must be written first. A joint missing from the skeleton throws
    // instead of leaving an invalid index in the file.
    auto add = [&](const std::string& joint, double weight) {
        const int j = skeleton.joint(joint);
        if (j < 0) throw std::runtime_error("figure: no joint " + joint);
        pairs.push_back(std::to_string(j) + " " + std::to_string(weights.size()));
        weights.push_back(numberText(weight));
    };
    for (const auto& b : item.boxes)
        for (int c = 0; c < 8; ++c) {
            // Bit 1 marks the top corners, the ones that may follow the upper joint.
            const bool upper = (c & 2) != 0 && !b.upperJoint.empty();
            if (!upper) {
                add(b.joint, 1);
                counts.push_back("1");
            } else if (b.upperShare >= 1) {
                add(b.upperJoint, 1);
                counts.push_back("1");
            } else {
                // The two shares add up to 1. For the body at 0.5, the four top corners get two
                // influences and the four bottom corners one, so the counts read 1 1 2 2 1 1 2 2
                // and there are 12 weights.
                add(b.joint, 1 - b.upperShare);
                add(b.upperJoint, b.upperShare);
                counts.push_back("2");
            }
        }
    const std::string n = std::to_string(names.size());
    return "  <controller id=\"" + g + "-skin\"><skin source=\"#" + g + "-mesh\">\n" +
           "   <bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>\n" + "   <source id=\"" + g +
           "-joints\"><Name_array id=\"" + g + "-joints-array\" count=\"" + n + "\">" + joined(names) +
           "</Name_array>\n    <technique_common><accessor source=\"#" + g + "-joints-array\" count=\"" + n +
           "\" stride=\"1\"><param name=\"JOINT\" type=\"name\"/></accessor></technique_common></source>\n" +
           "   <source id=\"" + g + "-bind\"><float_array id=\"" + g + "-bind-array\" count=\"" +
           std::to_string(names.size() * 16) + "\">" + joined(inverse, "  ") +
           "</float_array>\n    <technique_common><accessor source=\"#" + g + "-bind-array\" count=\"" + n +
           "\" stride=\"16\"><param name=\"TRANSFORM\" type=\"float4x4\"/></accessor></technique_common></source>\n" +
           "   <source id=\"" + g + "-weights\"><float_array id=\"" + g + "-weights-array\" count=\"" +
           std::to_string(weights.size()) + "\">" + joined(weights) +
           "</float_array>\n    <technique_common><accessor source=\"#" + g + "-weights-array\" count=\"" +
           std::to_string(weights.size()) +
           "\" stride=\"1\"><param name=\"WEIGHT\" type=\"float\"/></accessor></technique_common></source>\n" +
           "   <joints><input semantic=\"JOINT\" source=\"#" + g +
           "-joints\"/><input semantic=\"INV_BIND_MATRIX\" "
           "source=\"#" +
           g + "-bind\"/></joints>\n" + "   <vertex_weights count=\"" + std::to_string(counts.size()) +
           "\"><input semantic=\"JOINT\" source=\"#" + g +
           "-joints\" offset=\"0\"/><input semantic=\"WEIGHT\" "
           "source=\"#" +
           g + "-weights\" offset=\"1\"/>\n    <vcount>" + joined(counts) + "</vcount><v>" + joined(pairs) +
           "</v></vertex_weights>\n  </skin></controller>\n";
}

// Used when the caller gives no keys, so that a figure still has an animation library with one
// default key.
std::vector<Key> restKeys() {
    return {Key{}};
}

}  // namespace

std::vector<FigureItem> avatarItems() {
    return scaledItems(1);
}
std::vector<FigureItem> petItems() {
    return scaledItems(kPetScale);
}

const Skeleton& avatarSkeleton() {
    return Skeleton::builtin();
}

const Skeleton& petSkeleton() {
    // Built on the first call and kept, so the returned reference stays valid. The scale must
    // match the one in petItems(), or the boxes would no longer lie around their joints.
    static const Skeleton pet = Skeleton::builtin().scaled(kPetScale);
    return pet;
}

// Puts one document together from the chosen items. An empty item list means the full figure.
// Items come out in their fixed order whatever order was asked for, and unknown names are passed
// over unless nothing is left, which throws.
std::string writeFigure(const FigureOptions& options) {
    const Skeleton& skeleton = options.pet ? petSkeleton() : avatarSkeleton();
    std::vector<FigureItem> items;
    for (auto& item : options.pet ? petItems() : avatarItems())
        if (options.items.empty() ||
            std::find(options.items.begin(), options.items.end(), item.name) != options.items.end())
            items.push_back(item);
    if (items.empty()) throw std::runtime_error("figure: none of the items asked for");
    // A figure of one item refers to a picture named after it, such as head.png; one with several
    // items refers to figure.png.
    const std::string picture = items.size() == 1 ? items.front().name : std::string("figure");
    // The texture is found through a chain of names: the material points to the effect, its
    // diffuse texture to the sampler, that to the surface and that to the image. Renaming one link
    // means changing the next as well.
    std::string out =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
        " <asset><up_axis>Y_UP</up_axis></asset>\n"
        " <library_images><image id=\"figure-image\"><init_from>" +
        picture +
        ".png</init_from></image></library_images>\n"
        " <library_effects><effect id=\"figure-effect\"><profile_COMMON>\n"
        "  <newparam sid=\"surface\"><surface type=\"2D\"><init_from>figure-image</init_from></surface></newparam>\n"
        "  <newparam sid=\"sampler\"><sampler2D><source>surface</source></sampler2D></newparam>\n"
        "  <technique sid=\"common\"><phong><diffuse><texture texture=\"sampler\" "
        "texcoord=\"UVSET0\"/></diffuse></phong></technique>\n"
        " </profile_COMMON></effect></library_effects>\n"
        " <library_materials><material id=\"Material__2986-material\" name=\"Material__2986\"><instance_effect "
        "url=\"#figure-effect\"/></material></library_materials>\n"
        " <library_geometries>\n";
    for (const auto& item : items) out += geometry(item, options.texture);
    out += " </library_geometries>\n <library_controllers>\n";
    for (const auto& item : items) out += controller(item, skeleton);
    out += " </library_controllers>\n";
    // The keys are written against the same skeleton and naming as the joint nodes below, so that
    // the animation targets match the node ids.
    out +=
        avatarassets::writeAnimationLibrary(skeleton, options.keys.empty() ? restKeys() : options.keys, options.naming);
    out += " <library_visual_scenes><visual_scene id=\"scene\">\n";
    out += avatarassets::writeJointNodes(skeleton, options.naming, 2);
    // The skins start their joint search at the first joint, whose node id depends on the naming
    // style.
    const std::string root = avatarassets::nodeId(skeleton.joints.front().id, options.naming);
    // The ids used here repeat those made earlier: the controller's "-skin" id, the material
    // symbol "skin" from the triangles, and UVSET0 from the effect, which is tied to the texture
    // coordinates of set 0.
    for (const auto& item : items)
        out += "  <node id=\"" + item.name + "\" name=\"" + item.name + "\"><instance_controller url=\"#" + item.name +
               "-skin\"><skeleton>#" + root +
               "</skeleton>\n   <bind_material><technique_common><instance_material symbol=\"skin\" "
               "target=\"#Material__2986-material\"><bind_vertex_input semantic=\"UVSET0\" input_semantic=\"TEXCOORD\" "
               "input_set=\"0\"/></instance_material></technique_common></bind_material>\n  "
               "</instance_controller></node>\n";
    out +=
        " </visual_scene></library_visual_scenes>\n <scene><instance_visual_scene url=\"#scene\"/></scene>\n"
        "</COLLADA>\n";
    return out;
}

// A short form for a file with one item. An unknown name ends in the exception of writeFigure(),
// as no item is left.
std::string writeFigureItem(const std::string& item, NodeNaming naming, bool pet, FigureTexture texture) {
    FigureOptions options;
    options.naming = naming;
    options.pet = pet;
    options.items = {item};
    options.texture = texture;
    return writeFigure(options);
}

// Returns the index in the item list, so body is 0, head 1, arms 2 and legs 3, or -1 for an
// unknown name. The avatar list serves pets too, because scaling does not change names or order.
int figureBand(const std::string& item) {
    const auto items = avatarItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].name == item) return int(i);
    return -1;
}

// Paints the bands of the named items in one opaque colour and leaves the rest fully transparent.
// Row 0 is the top, in line with t = 1 at the top in uvs().
std::vector<uint8_t> writeBandPicture(int size, const std::vector<std::string>& items, uint32_t rgb) {
    std::vector<uint32_t> argb(std::size_t(size) * std::size_t(size), 0);
    for (const auto& item : items) {
        const int band = figureBand(item);
        if (band < 0) throw std::runtime_error("figure: no item " + item);
        // Multiplying before dividing keeps the bands adjoining when size is not a multiple of
        // four: size 10 gives rows 0-1, 2-4, 5-6 and 7-9. For size 64, the head fills rows 16 to
        // 31, which are texels 1024 up to but not including 2048.
        const auto first = std::size_t(band * size / kBands) * std::size_t(size);
        const auto last = std::size_t((band + 1) * size / kBands) * std::size_t(size);
        std::fill(argb.begin() + std::ptrdiff_t(first), argb.begin() + std::ptrdiff_t(last), 0xFF000000u | rgb);
    }
    return makePng(size, size, argb);
}

std::string writeAnimationFile(int keyCount, NodeNaming naming, const std::optional<TableElement>& table, bool pet) {
    std::vector<Key> keys;
    // The arms turn by equal and opposite amounts that grow with the key: key 0 has no turn, and
    // key 2 has 20 and -20 in the third component.
    for (int k = 0; k < keyCount; ++k) {
        Key key;
        key.poses.push_back({"Bip01_L_UpperArm", {0, 0, 10.0 * k}, {}});
        key.poses.push_back({"Bip01_R_UpperArm", {0, 0, -10.0 * k}, {}});
        keys.push_back(std::move(key));
    }
    return writeAnimationFile(keys, naming, table, pet);
}

std::string writeAnimationFile(const std::vector<Key>& keys, NodeNaming naming,
                               const std::optional<TableElement>& table, bool pet) {
    // The keys name joints only; the pet flag selects the skeleton whose size the file is written
    // for.
    return avatarassets::writeAnimationFile(pet ? petSkeleton() : avatarSkeleton(), keys, naming, table);
}

std::string writeActionFile(const std::string& action, NodeNaming naming) {
    // The lookup gives null for an unknown action, which must be caught before the pointer is
    // followed. This uses the avatar skeleton for both the lookup and the file.
    const auto* a = avatarSkeleton().action(action);
    if (!a) throw std::runtime_error("figure: no action " + action);
    return avatarassets::writeActionFile(avatarSkeleton(), *a, naming);
}

std::vector<uint8_t> animationArchive(const std::string& daeText, const std::string& entry) {
    return makeZip({{entry, daeText}});
}

std::vector<uint8_t> petArchive(NodeNaming naming) {
    std::vector<Key> keys;
    // The 21 keys raise the second component of the root pose in steps of 5, from 0 at key 0 to
    // 100 at key 20.
    for (int k = 0; k < 21; ++k) {
        Key key;
        key.poses.push_back({"Bip01", {0, 5.0 * k, 0}, {}});
        keys.push_back(std::move(key));
    }
    return animationArchive(writeAnimationFile(keys, naming, std::nullopt, true), "aniPet.dae");
}

// Calls texel row by row from the top, left to right within a row, which is the order makePng() is
// given in writeTexture().
std::vector<uint32_t> textureTexels(int width, int height, const std::function<TexturePixel(int x, int y)>& texel) {
    std::vector<uint32_t> argb;
    argb.reserve(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const TexturePixel p = texel(x, y);
            // Alpha goes into the top byte, shade into the green byte and highlight into the blue
            // one, with red left at 0. Alpha 128, shade 64 and highlight 255 make 0x800040FF.
            argb.push_back(uint32_t(p.alpha) << 24 | uint32_t(p.shade) << 8 | uint32_t(p.highlight));
        }
    return argb;
}

std::vector<uint8_t> writeTexture(int width, int height, const std::function<TexturePixel(int x, int y)>& texel) {
    return makePng(width, height, textureTexels(width, height, texel));
}

// Draws two rings, each one texel wide, around an interior whose upper and lower halves differ in
// one value. That makes edges and orientation visible in a result.
std::vector<uint8_t> writeFigureTexture(int width, int height) {
    return writeTexture(width, height, [width, height](int x, int y) {
        // The outermost ring has to be tested first, because a texel such as x = 1, y = 0 meets
        // the condition of the second ring too. In a 6 x 6 texture the interior is the 2 x 2 block
        // in the middle.
        if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return TexturePixel{0, 0, 0};
        if (x == 1 || y == 1 || x == width - 2 || y == height - 2) return TexturePixel{255, 0, 255};
        return TexturePixel{128, uint8_t(y < height / 2 ? 64 : 0), 255};
    });
}

// Wraps the mesh text the way the chosen container needs it. The zipEntry name matters for the Zip
// case alone.
std::string meshResource(const std::string& daeText, MeshContainer container, const std::string& zipEntry) {
    switch (container) {
        case MeshContainer::Compressed: {
            // The span views the text in place, so daeText has to outlive the call to
            // zlibDeflate().
            const auto z = platform::zlibDeflate(
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(daeText.data()), daeText.size()));
            // Built from iterators because deflated data can contain zero bytes, at which a C
            // string would end. The zip case does the same.
            return "CH" + std::string(z.begin(), z.end());
        }
        case MeshContainer::Text:
            return daeText;
        case MeshContainer::Zip: {
            const auto zip = makeZip({{zipEntry, daeText}});
            return std::string(zip.begin(), zip.end());
        }
    }
    // Reached only with a value outside the three cases above; the text is then returned
    // unchanged.
    return daeText;
}

}  // namespace kalvo::testing
