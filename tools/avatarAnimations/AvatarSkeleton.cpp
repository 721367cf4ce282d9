/*
 * Turns an XML description of joints and actions into a Skeleton, and a Skeleton into COLLADA
 * text. Parsing reads the joints first, as a flat list linked by parent index, and then the
 * actions, whose keys refer to joints by id. The writers take each joint's matrix from
 * localMatrix, once at rest for the scene nodes and once per key for the animations, and print it
 * through matrixText. The naming helpers are shared by the node writer and the animation writer,
 * so a channel's target matches the node it moves as long as both get the same NodeNaming.
 */
#include "avatarAnimations/AvatarSkeleton.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <locale>
#include <numbers>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

namespace kalvo::embedded {
// The array is declared without a bound, so its length has to come from a symbol of its own. The
// extern is needed because a const at namespace scope would otherwise be local to its source file.
extern const char avatarSkeletonXml[];
extern const unsigned long avatarSkeletonXmlSize;
}  // namespace kalvo::embedded

namespace kalvo::avatarassets {

namespace {

[[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error("avatar skeleton: " + why);
}

// Reads in the classic locale, so "0.5" keeps its decimal point whatever the global locale is.
// Fewer than three numbers fail with the caller's name for the value; text after the third is not
// looked at.
std::array<double, 3> triple(const char* text, const std::string& what) {
    std::array<double, 3> v{};
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    for (double& d : v)
        if (!(in >> d)) fail(what + " needs three numbers, not \"" + text + "\"");
    return v;
}

}  // namespace

// Numbers as COLLADA files carry them: shortest round-trip form, "-0" written as "0".
std::string numberText(double d) {
    // Negative zero compares equal to zero, so it is caught here as well.
    if (d == 0) return "0";
    char buffer[32];
    // Tries more digits until the text reads back as the same double: 0.1 stops at 6 digits,
    // 0.333333333 at 9. Seventeen digits are enough for any finite double, so the loop needs no
    // further fallback.
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, d);
        if (std::strtod(buffer, nullptr) == d) break;
    }
    return buffer;
}

std::string matrixText(const Matrix& m) {
    std::string out;
    for (std::size_t i = 0; i < m.size(); ++i) {
        if (i) out += ' ';
        // Turns leave tiny remainders; rounding to 1e-9 keeps the files short and the same everywhere.
        out += numberText(std::round(m[i] * 1e9) / 1e9);
    }
    return out;
}

Matrix identityMatrix() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Element (row i, column j) sits at i * 4 + j. The product is built in its own array, so a caller
// may assign it back to one of the factors, as restMatrix does.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = s;
        }
    return r;
}

// The shift fills the last column, indexes 3, 7 and 11, because the matrices map column vectors.
Matrix translationMatrix(double x, double y, double z) {
    Matrix m = identityMatrix();
    m[3] = x;
    m[7] = y;
    m[11] = z;
    return m;
}

// Angles are in degrees and follow the right-hand rule: a z of 90 takes the point (1, 0, 0) to (0,
// 1, 0).
Matrix turnMatrix(double x, double y, double z) {
    const double k = std::numbers::pi / 180;
    const double cx = std::cos(x * k), sx = std::sin(x * k);
    const double cy = std::cos(y * k), sy = std::sin(y * k);
    const double cz = std::cos(z * k), sz = std::sin(z * k);
    const Matrix rx{1, 0, 0, 0, 0, cx, -sx, 0, 0, sx, cx, 0, 0, 0, 0, 1};
    const Matrix ry{cy, 0, sy, 0, 0, 1, 0, 0, -sy, 0, cy, 0, 0, 0, 0, 1};
    const Matrix rz{cz, -sz, 0, 0, sz, cz, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // x first: the rightmost factor acts first on a column vector.
    return multiply(rz, multiply(ry, rx));
}

// Holds only for a matrix without scale or shear, where the transpose of the 3x3 part is its
// inverse. The shift becomes minus that transpose times the old shift, so a pure shift of (1, 2,
// 3) gives (-1, -2, -3).
Matrix rigidInverse(const Matrix& m) {
    Matrix r = identityMatrix();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i * 4 + j] = m[j * 4 + i];
    // Reads the turned part out of r, so the transpose above must be finished first.
    for (int i = 0; i < 3; ++i) r[i * 4 + 3] = -(r[i * 4] * m[3] + r[i * 4 + 1] * m[7] + r[i * 4 + 2] * m[11]);
    return r;
}

