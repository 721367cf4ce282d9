#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/threed/Math3D.h"

namespace pugi {
class xml_node;
}

namespace kalvo::platform::threed {

// A document that cannot be read: the reason names what is wrong.
class ColladaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A source: numbers or names, read in groups of stride.
struct ColladaSource {
    std::string id;
    std::vector<double> floats;
    std::vector<std::string> names;
    int stride = 1;

    std::size_t count() const { return (names.empty() ? floats.size() : names.size()) / std::size_t(stride); }
};

// What an animation channel drives: "node/sid", "node/sid.MEMBER" or "node/sid(i)(j)".
struct TargetAddress {
    std::string nodeId;
    std::string sid;
    std::string member;        // "X", "ANGLE", … or empty
    std::vector<int> indices;  // (i) or (i)(j), else empty

    static TargetAddress parse(std::string_view target);
    std::string str() const;
};

struct ColladaSampler {
    std::string id;
    std::map<std::string, std::string> inputs;  // semantic ("INPUT", "OUTPUT", …) to source id
};

struct ColladaChannel {
    std::string source;  // the sampler's id
    std::string target;
};

// An animation of the library as the document has it; tools edit these and models rebuild their
// channels from them.
struct ColladaAnimation {
    std::string id;
    std::vector<ColladaSource> sources;
    std::vector<ColladaSampler> samplers;
    std::vector<ColladaChannel> channels;
    std::vector<ColladaAnimation> children;

    const ColladaSource* source(std::string_view id) const;
    const ColladaSampler* sampler(std::string_view id) const;
};

struct ColladaTriangles {
    std::string material;  // the symbol that the instance binds to a material
    // Per corner: an index into positions and one into uvs (-1 without texture coordinates).
    std::vector<int> positions;
    std::vector<int> uvs;
};

struct ColladaGeometry {
    std::string id, name;
    std::vector<Vec3> positions;
    std::vector<std::array<double, 2>> uvs;
    std::vector<ColladaTriangles> parts;
};

struct ColladaSkin {
    std::string id;
    std::string geometry;  // id of the skinned geometry
    Mat4 bindShape;
    std::vector<std::string> joints;  // as the document names them
    std::vector<Mat4> inverseBind;    // one per joint
    // Per position of the geometry: (joint index, weight) pairs.
    std::vector<std::vector<std::pair<int, double>>> weights;
};

struct ColladaMaterial {
    std::string id, name;
    std::string image;  // the picture's file as the document names it, or empty
};

struct ColladaTransform {
    enum class Kind { Matrix, Translate, Rotate, Scale };
    Kind kind = Kind::Matrix;
    std::string sid;
    std::array<double, 16> values{};  // matrix rows; xyz; axis xyz + angle; xyz

    Mat4 matrix() const;
};

struct ColladaInstance {
    bool controller = false;
    std::string url;                               // id of the geometry or controller
    std::map<std::string, std::string> materials;  // symbol to material id
};

struct ColladaNode {
    std::string id, name, sid;
    bool joint = false;
    int parent = -1;
    std::vector<int> children;
    std::vector<ColladaTransform> transforms;
    std::vector<ColladaInstance> instances;
};

// A direct child of the root in the root's own namespace, by its local name and attributes (in
// document order): what tools add beside the libraries, such as the timeline hints of an
// animation file.
struct ColladaRootElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;

    // An attribute's value, or none.
    const std::string* attribute(std::string_view attributeName) const;
};

// The namespace an element's name is in, by the declarations on it and its ancestors: empty
// for an unprefixed name without a default namespace, none for a prefix that nothing declares.
std::optional<std::string> xmlNamespaceOf(const pugi::xml_node& element);

// The subset of a COLLADA 1.4.1 document that avatar models use: pictures, materials, triangle
// meshes with one set of texture coordinates, skins, the scene's nodes and the animation
// library, kept editable.
class ColladaDocument {
public:
    // Reads a document; throws ColladaError. Documents are outside input: no DTD or entities,
    // counts and indices are checked against what is there.
    static std::shared_ptr<ColladaDocument> parse(std::string_view xml);

    std::vector<ColladaMaterial> materials;
    std::vector<ColladaGeometry> geometries;
    std::vector<ColladaSkin> skins;
    std::vector<ColladaNode> nodes;  // the scene's nodes, parents before children
    std::vector<int> roots;
    std::vector<ColladaAnimation> animations;
    std::vector<ColladaRootElement> rootElements;

    const ColladaMaterial* material(std::string_view idOrName) const;
    const ColladaGeometry* geometry(std::string_view id) const;
    const ColladaSkin* skin(std::string_view id) const;
    // A node by id, or -1.
    int node(std::string_view id) const;
    // The joint a skin names: a node's sid, else its id, else its name; -1 when none.
    int joint(std::string_view name) const;

    // Limits for outside input.
    static constexpr std::size_t kMaxValues = 4'000'000;
    static constexpr int kMaxDepth = 64;
};

}  // namespace kalvo::platform::threed
