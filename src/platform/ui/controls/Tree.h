#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/ui/controls/List.h"
#include "platform/util/Subscription.h"

namespace kalvo::platform {

// What a tree asks of its nodes: whether a node can be opened, and its children (a collection
// that may fill later: the tree follows its changes), null while it has none to show.
class ITreeDataDescriptor {
public:
    virtual ~ITreeDataDescriptor() = default;
    virtual bool isBranch(const Value& node) const = 0;
    virtual std::shared_ptr<ArrayCollection> getChildren(const Value& node) = 0;
    virtual Text labelOf(const Value& node) const = 0;
};

// A list of the open part of a hierarchy: each row a node, indented by its depth, branches
// marked open or closed. Pressing a branch's marker opens or closes it; pressing elsewhere
// selects the row as in a list ("change"). selectedItem is the selected node.
class Tree : public ListBase {
public:
    static constexpr double INDENT = 12;
    static constexpr double MARKER_WIDTH = 14;

    Tree();
    ~Tree() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setDataDescriptor(std::shared_ptr<ITreeDataDescriptor> descriptor);
    const std::shared_ptr<ITreeDataDescriptor>& dataDescriptor() const { return descriptor_; }
    // The top nodes; the tree follows the collection's changes.
    void setTreeData(std::shared_ptr<ArrayCollection> roots);
    const std::shared_ptr<ArrayCollection>& treeData() const { return roots_; }

    bool isItemOpen(const Value& node) const;
    // Opens or closes a branch; opening asks the descriptor for its children.
    void expandItem(const Value& node, bool open);
    // The depth of a node in view (0 for a top node), -1 for a node not in view.
    int depthOf(const Value& node) const;

protected:
    void selectItem(int index, bool shiftKey, bool ctrlKey) override;

private:
    void rebuild();
    void flatten(const std::shared_ptr<ArrayCollection>& nodes, int depth, ValueList& rows,
                 std::unordered_set<const Object*>& path);
    void watch(const std::shared_ptr<ArrayCollection>& nodes);

    std::shared_ptr<ITreeDataDescriptor> descriptor_;
    std::shared_ptr<ArrayCollection> roots_;
    std::unordered_set<const Object*> open_;
    std::unordered_map<const Object*, int> depths_;
    std::unordered_map<const ArrayCollection*, Subscription> watched_;
    double lastPressX_ = -1;
};

using TreePtr = std::shared_ptr<Tree>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::ITreeDataDescriptor;
using platform::Tree;
using platform::TreePtr;
}  // namespace kalvo