// Null means that the key leaves the joint alone; localMatrix then falls back to the rest
// position.
const JointPose* Key::pose(std::string_view joint) const {
    for (const auto& p : poses)
        if (p.joint == joint) return &p;
    return nullptr;
}

std::string nodeId(std::string_view joint, NodeNaming naming) {
    return naming == NodeNaming::Plain ? std::string(joint) : std::string(joint) + "-node";
}

std::string matrixSid(NodeNaming naming) {
    return naming == NodeNaming::Plain ? "matrix" : "transform";
}

// The suffix form builds on nodeId, so a change to the node suffix carries over into the animation
// ids.
std::string animationId(std::string_view joint, NodeNaming naming) {
    return naming == NodeNaming::Plain ? std::string(joint) + "-anim" : nodeId(joint, naming) + "-transform";
}

// Stops at the first problem by throwing, so a caller never receives a half-read skeleton. Joints
// must be complete before the actions are read, since every turn or move is checked against them.
Skeleton Skeleton::parse(std::string_view xml) {
    pugi::xml_document doc;
    // No DTD or entities are needed, so none are read.
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default & ~pugi::parse_doctype))
        fail("the description is not XML");
    const auto root = doc.child("skeleton");
    if (!root) fail("no skeleton element");
    Skeleton s;
    // A std::function, because a plain lambda has no name by which to call itself for the
    // children.
    std::function<void(pugi::xml_node, int)> readJoint = [&](pugi::xml_node node, int parent) {
        Joint j;
        j.id = node.attribute("id").value();
        // With no "-" in a joint id, the first "-" in a derived id such as "Bip01-node-transform"
        // marks where the joint's name ends.
        if (j.id.empty() || j.id.find('-') != std::string::npos)
            fail("a joint needs an id without \"-\": \"" + j.id + "\"");
        if (s.joint(j.id) >= 0) fail("joint " + j.id + " is named twice");
        j.parent = parent;
        j.at = triple(node.attribute("at").as_string("0 0 0"), "joint " + j.id);
        // The joint is stored before its children are read, which gives every parent a lower index
        // than its children. Children get the index and not a pointer, since the vector may move
        // its elements as it grows.
        s.joints.push_back(j);
        const int self = int(s.joints.size()) - 1;
        for (auto child : node.children("joint")) readJoint(child, self);
    };
    for (auto node : root.children("joint")) readJoint(node, -1);
    if (s.joints.empty()) fail("no joints");

    for (auto a : root.children("action")) {
        Action action;
        action.name = a.attribute("name").value();
        action.archive = a.attribute("archive").value();
        if (action.name.empty() || action.archive.empty()) fail("an action needs a name and an archive");
        if (s.action(action.name)) fail("action " + action.name + " is named twice");
        action.table.compression = a.attribute("compression").as_int(70);
        action.table.appendrenderedframes = a.attribute("appendrenderedframes").value();
        action.table.swfFramesPerImage = a.attribute("swfFramesPerImage").as_int(1);
        for (auto k : a.children("key")) {
            Key key;
            // Elements other than turn and move are errors. XML comments are dropped by the
            // parser's default options and do no harm. A key without children is valid: it puts
            // all joints at rest and still counts as a frame.
            for (auto p : k.children()) {
                const std::string kind = p.name();
                if (kind != "turn" && kind != "move") fail("action " + action.name + " has a <" + kind + ">");
                const std::string joint = p.attribute("joint").value();
                if (s.joint(joint) < 0) fail("action " + action.name + " names no joint " + joint);
                // A turn and a move of one joint share a single pose: turn x="30" followed by move
                // y="2" gives turn {30, 0, 0} and move {0, 2, 0}. A second turn of that joint
                // replaces the first. The pointer is looked up afresh for each element, because
                // adding a pose may move the others.
                JointPose* pose = nullptr;
                for (auto& q : key.poses)
                    if (q.joint == joint) pose = &q;
                if (!pose) pose = &key.poses.emplace_back(JointPose{joint, {}, {}});
                auto& v = kind == "turn" ? pose->turn : pose->move;
                v = {p.attribute("x").as_double(0), p.attribute("y").as_double(0), p.attribute("z").as_double(0)};
            }
            action.keys.push_back(std::move(key));
        }
        if (action.keys.empty()) fail("action " + action.name + " has no key");
        // Derived from the keys and not read from the description, so the two cannot disagree
        // after parsing.
        action.table.totalframes = int(action.keys.size());
        s.actions.push_back(std::move(action));
    }
    return s;
}

