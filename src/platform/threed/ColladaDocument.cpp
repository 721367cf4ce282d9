/*
 * Turns the text of a COLLADA document into plain arrays of geometries, skins, scene nodes,
 * materials and animations. parse reads the libraries in an order set by their links: materials
 * look up effects and images, and skins are checked against the geometries read before them.
 * Malformed input ends in fail, whose exception leaves no half-built document behind. What the
 * nodes show is checked last. Links are kept as ids or indices; the lookup methods scan the
 * arrays, and the pointers they return lead into those arrays, so changing an array can invalidate
 * them.
 */
#include "platform/threed/ColladaDocument.h"

#include <charconv>
#include <cstring>
#include <functional>
#include <pugixml.hpp>

namespace kalvo::platform::threed {

namespace {

// Because it does not return, callers can go on to use what they have just checked without an else
// branch.
[[noreturn]] void fail(const std::string& reason) {
    throw ColladaError("COLLADA: " + reason);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whitespace-separated numbers, read the same on every machine (no locale).
std::vector<double> numbers(const char* text, std::size_t limit = ColladaDocument::kMaxValues) {
    std::vector<double> out;
    const char* p = text;
    const char* end = text + std::strlen(text);
    while (p < end) {
        while (p < end && isSpace(*p)) ++p;
        if (p == end) break;
        if (out.size() >= limit) fail("too many values");
        double v = 0;
        // from_chars accepts a minus sign but no plus, so a plus is stepped over.
        const char* start = *p == '+' ? p + 1 : p;
        auto [next, error] = std::from_chars(start, end, v);
        // The number must end at white space or at the end of the text: "1.5x" and "1,5" fail
        // instead of being read as 1.5 and 1.
        if (error != std::errc() || (next < end && !isSpace(*next))) fail("not a number in a value list");
        out.push_back(v);
        p = next;
    }
    return out;
}

std::vector<int> integers(const char* text) {
    std::vector<int> out;
    const char* p = text;
    const char* end = text + std::strlen(text);
    while (p < end) {
        while (p < end && isSpace(*p)) ++p;
        if (p == end) break;
        if (out.size() >= ColladaDocument::kMaxValues) fail("too many indices");
        int v = 0;
        auto [next, error] = std::from_chars(p, end, v);
        // A value beyond the range of int fails here too, as does "3.0", where the reading stops
        // at the point.
        if (error != std::errc() || (next < end && !isSpace(*next))) fail("not a whole number in an index list");
        out.push_back(v);
        p = next;
    }
    return out;
}

std::vector<std::string> words(const char* text) {
    std::vector<std::string> out;
    const char* p = text;
    while (*p) {
        while (*p && isSpace(*p)) ++p;
        const char* start = p;
        while (*p && !isSpace(*p)) ++p;
        if (p > start) {
            if (out.size() >= ColladaDocument::kMaxValues) fail("too many names");
            out.emplace_back(start, p);
        }
    }
    return out;
}

// "#id" to "id"; other references stay as they are.
std::string local(const char* url) {
    return url[0] == '#' ? std::string(url + 1) : std::string(url);
}

ColladaSource readSource(const pugi::xml_node& node) {
    ColladaSource s;
    s.id = node.attribute("id").value();
    // A source ends up with floats or with names, whichever array is found first; an IDREF list
    // counts as names.
    if (auto a = node.child("float_array"))
        s.floats = numbers(a.child_value());
    else if (auto n = node.child("Name_array"))
        s.names = words(n.child_value());
    else if (auto r = node.child("IDREF_array"))
        s.names = words(r.child_value());
    const auto accessor = node.child("technique_common").child("accessor");
    // Without an accessor or a stride attribute each value stands alone. The loops over positions
    // and texture coordinates step by the stride, so a 0 would keep them from ending and is
    // refused here.
    const int stride = accessor ? accessor.attribute("stride").as_int(1) : 1;
    if (stride < 1 || stride > 16) fail("source " + s.id + " has a stride of " + std::to_string(stride));
    s.stride = stride;
    return s;
}

std::map<std::string, ColladaSource> sourcesOf(const pugi::xml_node& parent) {
    std::map<std::string, ColladaSource> out;
    for (auto n : parent.children("source")) {
        auto s = readSource(n);
        out[s.id] = std::move(s);
    }
    return out;
}

// An unknown id fails instead of giving null. The reference points into the map, so the caller has
// to keep the map for as long as it uses the source.
const ColladaSource& sourceRef(const std::map<std::string, ColladaSource>& sources, const std::string& id) {
    auto it = sources.find(id);
    if (it == sources.end()) fail("no source " + id);
    return it->second;
}

// Reads the positions, then the index lists, then the texture coordinates. Position indices are
// checked as they are read, but texture indices wait until the end, because the primitives are
// what names the source of the coordinates.
void readGeometry(const pugi::xml_node& node, ColladaGeometry& g) {
    g.id = node.attribute("id").value();
    g.name = node.attribute("name").value();
    const auto mesh = node.child("mesh");
    if (!mesh) return;  // splines and the like carry nothing to draw
    const auto sources = sourcesOf(mesh);
    // The vertices element names the positions.
    std::string verticesId, positionsId;
    if (auto v = mesh.child("vertices")) {
        verticesId = v.attribute("id").value();
        for (auto in : v.children("input"))
            if (std::string_view(in.attribute("semantic").value()) == "POSITION")
                positionsId = local(in.attribute("source").value());
    }
    if (positionsId.empty()) fail("geometry " + g.id + " has no positions");
    const auto& pos = sourceRef(sources, positionsId);
    if (pos.stride < 3) fail("geometry " + g.id + " has positions of fewer than three values");
    // Takes the first three of each stride's values and drops an incomplete rest: 7 floats with a
    // stride of 3 give two positions.
    for (std::size_t i = 0; i + 2 < pos.floats.size(); i += std::size_t(pos.stride))
        g.positions.push_back({pos.floats[i], pos.floats[i + 1], pos.floats[i + 2]});
    // Shared by the primitives of the mesh: the geometry has a single list of texture coordinates,
    // so a second source could not be told apart from the first.
    std::string uvId;
    for (auto prim : mesh.children()) {
        const std::string_view kind = prim.name();
        if (kind != "triangles" && kind != "polylist") continue;
        int vertexOffset = -1, uvOffset = -1, inputs = 0;
        for (auto in : prim.children("input")) {
            const std::string_view semantic = in.attribute("semantic").value();
            const int offset = in.attribute("offset").as_int(0);
            if (offset < 0 || offset > 32)
                fail("geometry " + g.id + " has an input offset of " + std::to_string(offset));
            // Inputs may share an offset, so the number of indices per corner is the highest
            // offset plus one, not the number of inputs. Offsets 0, 1 and 2 give 3.
            inputs = std::max(inputs, offset + 1);
            if (semantic == "VERTEX") vertexOffset = offset;
            // One set of texture coordinates: the first.
            if (semantic == "TEXCOORD" && uvOffset < 0) {
                uvOffset = offset;
                const std::string id = local(in.attribute("source").value());
                if (uvId.empty())
                    uvId = id;
                else if (uvId != id)
                    fail("geometry " + g.id + " uses two texture coordinate sources");
            }
        }
        // Passing this check also means that inputs is at least 1, which the division by it
        // further down relies on.
        if (vertexOffset < 0) fail("geometry " + g.id + " has triangles without vertices");
        const auto p = integers(prim.child("p").child_value());
        std::vector<int> counts;
        if (kind == "polylist") counts = integers(prim.child("vcount").child_value());
        ColladaTriangles part;
        part.material = prim.attribute("material").value();
        auto corner = [&](std::size_t k, int& position, int& uv) {
            // Corner k starts at k times inputs. With VERTEX at 0, TEXCOORD at 2 and three indices
            // per corner, corner 4 reads p[12] and p[14].
            const std::size_t at = k * std::size_t(inputs);
            if (at + std::size_t(inputs) > p.size()) fail("geometry " + g.id + " has a short index list");
            position = p[at + std::size_t(vertexOffset)];
            uv = uvOffset < 0 ? -1 : p[at + std::size_t(uvOffset)];
            if (position < 0 || std::size_t(position) >= g.positions.size())
                fail("geometry " + g.id + " names a position that is not there");
        };
        auto add = [&](std::size_t a, std::size_t b, std::size_t c) {
            // Both lists grow together, one entry per corner, so they stay parallel and their
            // length is a multiple of three.
            for (std::size_t k : {a, b, c}) {
                int position = 0, uv = 0;
                corner(k, position, uv);
                part.positions.push_back(position);
                part.uvs.push_back(uv);
            }
        };
        if (kind == "triangles") {
            // A rest too short for a triangle is dropped: 20 indices at 3 per corner make 6
            // corners and 2 triangles.
            const std::size_t n = p.size() / std::size_t(inputs) / 3;
            for (std::size_t t = 0; t < n; ++t) add(3 * t, 3 * t + 1, 3 * t + 2);
        } else {
            // Polygons become fans.
            std::size_t first = 0;
            // A polygon of 4 with first at 0 becomes (0, 1, 2) and (0, 2, 3), and the next one
            // starts at corner 4. Counts below 3 add no triangle but still move first on.
            for (int count : counts) {
                if (count < 0 || count > 1024) fail("geometry " + g.id + " has a polygon of " + std::to_string(count));
                for (int k = 1; k + 1 < count; ++k) add(first, first + std::size_t(k), first + std::size_t(k) + 1);
                first += std::size_t(count);
            }
        }
        g.parts.push_back(std::move(part));
    }
    if (!uvId.empty()) {
        const auto& uv = sourceRef(sources, uvId);
        if (uv.stride < 2) fail("geometry " + g.id + " has texture coordinates of one value");
        for (std::size_t i = 0; i + 1 < uv.floats.size(); i += std::size_t(uv.stride))
            g.uvs.push_back({uv.floats[i], uv.floats[i + 1]});
    }
    for (const auto& part : g.parts)
        for (int uv : part.uvs)
            if (uv >= 0 && std::size_t(uv) >= g.uvs.size())
                fail("geometry " + g.id + " names texture coordinates that are not there");
}

// The 16 values start at index at, which lets one list hold several matrices one after another.
// They are copied in the order they are written.
Mat4 matrixOf(const std::vector<double>& v, std::size_t at, const std::string& what) {
    if (at + 16 > v.size()) fail(what + " is not a 4 x 4 matrix");
    Mat4 m;
    for (int i = 0; i < 16; ++i) m.m[std::size_t(i)] = v[at + std::size_t(i)];
    return m;
}

// Fills the skin so that joints[j] goes with inverseBind[j], and weights[i] with position i of the
// geometry it names. The second pairing is checked in parse, as the geometry is not at hand here.
void readSkin(const pugi::xml_node& controller, ColladaSkin& s) {
    s.id = controller.attribute("id").value();
    const auto skin = controller.child("skin");
    if (!skin) fail("controller " + s.id + " is no skin");
    s.geometry = local(skin.attribute("source").value());
    if (auto b = skin.child("bind_shape_matrix"))
        s.bindShape = matrixOf(numbers(b.child_value()), 0, "bind shape of " + s.id);
    const auto sources = sourcesOf(skin);
    std::string jointsId, inverseId;
    for (auto in : skin.child("joints").children("input")) {
        const std::string_view semantic = in.attribute("semantic").value();
        if (semantic == "JOINT") jointsId = local(in.attribute("source").value());
        if (semantic == "INV_BIND_MATRIX") inverseId = local(in.attribute("source").value());
    }
    if (jointsId.empty() || inverseId.empty()) fail("skin " + s.id + " lacks joints or their bind matrices");
    s.joints = sourceRef(sources, jointsId).names;
    const auto& inverse = sourceRef(sources, inverseId).floats;
    // Two joints need exactly 32 values. With this settled, matrixOf cannot run out of values in
    // the loop below.
    if (inverse.size() != s.joints.size() * 16) fail("skin " + s.id + " has not one bind matrix per joint");
    for (std::size_t j = 0; j < s.joints.size(); ++j) s.inverseBind.push_back(matrixOf(inverse, j * 16, "bind matrix"));
    const auto vw = skin.child("vertex_weights");
    int jointOffset = -1, weightOffset = -1, inputs = 0;
    std::string weightsId;
    for (auto in : vw.children("input")) {
        const std::string_view semantic = in.attribute("semantic").value();
        const int offset = in.attribute("offset").as_int(0);
        if (offset < 0 || offset > 8) fail("skin " + s.id + " has an input offset of " + std::to_string(offset));
        inputs = std::max(inputs, offset + 1);
        if (semantic == "JOINT") jointOffset = offset;
        if (semantic == "WEIGHT") {
            weightOffset = offset;
            weightsId = local(in.attribute("source").value());
        }
    }
    if (jointOffset < 0 || weightOffset < 0) fail("skin " + s.id + " has no joint weights");
    const auto& weights = sourceRef(sources, weightsId).floats;
    const auto counts = integers(vw.child("vcount").child_value());
    const auto v = integers(vw.child("v").child_value());
    // Runs on through v from vertex to vertex. With two indices per influence, counts of "2 1" and
    // a v of "0 0 1 1 0 2" give the first vertex joint 0 with weights[0] and joint 1 with
    // weights[1], and the second vertex joint 0 with weights[2].
    std::size_t at = 0;
    for (int count : counts) {
        if (count < 0 || count > 64) fail("skin " + s.id + " has " + std::to_string(count) + " influences on a vertex");
        std::vector<std::pair<int, double>> influences;
        for (int k = 0; k < count; ++k) {
            if (at + std::size_t(inputs) > v.size()) fail("skin " + s.id + " has a short weight list");
            const int joint = v[at + std::size_t(jointOffset)];
            const int weight = v[at + std::size_t(weightOffset)];
            at += std::size_t(inputs);
            if (joint < -1 || joint >= int(s.joints.size())) fail("skin " + s.id + " names a joint that is not there");
            if (weight < 0 || std::size_t(weight) >= weights.size())
                fail("skin " + s.id + " names a weight that is not there");
            // Joint -1 is the bind shape itself, which the skin does not move: it carries no joint.
            if (joint >= 0) influences.emplace_back(joint, weights[std::size_t(weight)]);
        }
        // Stored even when empty, so that the lists stay in step with the positions.
        s.weights.push_back(std::move(influences));
    }
}

void readNode(const pugi::xml_node& xml, int parent, int depth, ColladaDocument& doc) {
    if (depth > ColladaDocument::kMaxDepth) fail("nodes nest too deeply");
    // The node is reached by its index from here on, because reading child nodes grows doc.nodes
    // and can move its elements, which would leave a reference dangling. A node is stored before
    // its children, so a parent's index is lower than theirs.
    const int index = int(doc.nodes.size());
    {
        ColladaNode n;
        n.id = xml.attribute("id").value();
        n.name = xml.attribute("name").value();
        n.sid = xml.attribute("sid").value();
        n.joint = std::string_view(xml.attribute("type").value()) == "JOINT";
        n.parent = parent;
        doc.nodes.push_back(std::move(n));
    }
    if (parent >= 0)
        doc.nodes[std::size_t(parent)].children.push_back(index);
    else
        doc.roots.push_back(index);
    for (auto child : xml.children()) {
        const std::string_view kind = child.name();
        ColladaTransform t;
        t.sid = child.attribute("sid").value();
        // Zero means that the element is not a transform; otherwise this is the number of values
        // it must have.
        std::size_t expected = 0;
        if (kind == "matrix")
            t.kind = ColladaTransform::Kind::Matrix, expected = 16;
        else if (kind == "translate")
            t.kind = ColladaTransform::Kind::Translate, expected = 3;
        else if (kind == "rotate")
            t.kind = ColladaTransform::Kind::Rotate, expected = 4;
        else if (kind == "scale")
            t.kind = ColladaTransform::Kind::Scale, expected = 3;
        if (expected) {
            const auto values = numbers(child.child_value(), 16);
            if (values.size() != expected)
                fail(std::string(kind) + " of node " + doc.nodes[std::size_t(index)].id + " has " +
                     std::to_string(values.size()) + " values");
            std::copy(values.begin(), values.end(), t.values.begin());
            // Kept in document order, because the same transforms in another order can give a
            // different matrix.
            doc.nodes[std::size_t(index)].transforms.push_back(t);
            continue;
        }
        if (kind == "instance_geometry" || kind == "instance_controller") {
            ColladaInstance in;
            in.controller = kind == "instance_controller";
            in.url = local(child.attribute("url").value());
            // Maps the symbol that a part of the mesh gives as its material to the id of the
            // material this instance uses for it.
            for (auto m : child.child("bind_material").child("technique_common").children("instance_material"))
                in.materials[m.attribute("symbol").value()] = local(m.attribute("target").value());
            doc.nodes[std::size_t(index)].instances.push_back(std::move(in));
            continue;
        }
        if (kind == "node") readNode(child, index, depth + 1, doc);
    }
}

void readAnimation(const pugi::xml_node& xml, ColladaAnimation& a, int depth) {
    if (depth > ColladaDocument::kMaxDepth) fail("animations nest too deeply");
    a.id = xml.attribute("id").value();
    for (auto s : xml.children("source")) a.sources.push_back(readSource(s));
    for (auto s : xml.children("sampler")) {
        ColladaSampler sampler;
        sampler.id = s.attribute("id").value();
        for (auto in : s.children("input"))
            sampler.inputs[in.attribute("semantic").value()] = local(in.attribute("source").value());
        a.samplers.push_back(std::move(sampler));
    }
    for (auto c : xml.children("channel"))
        a.channels.push_back({local(c.attribute("source").value()), c.attribute("target").value()});
    for (auto child : xml.children("animation")) {
        // The reference to the new child stays good during the call, which adds to the child's own
        // vectors and not to a.children.
        a.children.emplace_back();
        readAnimation(child, a.children.back(), depth + 1);
    }
}

}  // namespace

// Splits an address into its parts: "arm/turn.ANGLE" gives node arm, sid turn and member ANGLE,
// while "arm/matrix(3)(2)" gives sid matrix with the indices 3 and 2. Without a slash the whole
// text is the node id.
TargetAddress TargetAddress::parse(std::string_view target) {
    TargetAddress t;
    const auto slash = target.find('/');
    t.nodeId = std::string(target.substr(0, slash));
    if (slash == std::string_view::npos) return t;
    std::string_view rest = target.substr(slash + 1);
    const auto dot = rest.find('.');
    const auto paren = rest.find('(');
    // npos is the largest value of its type, so min gives the earlier of the two marks, or npos
    // when there is neither.
    const auto cut = std::min(dot, paren);
    t.sid = std::string(rest.substr(0, cut));
    if (cut == std::string_view::npos) return t;
    if (cut == dot) {
        t.member = std::string(rest.substr(dot + 1));
        return t;
    }
    rest = rest.substr(paren);
    while (!rest.empty() && rest.front() == '(') {
        const auto close = rest.find(')');
        // A bracket that is not closed ends the list, and the indices read so far are kept.
        if (close == std::string_view::npos) break;
        // from_chars leaves i alone when it finds no number, so such an index is stored as -1.
        int i = -1;
        std::from_chars(rest.data() + 1, rest.data() + close, i);
        t.indices.push_back(i);
        rest = rest.substr(close + 1);
    }
    return t;
}

std::string TargetAddress::str() const {
    std::string out = nodeId;
    if (!sid.empty()) out += "/" + sid;
    if (!member.empty()) out += "." + member;
    for (int i : indices) out += "(" + std::to_string(i) + ")";
    return out;
}

const ColladaSource* ColladaAnimation::source(std::string_view id) const {
    for (const auto& s : sources)
        if (s.id == id) return &s;
    return nullptr;
}

const ColladaSampler* ColladaAnimation::sampler(std::string_view id) const {
    for (const auto& s : samplers)
        if (s.id == id) return &s;
    return nullptr;
}

Mat4 ColladaTransform::matrix() const {
    switch (kind) {
        case Kind::Matrix:
            return Mat4::rows(values);
        case Kind::Translate:
            return Mat4::translation({values[0], values[1], values[2]});
        // The axis is in the first three values and the angle in the fourth.
        case Kind::Rotate:
            return Mat4::rotation({values[0], values[1], values[2]}, values[3]);
        case Kind::Scale:
            return Mat4::scaling({values[0], values[1], values[2]});
    }
    return {};
}

// Walks up from the element to the nearest declaration of its prefix; for "c:asset" that is an
// attribute named xmlns:c. An element without a prefix and without a default declaration is in no
// namespace, given as an empty string, while an undeclared prefix gives nullopt.
std::optional<std::string> xmlNamespaceOf(const pugi::xml_node& element) {
    const std::string_view name = element.name();
    const auto colon = name.find(':');
    const std::string declaration =
        colon == std::string_view::npos ? std::string("xmlns") : "xmlns:" + std::string(name.substr(0, colon));
    for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent()) {
        if (const pugi::xml_attribute a = n.attribute(declaration.c_str())) return std::string(a.value());
    }
    if (colon == std::string_view::npos) return std::string();
    return std::nullopt;
}

const std::string* ColladaRootElement::attribute(std::string_view attributeName) const {
    for (const auto& [n, v] : attributes)
        if (n == attributeName) return &v;
    return nullptr;
}

std::shared_ptr<ColladaDocument> ColladaDocument::parse(std::string_view xml) {
    pugi::xml_document dom;
    // The reader expands no entities beyond XML's own; a document type is refused outright.
    const auto result = dom.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_doctype);
    if (!result) fail(std::string("not XML: ") + result.description());
    // pugixml drops document types under parse_default, so parse_doctype is asked for as well;
    // without it this loop would find nothing to refuse.
    for (auto child : dom.children())
        if (child.type() == pugi::node_doctype) fail("a document type declaration is not read");
    const auto root = dom.child("COLLADA");
    if (!root) fail("no COLLADA element");
    auto doc = std::make_shared<ColladaDocument>();
    std::map<std::string, std::string> images;  // image id to its file
    for (auto i : root.child("library_images").children("image"))
        images[i.attribute("id").value()] = i.child_value("init_from");
    // Two steps lead from a material to its file: the effect it names, then the image that the
    // effect's surface names.
    std::map<std::string, std::string> effectImages;
    for (auto e : root.child("library_effects").children("effect")) {
        // The picture of the effect's first surface.
        std::string image;
        std::function<void(const pugi::xml_node&, int)> find = [&](const pugi::xml_node& n, int depth) {
            // The search stops once a picture is found. Past the depth limit it gives up quietly,
            // whereas scene nodes nested too deeply fail.
            if (!image.empty() || depth > kMaxDepth) return;
            for (auto c : n.children()) {
                if (std::string_view(c.name()) == "surface") {
                    image = c.child_value("init_from");
                    return;
                }
                find(c, depth + 1);
            }
        };
        find(e, 0);
        effectImages[e.attribute("id").value()] = image;
    }
    for (auto m : root.child("library_materials").children("material")) {
        ColladaMaterial material;
        material.id = m.attribute("id").value();
        material.name = m.attribute("name").value();
        const auto effect = effectImages.find(local(m.child("instance_effect").attribute("url").value()));
        if (effect != effectImages.end()) {
            auto image = images.find(effect->second);
            // A surface text that matches no image id is taken to be the file itself.
            material.image = image != images.end() ? image->second : effect->second;
        }
        doc->materials.push_back(std::move(material));
    }
    for (auto g : root.child("library_geometries").children("geometry")) {
        doc->geometries.emplace_back();
        readGeometry(g, doc->geometries.back());
    }
    for (auto c : root.child("library_controllers").children("controller")) {
        doc->skins.emplace_back();
        readSkin(c, doc->skins.back());
        const auto& skin = doc->skins.back();
        // This relies on the geometries having been read in the loop above; with the two loops
        // swapped, a skin would find no geometry.
        const auto* g = doc->geometry(skin.geometry);
        if (!g) fail("skin " + skin.id + " names no geometry of the document");
        if (skin.weights.size() != g->positions.size())
            fail("skin " + skin.id + " has not one weight list per position");
    }
    // The scene the document names, else the first.
    std::string sceneId = local(root.child("scene").child("instance_visual_scene").attribute("url").value());
    pugi::xml_node scene;
    // The first scene is taken at once and replaced when a later id matches. With scenes A and B
    // and B named, scene goes from A to B; if the name fits neither, A stays.
    for (auto s : root.child("library_visual_scenes").children("visual_scene"))
        if (!scene || s.attribute("id").value() == sceneId) scene = s;
    for (auto n : scene.children("node")) readNode(n, -1, 0, *doc);
    for (auto a : root.child("library_animations").children("animation")) {
        doc->animations.emplace_back();
        readAnimation(a, doc->animations.back(), 0);
    }
    const auto rootNamespace = xmlNamespaceOf(root);
    for (auto child : root.children()) {
        // Keeps the root's direct children that are elements of its own namespace, so those of
        // another namespace are passed over. Namespaces are compared rather than prefixes, because
        // two prefixes can stand for the same one.
        if (child.type() != pugi::node_element || !rootNamespace || xmlNamespaceOf(child) != rootNamespace) continue;
        const std::string_view name = child.name();
        const auto colon = name.find(':');
        ColladaRootElement element;
        element.name = std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
        for (auto a : child.attributes()) element.attributes.emplace_back(a.name(), a.value());
        doc->rootElements.push_back(std::move(element));
    }
    for (const auto& node : doc->nodes)
        for (const auto& in : node.instances) {
            // The controller flag decides which array is searched, so a skin and a geometry with
            // the same id are not mixed up.
            const bool there = in.controller ? doc->skin(in.url) != nullptr : doc->geometry(in.url) != nullptr;
            if (!there) fail("node " + node.id + " shows " + in.url + ", which the document lacks");
        }
    return doc;
}

// Two passes, so that an id anywhere beats a name that comes earlier: for "red", a later material
// with that id wins over an earlier one with that name.
const ColladaMaterial* ColladaDocument::material(std::string_view idOrName) const {
    for (const auto& m : materials)
        if (m.id == idOrName) return &m;
    for (const auto& m : materials)
        if (m.name == idOrName) return &m;
    return nullptr;
}

const ColladaGeometry* ColladaDocument::geometry(std::string_view id) const {
    for (const auto& g : geometries)
        if (g.id == id) return &g;
    return nullptr;
}

const ColladaSkin* ColladaDocument::skin(std::string_view id) const {
    for (const auto& s : skins)
        if (s.id == id) return &s;
    return nullptr;
}

int ColladaDocument::node(std::string_view id) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].id == id) return int(i);
    return -1;
}

// Three full passes rank the matches: a sid on the last node beats an id on the first, and an id
// beats a name. Within a pass the lowest index wins, and -1 means no match.
int ColladaDocument::joint(std::string_view name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].sid == name) return int(i);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].id == name) return int(i);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return int(i);
    return -1;
}

}  // namespace kalvo::platform::threed
