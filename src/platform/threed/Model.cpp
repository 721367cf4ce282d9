/*
 * Poses animated models and draws them into a bitmap with a software rasteriser. A Model resolves
 * its document's animations into channels, poseAt writes a key of those channels into the model's
 * own transforms, and worldMatrices chains the transforms down the node tree. forEachMesh then
 * yields placed vertices, which collectTriangles turns into textured triangles for renderModels.
 * Channels hold indices into the document's nodes and transforms, so rebuildChannels has to run
 * after the animations are edited. Node3D groups models and keeps their parent pointers in step
 * with its list.
 */
#include "platform/threed/Model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kalvo::platform::threed {

namespace {

// Resolves each channel to a node, a transform and its output values, then descends into child
// animations. A channel whose sampler, output, node or transform is missing is dropped, so poseAt
// indexes with the kept ones directly.
void collectChannels(const ColladaDocument& doc, const ColladaAnimation& a, std::vector<AnimationChannel>& out) {
    for (const auto& c : a.channels) {
        const auto* sampler = a.sampler(c.source);
        if (!sampler) continue;
        auto in = sampler->inputs.find("INPUT");
        auto outId = sampler->inputs.find("OUTPUT");
        if (outId == sampler->inputs.end()) continue;
        const auto* output = a.source(outId->second);
        if (!output || output->floats.empty()) continue;
        AnimationChannel ch;
        ch.target = c.target;
        ch.address = TargetAddress::parse(c.target);
        ch.node = doc.node(ch.address.nodeId);
        if (ch.node < 0) continue;
        const auto& transforms = doc.nodes[std::size_t(ch.node)].transforms;
        // No early exit: if several transforms share the sid, the last one is driven.
        for (std::size_t t = 0; t < transforms.size(); ++t)
            if (transforms[t].sid == ch.address.sid) ch.transform = int(t);
        if (ch.transform < 0) continue;
        ch.values = output->floats;
        ch.valuesPerKey = output->stride;
        if (in != sampler->inputs.end())
            if (const auto* input = a.source(in->second)) ch.times = input->floats;
        out.push_back(std::move(ch));
    }
    for (const auto& child : a.children) collectChannels(doc, child, out);
}

// The element a member or an index list names within a transform's values, or -1 for all.
int elementOf(const AnimationChannel& ch, ColladaTransform::Kind kind) {
    const auto& m = ch.address.member;
    if (!m.empty()) {
        if (m == "X") return 0;
        if (m == "Y") return 1;
        if (m == "Z") return 2;
        if (m == "ANGLE") return 3;
        return -2;  // a member this reader does not know: the channel drives nothing
    }
    if (ch.address.indices.size() == 2 && kind == ColladaTransform::Kind::Matrix) {
        // Address (1)(3) on a matrix gives 1 * 4 + 3 = 7, the y translation; an index outside 0 to
        // 3 gives -2.
        const int row = ch.address.indices[0], column = ch.address.indices[1];
        return row >= 0 && row < 4 && column >= 0 && column < 4 ? row * 4 + column : -2;
    }
    if (ch.address.indices.size() == 1) {
        const int i = ch.address.indices[0];
        return i >= 0 && i < 16 ? i : -2;
    }
    return -1;
}

std::size_t valueCount(ColladaTransform::Kind kind) {
    switch (kind) {
        case ColladaTransform::Kind::Matrix:
            return 16;
        case ColladaTransform::Kind::Rotate:
            return 4;
        default:
            return 3;
    }
}

}  // namespace

// The transforms are copied per model, so models sharing a document can hold different poses. They
// must be filled before rebuildChannels, whose poseAt writes into them. A null document becomes an
// empty one, so the other methods need no null test.
Model::Model(std::shared_ptr<ColladaDocument> document) : document_(std::move(document)) {
    if (!document_) document_ = std::make_shared<ColladaDocument>();
    for (const auto& n : document_->nodes) transforms_.push_back(n.transforms);
    rebuildChannels();
}