// Parsed on the first call and kept for the life of the program. Initialization of a function's
// static is thread-safe, and if parse throws, the next call tries again.
const Skeleton& Skeleton::builtin() {
    static const Skeleton skeleton =
        parse(std::string_view(embedded::avatarSkeletonXml, embedded::avatarSkeletonXmlSize));
    return skeleton;
}

// Gives the index into joints, or -1 for an unknown id; parse uses that both to detect duplicates
// and to reject unknown names.
int Skeleton::joint(std::string_view id) const {
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (joints[i].id == id) return int(i);
    return -1;
}

const Action* Skeleton::action(std::string_view name) const {
    for (const auto& a : actions)
        if (a.name == name) return &a;
    return nullptr;
}

// An index outside the list throws std::out_of_range. The pointer into the key is used only during
// the call.
Matrix Skeleton::localMatrix(int joint, const Key* key) const {
    const auto& j = joints.at(std::size_t(joint));
    const JointPose* pose = key ? key->pose(j.id) : nullptr;
    if (!pose) return translationMatrix(j.at[0], j.at[1], j.at[2]);
    // The turn acts first, about the joint's own origin, and the shift follows along the parent's
    // axes. A joint at (0, 10, 0) with a move of (0, 2, 0) ends up at height 12 whatever its turn.
    return multiply(translationMatrix(j.at[0] + pose->move[0], j.at[1] + pose->move[1], j.at[2] + pose->move[2]),
                    turnMatrix(pose->turn[0], pose->turn[1], pose->turn[2]));
}

Matrix Skeleton::restMatrix(int joint) const {
    Matrix m = localMatrix(joint);
    // Climbs to the root, putting each ancestor's matrix on the left: a joint at (0, 5, 0) under a
    // root at (0, 10, 0) comes out at height 15. The walk ends at a parent of -1, which parse
    // guarantees by its ordering of the joints.
    for (int p = joints.at(std::size_t(joint)).parent; p >= 0; p = joints[std::size_t(p)].parent)
        m = multiply(localMatrix(p), m);
    return m;
}

// Lengths are scaled, which means rest positions and moves; turns are angles and stay as they are.
// The work is done on a copy, so the original, even the built-in one, is unchanged.
Skeleton Skeleton::scaled(double factor) const {
    Skeleton s = *this;
    for (auto& j : s.joints)
        for (double& d : j.at) d *= factor;
    for (auto& a : s.actions)
        for (auto& k : a.keys)
            for (auto& p : k.poses)
                for (double& d : p.move) d *= factor;
    return s;
}

std::string writeJointNodes(const Skeleton& skeleton, NodeNaming naming, int indent) {
    std::string out;
    std::function<void(int, int)> write = [&](int joint, int depth) {
        const auto& j = skeleton.joints[std::size_t(joint)];
        const std::string pad(std::size_t(depth), ' ');
        out += pad + "<node id=\"" + nodeId(j.id, naming) + "\" sid=\"" + j.id + "\" name=\"" + j.id +
               "\" type=\"JOINT\"><matrix sid=\"" + matrixSid(naming) + "\">" +
               matrixText(skeleton.localMatrix(joint)) + "</matrix>\n";
        // Children are found by scanning the whole list, so siblings keep their order in the
        // description. They are written before the closing tag, since a nested node's matrix is
        // relative to the node around it.
        for (std::size_t c = 0; c < skeleton.joints.size(); ++c)
            if (skeleton.joints[c].parent == joint) write(int(c), depth + 1);
        out += pad + "</node>\n";
    };
    // Starts only at joints without a parent; the recursion reaches the rest, so each joint is
    // written once.
    for (std::size_t i = 0; i < skeleton.joints.size(); ++i)
        if (skeleton.joints[i].parent < 0) write(int(i), indent);
    return out;
}

