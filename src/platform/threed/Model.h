#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/threed/ColladaDocument.h"

namespace kalvo::platform::threed {

// One driven value of the scene: a transform of a node (or one member or element of it) and
// its values key by key.
struct AnimationChannel {
    std::string target;  // as the document wrote it
    int node = -1;
    int transform = -1;  // index into the node's transforms
    TargetAddress address;
    std::vector<double> times;
    std::vector<double> values;
    int valuesPerKey = 1;

    std::size_t keyCount() const { return valuesPerKey > 0 ? values.size() / std::size_t(valuesPerKey) : 0; }
};

// A triangle ready to draw: world positions, texture coordinates and its picture.
struct WorldTriangle {
    Vec3 p[3];
    double u[3], v[3];
    const BitmapData* texture = nullptr;  // none: drawn in plain grey
};

class Node3D;

// A COLLADA document placed in the scene: its nodes posed by its animation channels, its skins
// bent by their joints, its materials' pictures replaceable by name.
class Model : public std::enable_shared_from_this<Model> {
public:
    explicit Model(std::shared_ptr<ColladaDocument> document);

    ColladaDocument& document() { return *document_; }
    const ColladaDocument& document() const { return *document_; }

    // The channels built from the document's animations; none when the document has none.
    std::vector<AnimationChannel>& channels() { return channels_; }
    const std::vector<AnimationChannel>& channels() const { return channels_; }
    // Builds the channels again from the document's animations (as edited), and poses key 0.
    // A channel whose target the scene lacks is left out.
    void rebuildChannels();
    // The largest key count of the channels.
    int totalFrames() const;
    // Poses every channel at a key; a key past a channel's last holds its last.
    void poseAt(int key);

    // The picture of a material, by its name or id; false when the document has no such material.
    bool setMaterialBitmap(std::string_view idOrName, std::shared_ptr<BitmapData> bitmap);
    std::shared_ptr<BitmapData> materialBitmap(std::string_view idOrName) const;
    bool hasMaterial(std::string_view idOrName) const { return document_->material(idOrName) != nullptr; }

    // Placement in the scene: a turn about the vertical axis (degrees; at r the model's own +x
    // faces (cos r, 0, -sin r)), a uniform scale and a position.
    double rotationY = 0;
    // A fixed turn added to `rotationY`, for documents whose front is not their own +x: 90 for a
    // figure facing +z, so that its front is what faces (cos r, 0, -sin r).
    double frontTurn = 0;
    double scale = 1;
    Vec3 position;
    bool visible = true;

    // The scene's node matrices as posed now.
    std::vector<Mat4> worldMatrices() const;
    // Every position of every shown mesh, as posed and placed now, mesh by mesh.
    std::vector<std::vector<Vec3>> posedPositions() const;
    // Appends the model's triangles as posed and placed now.
    void collectTriangles(std::vector<WorldTriangle>& out) const;

    // The scene node holding the model, if any.
    Node3D* parent() const { return parent_; }
    // Leaves the parent's children; nothing without a parent.
    void removeFromParent();

private:
    friend class Node3D;
    Node3D* parent_ = nullptr;
    Mat4 placement() const;

    std::shared_ptr<ColladaDocument> document_;
    std::vector<std::vector<ColladaTransform>> transforms_;  // per node, as the channels set them
    std::vector<AnimationChannel> channels_;
    std::map<std::string, std::shared_ptr<BitmapData>> bitmaps_;  // by material id
};

// A node of the scene that holds models, such as the holder of an avatar's models. A model has
// at most one parent: adding it elsewhere moves it.
class Node3D {
public:
    Node3D() = default;
    Node3D(const Node3D&) = delete;
    Node3D& operator=(const Node3D&) = delete;
    ~Node3D();

    void addChild(const std::shared_ptr<Model>& model);
    void removeChild(const Model& model);
    bool contains(const Model& model) const;
    const std::vector<std::shared_ptr<Model>>& children() const { return children_; }
    // Every child leaves.
    void removeAll();

private:
    std::vector<std::shared_ptr<Model>> children_;
};

// An orthographic camera: a world unit is 3 × the orthographic scale in pixels.
class Camera {
public:
    Vec3 position{0, 0, -1000};
    double orthographicScale = 1;

    // Aims at a point, keeping world up.
    void lookAt(const Vec3& target);
    // Turns the view about the camera's right axis: positive degrees look further down.
    void pitch(double degrees);

    const Vec3& forward() const { return forward_; }
    const Vec3& right() const { return right_; }
    const Vec3& up() const { return up_; }
    double pixelsPerUnit() const { return 3 * orthographicScale; }

private:
    Vec3 forward_{0, 0, 1};
    Vec3 right_{1, 0, 0};
    Vec3 up_{0, 1, 0};
};

// Draws models into a bitmap: unlit, textured (nearest texel), double-sided, z-buffered, the
// camera's axis at (originX, originY). Texels of alpha 0 leave the pixel as it was; others are
// composited over it. The same input gives the same pixels on every build.
void renderModels(const std::vector<const Model*>& models, const Camera& camera, BitmapData& target, double originX,
                  double originY);
// The same for the models a node holds.
void renderNode(const Node3D& node, const Camera& camera, BitmapData& target, double originX, double originY);

}  // namespace kalvo::platform::threed