void Model::rebuildChannels() {
    channels_.clear();
    for (const auto& a : document_->animations) collectChannels(*document_, a, channels_);
    poseAt(0);
}

int Model::totalFrames() const {
    std::size_t n = 0;
    for (const auto& c : channels_) n = std::max(n, c.keyCount());
    return int(n);
}

void Model::poseAt(int key) {
    for (const auto& ch : channels_) {
        const std::size_t keys = ch.keyCount();
        if (keys == 0) continue;
        // Clamps to the channel's own range: with 5 keys, key 7 reads key 4 and a negative key
        // reads key 0. Short channels thus hold their last key while longer ones run on.
        const std::size_t k = key < 0 ? 0 : std::min(std::size_t(key), keys - 1);
        auto& t = transforms_[std::size_t(ch.node)][std::size_t(ch.transform)];
        const int element = elementOf(ch, t.kind);
        if (element == -2) continue;
        const double* v = ch.values.data() + k * std::size_t(ch.valuesPerKey);
        if (element >= 0) {
            // A member the kind lacks is ignored: ANGLE is element 3, which a rotation has and a
            // scale, with 3 values, does not.
            if (std::size_t(element) < valueCount(t.kind)) t.values[std::size_t(element)] = v[0];
            continue;
        }
        // Takes the smaller count so that neither the next key's values nor entries beyond the
        // kind are touched.
        const std::size_t n = std::min(valueCount(t.kind), std::size_t(ch.valuesPerKey));
        std::copy(v, v + n, t.values.begin());
    }
}

bool Model::setMaterialBitmap(std::string_view idOrName, std::shared_ptr<BitmapData> bitmap) {
    const auto* m = document_->material(idOrName);
    if (!m) return false;
    // Stored under the id even when found by name, because collectTriangles looks bitmaps up by
    // material id.
    bitmaps_[m->id] = std::move(bitmap);
    return true;
}

std::shared_ptr<BitmapData> Model::materialBitmap(std::string_view idOrName) const {
    const auto* m = document_->material(idOrName);
    if (!m) return nullptr;
    auto it = bitmaps_.find(m->id);
    return it == bitmaps_.end() ? nullptr : it->second;
}

std::vector<Mat4> Model::worldMatrices() const {
    const auto& nodes = document_->nodes;
    std::vector<Mat4> world(nodes.size());
    // Parents come before their children.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Mat4 local;
        // Each later transform multiplies on the right, so the last in the list acts on a point
        // first.
        for (const auto& t : transforms_[i]) local = local * t.matrix();
        world[i] = nodes[i].parent >= 0 ? world[std::size_t(nodes[i].parent)] * local : local;
    }
    return world;
}

Mat4 Model::placement() const {
    return Mat4::translation(position) * Mat4::rotation({0, 1, 0}, rotationY + frontTurn) *
           Mat4::scaling({scale, scale, scale});
}

namespace {

// Calls fn(geometry, instance, positions) for every shown mesh, posed and placed.
template <class Fn>
void forEachMesh(const ColladaDocument& doc, const std::vector<Mat4>& world, const Mat4& place, Fn&& fn) {
    for (std::size_t n = 0; n < doc.nodes.size(); ++n)
        for (const auto& in : doc.nodes[n].instances) {
            std::vector<Vec3> out;
            const ColladaGeometry* g = nullptr;
            if (!in.controller) {
                g = doc.geometry(in.url);
                if (!g) continue;
                const Mat4 m = place * world[n];
                out.reserve(g->positions.size());
                for (const auto& p : g->positions) out.push_back(m.transformPoint(p));
            } else {
                const auto* skin = doc.skin(in.url);
                if (!skin) continue;
                g = doc.geometry(skin->geometry);
                if (!g) continue;
                std::vector<Mat4> joints(skin->joints.size());
                std::vector<bool> found(skin->joints.size());
                for (std::size_t j = 0; j < skin->joints.size(); ++j) {
                    const int node = doc.joint(skin->joints[j]);
                    found[j] = node >= 0;
                    // The inverse bind takes a bound vertex into the joint's space, and the posed
                    // joint takes it back out to the model's.
                    if (found[j]) joints[j] = world[std::size_t(node)] * skin->inverseBind[j];
                }
                out.reserve(g->positions.size());
                for (std::size_t i = 0; i < g->positions.size(); ++i) {
                    const Vec3 bound = skin->bindShape.transformPoint(g->positions[i]);
                    Vec3 sum;
                    double total = 0;
                    for (const auto& [j, w] : skin->weights[i]) {
                        if (!found[std::size_t(j)]) continue;
                        // Weighted blend: joints that put the vertex at x = 0 and x = 4, with
                        // weights 0.25 and 0.75, give x = 3.
                        sum = sum + joints[std::size_t(j)].transformPoint(bound) * w;
                        total += w;
                    }
                    // A vertex no joint moves stays where the bind shape puts it.
                    if (total == 0) sum = world[n].transformPoint(bound);
                    out.push_back(place.transformPoint(sum));
                }
            }
            fn(*g, in, out);
        }
}

}  // namespace