std::string writeAnimationLibrary(const Skeleton& skeleton, const std::vector<Key>& keys, NodeNaming naming) {
    const std::string count = std::to_string(keys.size());
    std::string out = " <library_animations>\n";
    // Every joint gets an animation, even one that no key poses; its rest matrix is then repeated
    // for each key.
    for (std::size_t i = 0; i < skeleton.joints.size(); ++i) {
        const auto& j = skeleton.joints[i];
        const std::string a = animationId(j.id, naming);
        std::string times, values, interpolations;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (k) {
                times += ' ';
                values += "  ";
                interpolations += ' ';
            }
            // The key's index is its time, so three keys give "0 1 2".
            times += std::to_string(k);
            values += matrixText(skeleton.localMatrix(int(i), &keys[k]));
            interpolations += "LINEAR";
        }
        out += "  <animation id=\"" + a + "\">\n";
        out += "   <source id=\"" + a + "-input\"><float_array id=\"" + a + "-input-array\" count=\"" + count + "\">" +
               times + "</float_array>\n    <technique_common><accessor source=\"#" + a + "-input-array\" count=\"" +
               count + "\" stride=\"1\"><param name=\"TIME\" type=\"float\"/></accessor></technique_common></source>\n";
        // The float array counts single numbers and the accessor counts matrices: three keys give
        // 48 floats, read as 3 items with a stride of 16.
        out +=
            "   <source id=\"" + a + "-output\"><float_array id=\"" + a + "-output-array\" count=\"" +
            std::to_string(keys.size() * 16) + "\">" + values +
            "</float_array>\n    <technique_common><accessor source=\"#" + a + "-output-array\" count=\"" + count +
            "\" stride=\"16\"><param name=\"TRANSFORM\" type=\"float4x4\"/></accessor></technique_common></source>\n";
        out += "   <source id=\"" + a + "-interpolation\"><Name_array id=\"" + a + "-interpolation-array\" count=\"" +
               count + "\">" + interpolations + "</Name_array>\n    <technique_common><accessor source=\"#" + a +
               "-interpolation-array\" count=\"" + count +
               "\" stride=\"1\"><param name=\"INTERPOLATION\" type=\"name\"/></accessor></technique_common></source>\n";
        // The sampler ties the three sources together by their ids, so the suffixes here must
        // match those written above.
        out += "   <sampler id=\"" + a + "-sampler\"><input semantic=\"INPUT\" source=\"#" + a +
               "-input\"/><input semantic=\"OUTPUT\" source=\"#" + a +
               "-output\"/><input semantic=\"INTERPOLATION\" source=\"#" + a + "-interpolation\"/></sampler>\n";
        // The target is a node id and a matrix sid joined by "/", the same two strings that
        // writeJointNodes puts on the node.
        out += "   <channel source=\"#" + a + "-sampler\" target=\"" + nodeId(j.id, naming) + "/" + matrixSid(naming) +
               "\"/>\n";
        out += "  </animation>\n";
    }
    out += " </library_animations>\n";
    return out;
}

std::string writeAnimationFile(const Skeleton& skeleton, const std::vector<Key>& keys, NodeNaming naming,
                               const std::optional<TableElement>& table) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
        " <asset><up_axis>Y_UP</up_axis></asset>\n";
    // The same skeleton and naming go to both writers, otherwise the channels would point at nodes
    // that the scene does not have.
    out += writeAnimationLibrary(skeleton, keys, naming);
    out += " <library_visual_scenes><visual_scene id=\"scene\">\n";
    out += writeJointNodes(skeleton, naming, 2);
    out += " </visual_scene></library_visual_scenes>\n <scene><instance_visual_scene url=\"#scene\"/></scene>\n";
    // Without a table the kalvo element is left out altogether, not written with defaults.
    if (table)
        out += " <kalvo startframe=\"" + std::to_string(table->startframe) + "\" totalframes=\"" +
               std::to_string(table->totalframes) + "\" compression=\"" + std::to_string(table->compression) +
               "\" appendrenderedframes=\"" + table->appendrenderedframes + "\" swfFramesPerImage=\"" +
               std::to_string(table->swfFramesPerImage) + "\"/>\n";
    out += "</COLLADA>\n";
    return out;
}

std::string writeActionFile(const Skeleton& skeleton, const Action& action, NodeNaming naming) {
    return writeAnimationFile(skeleton, action.keys, naming, action.table);
}

}  // namespace kalvo::avatarassets
