#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "avatarAnimations/AvatarSkeleton.h"

// Box figures of avatars and pets on the client's own skeleton (the one the built-in animations
// drive), their animation files, textures and mesh resources, for tests of the 3D avatar code.
//
// The avatar stands about 100 units high (feet at y 0, head top at 98), facing +z, its left at
// +x; a pet is the same figure at half the size. Every item is one skinned mesh of boxes with
// the one material "Material__2986" (picture file "<item>.png"); a box follows its joint rigidly,
// and a box with a second joint gives its upper four corners to that one (the body's upper
// corners are shared half and half between two joints).
namespace kalvo::testing {

using avatarassets::Key;
using avatarassets::NodeNaming;
using avatarassets::Skeleton;
using avatarassets::TableElement;

struct FigureBox {
    std::array<double, 3> min{}, max{};
    std::string joint;       // the joint the lower corners (or all) follow
    std::string upperJoint;  // empty: the upper corners follow `joint` too
    double upperShare = 1;   // the upper corners' weight of upperJoint; the rest goes to `joint`
};

struct FigureItem {
    std::string name;  // "body", "head", "arms", "legs"; the geometry and node id
    std::vector<FigureBox> boxes;
};

// The items of an avatar, in this order: "body", "head", "arms", "legs".
std::vector<FigureItem> avatarItems();
// The same items at half the size, on the skeleton at half the size.
std::vector<FigureItem> petItems();
const Skeleton& avatarSkeleton();
const Skeleton& petSkeleton();

// How an item's faces map the texture: each face over the whole of it, or over the item's own
// band (figureBand), so one merged texture gives every item a colour of its own.
enum class FigureTexture { Whole, Bands };

struct FigureOptions {
    NodeNaming naming = NodeNaming::Plain;
    FigureTexture texture = FigureTexture::Whole;
    bool pet = false;
    // The items in the file; empty: all of the kind.
    std::vector<std::string> items;
    // Keys of the figure's own animation (one animation per joint, as exporters write them);
    // none: one key at rest.
    std::vector<Key> keys;
};

// A COLLADA file of the figure: the joints, one skinned mesh per item and the animations.
std::string writeFigure(const FigureOptions& options = {});
// The mesh resource of one item: a figure file of that item alone.
std::string writeFigureItem(const std::string& item, NodeNaming naming = NodeNaming::Plain, bool pet = false,
                            FigureTexture texture = FigureTexture::Whole);

// The texture's band that an item maps under FigureTexture::Bands: one of four horizontal bands of
// equal height, in the order of avatarItems() from the top ("body" 0, "head" 1, "arms" 2, "legs"
// 3); -1 for a name that is no item.
int figureBand(const std::string& item);
// A size × size picture (PNG) opaque in the colour 0xRRGGBB over the bands of the items given and
// transparent elsewhere: a garment's texture that colours its own items alone.
std::vector<uint8_t> writeBandPicture(int size, const std::vector<std::string>& items, uint32_t rgb);

// An animation file of the avatar skeleton with keyCount keys (any count, one per second): key
// k turns the arms by 10 k degrees; with a table element when one is given.
std::string writeAnimationFile(int keyCount, NodeNaming naming = NodeNaming::NodeSuffix,
                               const std::optional<TableElement>& table = std::nullopt, bool pet = false);
// The same with the keys given.
std::string writeAnimationFile(const std::vector<Key>& keys, NodeNaming naming,
                               const std::optional<TableElement>& table = std::nullopt, bool pet = false);
// A built-in action's file ("still", "walk", …) of the avatar skeleton.
std::string writeActionFile(const std::string& action, NodeNaming naming = NodeNaming::NodeSuffix);

// A ZIP holding one animation file under entry.
std::vector<uint8_t> animationArchive(const std::string& daeText, const std::string& entry = "animation.dae");
// A pet's animation archive: one complete file of the pet table's 21 frames (pet skeleton).
std::vector<uint8_t> petArchive(NodeNaming naming = NodeNaming::NodeSuffix);

// A two-channel texture as PNG: the shade in green, the highlight in blue, the shape in alpha;
// red is 0. shade, highlight and alpha give each texel's value (x, y from the top left).
struct TexturePixel {
    uint8_t shade = 0, highlight = 0, alpha = 255;
};
std::vector<uint8_t> writeTexture(int width, int height, const std::function<TexturePixel(int x, int y)>& texel);
// The texels as 0xAARRGGBB, row by row, for tests that check computed values.
std::vector<uint32_t> textureTexels(int width, int height, const std::function<TexturePixel(int x, int y)>& texel);
// A w × h texture: an opaque frame of shade 255 around a shade 128 inside with highlight 64 in
// the upper half, transparent outside an inset of one texel.
std::vector<uint8_t> writeFigureTexture(int width = 16, int height = 16);

// A mesh resource in one of the three containers: "CH" and the text deflated, the text itself,
// or a ZIP whose one entry is zipEntry.
enum class MeshContainer { Compressed, Text, Zip };
std::string meshResource(const std::string& daeText, MeshContainer container, const std::string& zipEntry = "BODY.DAE");

}  // namespace kalvo::testing