// Gives one list per mesh instance whose geometry is found, in node order. Visibility is not
// consulted here, unlike in collectTriangles.
std::vector<std::vector<Vec3>> Model::posedPositions() const {
    std::vector<std::vector<Vec3>> all;
    forEachMesh(
        *document_, worldMatrices(), placement(),
        [&](const ColladaGeometry&, const ColladaInstance&, std::vector<Vec3>& p) { all.push_back(std::move(p)); });
    return all;
}

void Model::collectTriangles(std::vector<WorldTriangle>& out) const {
    if (!visible) return;
    forEachMesh(*document_, worldMatrices(), placement(),
                [&](const ColladaGeometry& g, const ColladaInstance& in, const std::vector<Vec3>& p) {
                    for (const auto& part : g.parts) {
                        const BitmapData* texture = nullptr;
                        auto bound = in.materials.find(part.material);
                        // A symbol the instance does not bind is tried as a material id itself.
                        // Without a bitmap the texture stays null and sample paints a flat grey.
                        const std::string materialId = bound != in.materials.end() ? bound->second : part.material;
                        if (auto it = bitmaps_.find(materialId); it != bitmaps_.end()) texture = it->second.get();
                        for (std::size_t c = 0; c + 2 < part.positions.size(); c += 3) {
                            WorldTriangle t;
                            t.texture = texture;
                            for (int k = 0; k < 3; ++k) {
                                t.p[k] = p[std::size_t(part.positions[c + std::size_t(k)])];
                                const int uv = part.uvs[c + std::size_t(k)];
                                t.u[k] = uv >= 0 ? g.uvs[std::size_t(uv)][0] : 0;
                                t.v[k] = uv >= 0 ? g.uvs[std::size_t(uv)][1] : 0;
                            }
                            out.push_back(t);
                        }
                    }
                });
}

void Model::removeFromParent() {
    if (parent_) parent_->removeChild(*this);
}

// Models can outlive the node through other shared pointers, so their parent pointers are cleared
// before it goes.
Node3D::~Node3D() {
    removeAll();
}

// Detaches the model from its former node first, so that it sits in one list at a time. Adding it
// again to the same node changes nothing, its place in the order included.
void Node3D::addChild(const std::shared_ptr<Model>& model) {
    if (!model || model->parent_ == this) return;
    model->removeFromParent();
    model->parent_ = this;
    children_.push_back(model);
}

void Node3D::removeChild(const Model& model) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& m) { return m.get() == &model; });
    if (it == children_.end()) return;
    (*it)->parent_ = nullptr;
    children_.erase(it);
}

bool Node3D::contains(const Model& model) const {
    return std::any_of(children_.begin(), children_.end(), [&](const auto& m) { return m.get() == &model; });
}

void Node3D::removeAll() {
    for (auto& m : children_) m->parent_ = nullptr;
    children_.clear();
}

