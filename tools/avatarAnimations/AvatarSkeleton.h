#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The avatar skeleton description and the COLLADA animation files made from it: the build makes
// the built-in archives with it, and the tests their figures and animation files.
namespace kalvo::avatarassets {

// A matrix in rows, mapping column vectors, as COLLADA writes them.
using Matrix = std::array<double, 16>;

Matrix identityMatrix();
// Numbers and matrices as the files write them: shortest exact form, a matrix rounded to 1e-9.
std::string numberText(double d);
std::string matrixText(const Matrix& m);
Matrix multiply(const Matrix& a, const Matrix& b);
Matrix translationMatrix(double x, double y, double z);
// A turn of degrees about x, then y, then z.
Matrix turnMatrix(double x, double y, double z);
// The inverse of a rigid matrix (a turn and a shift).
Matrix rigidInverse(const Matrix& m);

struct Joint {
    std::string id;
    int parent = -1;  // parents come before their children
    std::array<double, 3> at{};
};

// One joint's pose in a key: a turn from its rest and a shift.
struct JointPose {
    std::string joint;
    std::array<double, 3> turn{};
    std::array<double, 3> move{};
};

struct Key {
    std::vector<JointPose> poses;
    const JointPose* pose(std::string_view joint) const;
};

// The `kalvo` element of an animation file.
struct TableElement {
    int startframe = 0;
    int totalframes = 1;
    int compression = 70;
    std::string appendrenderedframes;
    int swfFramesPerImage = 1;
};

struct Action {
    std::string name;     // "still", "walk", …, "idle1", "idle2", "wave"
    std::string archive;  // "still", …, "sleep", "idle 1", "idle 2", "wink"
    std::vector<Key> keys;
    TableElement table;  // totalframes is the number of keys
};

// How an exporter names a joint's node, its matrix and its animation.
enum class NodeNaming {
    Plain,       // node "Bip01", matrix sid "matrix", animation "Bip01-anim", target "Bip01/matrix"
    NodeSuffix,  // node "Bip01-node", matrix sid "transform", animation "Bip01-node-transform"
};

std::string nodeId(std::string_view joint, NodeNaming naming);
std::string matrixSid(NodeNaming naming);
std::string animationId(std::string_view joint, NodeNaming naming);

class Skeleton {
public:
    // Reads a description; throws std::runtime_error naming what is wrong.
    static Skeleton parse(std::string_view xml);

    std::vector<Joint> joints;
    std::vector<Action> actions;

    int joint(std::string_view id) const;
    const Action* action(std::string_view name) const;
    // A joint's matrix under its parent in a pose (its rest without one).
    Matrix localMatrix(int joint, const Key* key = nullptr) const;
    // A joint's matrix in the model at rest.
    Matrix restMatrix(int joint) const;
    // The client's own skeleton and built-in actions (the description built into this library).
    static const Skeleton& builtin();
    // Scaled by a factor: a smaller figure (a pet) on the same joints.
    Skeleton scaled(double factor) const;
};

// The joints as the nodes of a visual scene, nested, each with its rest matrix.
std::string writeJointNodes(const Skeleton& skeleton, NodeNaming naming, int indent = 2);

// The animation library: one animation per joint, its matrix at one key per second for each key.
std::string writeAnimationLibrary(const Skeleton& skeleton, const std::vector<Key>& keys, NodeNaming naming);

// A COLLADA animation file: one animation per joint with one key per second for each key given,
// the joints' visual scene, and the table element when one is given.
std::string writeAnimationFile(const Skeleton& skeleton, const std::vector<Key>& keys, NodeNaming naming,
                               const std::optional<TableElement>& table);

// The file of a built-in action: its keys and its table element (totalframes = number of keys).
std::string writeActionFile(const Skeleton& skeleton, const Action& action, NodeNaming naming);

}  // namespace kalvo::avatarassets
