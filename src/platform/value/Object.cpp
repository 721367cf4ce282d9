/*
 * Implements reflective member access and the graph walks built on it. Get and set consult the
 * declared properties in the class info first and fall back to the member bag, which is searched
 * linearly in arrival order. forEachChild gathers the values an object holds from all its sources,
 * and unlinkGraph uses it to reach a whole graph before breaking its references.
 */
#include "platform/value/Object.h"

#include <unordered_set>

#include "platform/value/Error.h"

namespace kalvo::platform {

const Value* MemberBag::find(std::string_view name) const {
    // If append has put in a name twice, the first entry is the one found, replaced or removed.
    for (const auto& e : entries_)
        if (e.first.view() == name) return &e.second;
    return nullptr;
}

void MemberBag::set(Text name, Value v) {
    for (auto& e : entries_) {
        if (e.first.view() == name.view()) {
            e.second = std::move(v);
            return;
        }
    }
    entries_.emplace_back(std::move(name), std::move(v));
}

bool MemberBag::remove(std::string_view name) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first.view() == name) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

// Class info written by hand: the root of every class info: no base, and its factory makes a plain object.
const ClassInfo& Object::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "Object", .factory = [] { return makeObject(); }, .dynamic = true});
    return info;
}

Value Object::get(std::string_view name) const {
    // A declared property without a getter falls through to the bag, and a name found in neither
    // gives undefined.
    if (const auto* p = classInfo().findProperty(name); p && p->getter) return p->getter(*this);
    if (const auto* v = members_.find(name)) return *v;
    return Value();
}

void Object::set(const Text& name, Value v) {
    if (const auto* p = classInfo().findProperty(name)) {
        // Throwing here keeps a read-only name out of the bag, where the declared getter would
        // hide the stored value.
        if (!p->setter) throw Error("property " + name + " is read-only");
        p->setter(*this, v);
        return;
    }
    members_.set(name, std::move(v));
}

bool Object::has(std::string_view name) const {
    return classInfo().findProperty(name) != nullptr || members_.find(name) != nullptr;
}

Text Object::toString() const {
    return Text("[object " + std::string(classInfo().simpleName()) + "]");
}

// Class info written by hand: its factory makes the runtime's array node.
const ClassInfo& Array::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "Array",
                                 .base = &Object::classInfoStatic(),
                                 .factory = [] { return std::static_pointer_cast<Object>(makeNode<Array>()); },
                                 .dynamic = true});
    return info;
}

std::shared_ptr<Array> makeArray(ValueList items) {
    return makeNode<Array>(std::move(items));
}

void forEachChild(const Object& o, const std::function<void(const Value&)>& visit) {
    for (const auto* p : o.classInfo().allProperties())
        if (p->getter) visit(p->getter(o));
    for (const auto& e : o.members().entries()) visit(e.second);
    // Array does not override forEachOwnChild, so its items are visited here; a subclass that does
    // override it must not report them again.
    if (const auto* a = dynamic_cast<const Array*>(&o))
        for (const auto& v : a->items()) visit(v);
    o.forEachOwnChild(visit);
}

// Empties every object reached, including those still held elsewhere. An explicit stack replaces
// recursion, so a long chain of objects does not deepen the call stack.
void unlinkGraph(const Value& root) {
    // Collect first (holding strong references), then unlink, so nothing dies mid-walk.
    std::vector<ObjectPtr> found;
    std::unordered_set<const Object*> seen;
    std::vector<ObjectPtr> stack;
    if (root.isObject()) stack.push_back(root.asObject());
    while (!stack.empty()) {
        ObjectPtr o = std::move(stack.back());
        stack.pop_back();
        // An object can be stacked twice before its first visit, as when A holds B in two members;
        // the second copy is dropped here, which also ends cycles.
        if (!seen.insert(o.get()).second) continue;
        forEachChild(*o, [&](const Value& v) {
            if (v.isObject() && !seen.count(v.identity())) stack.push_back(v.asObject());
        });
        found.push_back(std::move(o));
    }
    // found keeps each object alive while the others let go of it; those with no outside owner are
    // freed when it goes out of scope.
    for (auto& o : found) o->unlink();
}

}  // namespace kalvo::platform