// Looking along +z gives right (1, 0, 0) and up (0, 1, 0). A target at the camera's own position
// has no direction, so the old view is kept.
void Camera::lookAt(const Vec3& target) {
    const Vec3 f = (target - position).normalized();
    if (f.length() == 0) return;
    Vec3 r = Vec3{0, 1, 0}.cross(f).normalized();
    if (r.length() == 0) r = {1, 0, 0};  // straight up or down: keep screen right on +x
    forward_ = f;
    right_ = r;
    up_ = f.cross(r);
}

void Camera::pitch(double degrees) {
    // A turn about the right axis; positive tips the view downward.
    const Mat4 turn = Mat4::rotation(right_, degrees);
    forward_ = turn.transformPoint(forward_).normalized();
    up_ = turn.transformPoint(up_).normalized();
}

namespace {

constexpr int64_t kSub = 256;  // sub-pixel steps, so edges are exact integers

struct ScreenVertex {
    int64_t x, y;
    double depth, u, v;
};

// Twice the signed area of a, b and the point, in sub-pixel units. With y running down, it is
// positive on the lower side of an edge that runs left to right.
int64_t edge(const ScreenVertex& a, const ScreenVertex& b, int64_t px, int64_t py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Pixels on an edge belong to the triangle only on its top or left edges, so two triangles
// sharing an edge never both draw a pixel.
bool topLeft(const ScreenVertex& a, const ScreenVertex& b) {
    // Relies on the positive winding renderModels sets up: an edge going up is then a left edge,
    // and a level one going right a top edge.
    const int64_t dy = b.y - a.y, dx = b.x - a.x;
    return dy < 0 || (dy == 0 && dx > 0);
}

uint32_t sample(const BitmapData* texture, double u, double v) {
    if (!texture) return 0xFF808080;
    const int w = texture->width(), h = texture->height();
    if (w <= 0 || h <= 0) return 0;
    // Texture coordinates repeat; v runs up the picture.
    double fu = u - std::floor(u), fv = 1.0 - (v - std::floor(v));
    int x = int(fu * w), y = int(fv * h);
    // v = 0 gives fv = 1 and y = h, one past the last row, which the clamp brings back.
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return texture->data()[std::size_t(y) * std::size_t(w) + std::size_t(x)];  // premultiplied
}

uint32_t over(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    if (a == 255) return src;
    const uint32_t keep = 255 - a;
    uint32_t out = 0;
    for (int shift = 0; shift <= 24; shift += 8) {
        const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        // Adding 127 rounds to nearest: d = 200 with keep = 127 gives 25527 / 255 = 100. The cap
        // stops a channel from carrying into its neighbour.
        out |= std::min<uint32_t>(255, s + (d * keep + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

// Projects in parallel, with no division by depth: size does not change with distance, and depth
// and texture coordinates interpolate linearly across a triangle.
void renderModels(const std::vector<const Model*>& models, const Camera& camera, BitmapData& target, double originX,
                  double originY) {
    const int w = target.width(), h = target.height();
    if (w <= 0 || h <= 0) return;
    // Kept between renders: a save renders the same view port every display frame.
    thread_local std::vector<WorldTriangle> triangles;
    thread_local std::vector<double> depth;
    triangles.clear();
    for (const auto* m : models)
        if (m) m->collectTriangles(triangles);
    // Filled afresh for each call, so distances are compared within one call alone; pixels already
    // in the target act as background.
    depth.assign(std::size_t(w) * std::size_t(h), std::numeric_limits<double>::infinity());
    uint32_t* pixels = target.data();
    const double k = camera.pixelsPerUnit();
    const double limit = 1e7;  // far outside any bitmap: such triangles are not drawn
    for (const auto& t : triangles) {
        ScreenVertex s[3];
        bool usable = true;
        for (int i = 0; i < 3; ++i) {
            const Vec3 d = t.p[i] - camera.position;
            const double sx = originX + d.dot(camera.right()) * k;
            const double sy = originY - d.dot(camera.up()) * k;
            if (!std::isfinite(sx) || !std::isfinite(sy) || std::abs(sx) > limit || std::abs(sy) > limit)
                usable = false;
            s[i] = {std::llround(sx * kSub), std::llround(sy * kSub), d.dot(camera.forward()), t.u[i], t.v[i]};
        }
        if (!usable) continue;
        int64_t area = edge(s[0], s[1], s[2].x, s[2].y);
        if (area == 0) continue;
        if (area < 0) {  // both faces are drawn
            // Swapping whole vertices flips the winding and keeps depth and texture coordinates
            // with their corners. The inside test and topLeft need the positive area.
            std::swap(s[1], s[2]);
            area = -area;
        }
        // A box that may be a pixel too wide, cut to the bitmap: x from 300 to 900 sub-pixels
        // spans pixels 1 to 4. The edge tests decide exactly.
        const int64_t minX = std::max<int64_t>(0, std::min({s[0].x, s[1].x, s[2].x}) / kSub);
        const int64_t maxX = std::min<int64_t>(w - 1, std::max({s[0].x, s[1].x, s[2].x}) / kSub + 1);
        const int64_t minY = std::max<int64_t>(0, std::min({s[0].y, s[1].y, s[2].y}) / kSub);
        const int64_t maxY = std::min<int64_t>(h - 1, std::max({s[0].y, s[1].y, s[2].y}) / kSub + 1);
        if (minX > maxX || minY > maxY) continue;
        const bool tl0 = topLeft(s[1], s[2]), tl1 = topLeft(s[2], s[0]), tl2 = topLeft(s[0], s[1]);
        const double inv = 1.0 / double(area);
        // The edge values change by a fixed step per pixel: exact in integers, so stepping
        // gives the same values as evaluating each pixel afresh.
        const int64_t step0 = -(s[2].y - s[1].y) * kSub, step1 = -(s[0].y - s[2].y) * kSub,
                      step2 = -(s[1].y - s[0].y) * kSub;
        // Pixels are tested at their centres: pixel 2 is at 2 * 256 + 128 = 640.
        const int64_t startX = minX * kSub + kSub / 2;
        for (int64_t y = minY; y <= maxY; ++y) {
            const int64_t py = y * kSub + kSub / 2;
            int64_t w0 = edge(s[1], s[2], startX, py), w1 = edge(s[2], s[0], startX, py),
                    w2 = edge(s[0], s[1], startX, py);
            const std::size_t row = std::size_t(y) * std::size_t(w);
            for (int64_t x = minX; x <= maxX; ++x, w0 += step0, w1 += step1, w2 += step2) {
                // The sign bit of the OR is set if any of the three is negative, which puts the
                // centre outside an edge.
                if ((w0 | w1 | w2) < 0) continue;
                if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
                // Each value belongs to the edge opposite its vertex, and the three add up to
                // area, so the weights sum to 1.
                const double l0 = double(w0) * inv, l1 = double(w1) * inv, l2 = double(w2) * inv;
                const double z = l0 * s[0].depth + l1 * s[1].depth + l2 * s[2].depth;
                const std::size_t at = row + std::size_t(x);
                if (!(z < depth[at])) continue;
                const uint32_t texel =
                    sample(t.texture, l0 * s[0].u + l1 * s[1].u + l2 * s[2].u, l0 * s[0].v + l1 * s[1].v + l2 * s[2].v);
                // Tested before the depth is written, so a fully transparent texel does not hide
                // what is drawn behind it later.
                if ((texel >> 24) == 0) continue;
                depth[at] = z;
                pixels[at] = over(texel, pixels[at]);
            }
        }
    }
    target.touch();
}

// Models go in list order, which settles ties: at equal depth the triangle drawn first stays.
void renderNode(const Node3D& node, const Camera& camera, BitmapData& target, double originX, double originY) {
    std::vector<const Model*> models;
    for (const auto& m : node.children()) models.push_back(m.get());
    renderModels(models, camera, target, originX, originY);
}

}  // namespace kalvo::platform::threed
