/*
 * Shows a hierarchy as a flat list by walking the open nodes and writing them as rows into the
 * list's data provider. Opening a node, replacing the data or descriptor, and a change in a
 * watched collection all lead to rebuild, which recomputes depths_ and compares the rows with
 * those shown. A mouse press first records its x position, and selectItem then uses it to choose
 * between toggling a branch and selecting a row. Open state and depths are keyed by object
 * address, so they follow a node's identity, not its content.
 */
#include "platform/ui/controls/Tree.h"

#include <string>

#include "platform/display/MouseEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::platform {

Tree::Tree() {
    // rebuild dereferences the data provider without a check, so one has to exist from the start.
    setDataProvider(std::make_shared<ArrayCollection>());
    setLabelFunction([this](const Value& node) {
        const int depth = depthOf(node);
        // Two spaces per level, then a two-character marker or blank, so leaves line up with
        // branches. A closed branch at depth 2 gets four spaces and "+ ". The depth of -1 for a
        // node not in view counts as 0.
        std::string label(static_cast<std::size_t>(std::max(0, depth)) * 2, ' ');
        if (descriptor_ && descriptor_->isBranch(node))
            label += isItemOpen(node) ? "- " : "+ ";
        else
            label += "  ";
        if (descriptor_) label += descriptor_->labelOf(node).str();
        return Text(label);
    });
    // Where the press was, so that a press on a marker opens instead of selecting.
    addEventListener(
        Text(MouseEvent::MOUSE_DOWN),
        [this](Event& e) {
            auto& m = static_cast<MouseEvent&>(e);
            // The position is converted from stage coordinates because the press may land on a
            // child with its own origin.
            lastPressX_ = globalToLocal(Point{m.stageX, m.stageY}).x;
        },
        true)
        .detach();
}

Tree::~Tree() = default;

void Tree::setDataDescriptor(std::shared_ptr<ITreeDataDescriptor> descriptor) {
    descriptor_ = std::move(descriptor);
    rebuild();
}

void Tree::setTreeData(std::shared_ptr<ArrayCollection> roots) {
    roots_ = std::move(roots);
    // The stored addresses do not keep nodes alive, so they are dropped with the old data.
    // Clearing watched_ ends the old subscriptions, and rebuild makes new ones.
    open_.clear();
    watched_.clear();
    rebuild();
}

bool Tree::isItemOpen(const Value& node) const {
    return node.isObject() && open_.count(node.asObject().get()) != 0;
}

int Tree::depthOf(const Value& node) const {
    if (!node.isObject()) return -1;
    auto it = depths_.find(node.asObject().get());
    return it == depths_.end() ? -1 : it->second;
}

// Closing removes only this node from open_. Open branches below it stay recorded and are open
// again when it is reopened.
void Tree::expandItem(const Value& node, bool open) {
    if (!node.isObject() || !descriptor_ || !descriptor_->isBranch(node)) return;
    if (open)
        open_.insert(node.asObject().get());
    else
        open_.erase(node.asObject().get());
    rebuild();
}

void Tree::selectItem(int index, bool shiftKey, bool ctrlKey) {
    // The press is used up here, so a later selection without a press of its own goes straight to
    // the list.
    const double pressX = lastPressX_;
    lastPressX_ = -1;
    if (dataProvider() && index >= 0 && index < static_cast<int>(dataProvider()->length()) && pressX >= 0) {
        const Value node = dataProvider()->getItemAt(static_cast<std::size_t>(index));
        // At depth 2 the marker covers x from 24 up to, but not including, 38. A press there
        // toggles the branch and returns early, leaving the selection to rebuild.
        const double markerLeft = std::max(0, depthOf(node)) * INDENT;
        if (descriptor_ && descriptor_->isBranch(node) && pressX >= markerLeft && pressX < markerLeft + MARKER_WIDTH)
            return expandItem(node, !isItemOpen(node));
    }
    ListBase::selectItem(index, shiftKey, ctrlKey);
}

void Tree::watch(const std::shared_ptr<ArrayCollection>& nodes) {
    // One subscription per collection is enough, however many rebuilds pass through here. It stays
    // after its branch is closed, until setTreeData clears it.
    if (!nodes || watched_.count(nodes.get())) return;
    watched_[nodes.get()] = collectionEvents(*nodes).addEventListener(
        Text(CollectionEvent::COLLECTION_CHANGE), [this](Event&) { rebuild(); }, weakOf(this));
}

void Tree::flatten(const std::shared_ptr<ArrayCollection>& nodes, int depth, ValueList& rows,
                   std::unordered_set<const Object*>& path) {
    if (!nodes) return;
    // Watching comes before the loop so that a collection that is still empty triggers a rebuild
    // when it fills.
    watch(nodes);
    for (const Value& node : nodes->items()) {
        if (!node.isObject()) continue;
        const Object* key = node.asObject().get();
        // A node met again on its own path would open for ever.
        if (path.count(key)) continue;
        rows.push_back(node);
        depths_[key] = depth;
        if (!open_.count(key) || !descriptor_) continue;
        path.insert(key);
        flatten(descriptor_->getChildren(node), depth + 1, rows, path);
        // The path holds just the ancestors of the current node. Removing the key again allows the
        // same node under another branch, while a node inside itself is skipped.
        path.erase(key);
    }
}

void Tree::rebuild() {
    // Read before the rows are replaced, as it is needed afterwards to find the same node at its
    // new index.
    const Value selected = selectedItem();
    ValueList rows;
    depths_.clear();
    std::unordered_set<const Object*> path;
    flatten(roots_, 0, rows, path);
    // Only what changed in view: the rows are the same items when nothing opened or arrived.
    auto& shown = *dataProvider();
    // Equal rows skip the reset, but labels are still refreshed below: opening a branch whose
    // children have not arrived changes only its marker.
    bool same = shown.length() == rows.size();
    for (std::size_t i = 0; same && i < rows.size(); ++i) same = strictEquals(shown.getItemAt(i), rows[i]);
    if (!same) {
        shown.setSource(std::make_shared<Array>(std::move(rows)));
        collectionChanged(Text("reset"));
        if (!selected.isUndefined()) {
            for (std::size_t i = 0; i < shown.length(); ++i)
                if (strictEquals(shown.getItemAt(i), selected)) setSelectedIndex(static_cast<int>(i));
        }
    }
    // The markers and indents follow the open state.
    setLabelField(labelField());
    invalidateDisplayList();
}

}  // namespace kalvo::platform
