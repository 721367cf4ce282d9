#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/value/ClassInfo.h"
#include "platform/value/NodePool.h"
#include "platform/value/Value.h"

namespace kalvo::platform {

// Members a class does not declare, in the order they arrived, so nothing received is lost
// when the object is sent again.
class MemberBag {
public:
    using Entry = std::pair<Text, Value>;
    using Entries = std::vector<Entry, NodeAllocator<Entry>>;
    const Value* find(std::string_view name) const;
    void set(Text name, Value v);
    // Adds without looking for an existing entry: for callers that already know the name is new.
    void append(Text name, Value v) { entries_.emplace_back(std::move(name), std::move(v)); }
    bool remove(std::string_view name);
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const Entries& entries() const { return entries_; }
    Entries& entries() { return entries_; }
    void clear() { entries_.clear(); }

private:
    Entries entries_;
};

// The base of every reference kind. A plain Object is the dynamic "Object" of the wire.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    static const ClassInfo& classInfoStatic();
    virtual const ClassInfo& classInfo() const { return classInfoStatic(); }

    // Reflective access: a declared readable property first, then the undeclared members.
    Value get(std::string_view name) const;
    // A declared writable property, else an undeclared member (a dynamic class keeps it;
    // a typed one keeps it too, so nothing received is lost). Writing a read-only
    // declared property throws Error.
    void set(const Text& name, Value v);
    bool has(std::string_view name) const;

    MemberBag& members() { return members_; }
    const MemberBag& members() const { return members_; }

    // Called by unlinkGraph: drop every strong reference this object holds to others.
    virtual void unlink() { members_.clear(); }
    // Values a subclass holds outside its declared properties and members (collection items,
    // dictionary entries), so graph walks see them.
    virtual void forEachOwnChild(const std::function<void(const Value&)>& visit) const { (void)visit; }

    virtual Text toString() const;

private:
    MemberBag members_;
};

using ObjectPtr = std::shared_ptr<Object>;

// Makes a new empty dynamic object.
inline ObjectPtr makeObject() {
    return makeNode<Object>();
}

// A callable value: what reading an operation's name on a dynamic proxy gives, and every
// callback that crosses the dynamic boundary.
class Function : public Object {
public:
    using Fn = std::function<Value(Args)>;
    explicit Function(Fn fn, Text name = {}) : fn_(std::move(fn)), name_(std::move(name)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Value call(Args args) const { return fn_ ? fn_(args) : Value(); }
    const Text& name() const { return name_; }
    void unlink() override {
        fn_ = nullptr;
        Object::unlink();
    }

private:
    Fn fn_;
    Text name_;
};

// The dense part of an array; the associative part lives in the undeclared members.
class Array : public Object {
public:
    Array() = default;
    explicit Array(ValueList items) : items_(std::move(items)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    ValueList& items() { return items_; }
    const ValueList& items() const { return items_; }
    std::size_t length() const { return items_.size(); }
    void push(Value v) { items_.push_back(std::move(v)); }
    void unlink() override {
        items_.clear();
        Object::unlink();
    }

private:
    ValueList items_;
};

std::shared_ptr<Array> makeArray(ValueList items = {});

// Releases a graph that may hold cycles: every object reachable from root drops its
// references, so shared ownership can free it.
void unlinkGraph(const Value& root);
// Calls visit for each value an object holds directly (declared readable properties,
// undeclared members, array items). Walkers build on it.
void forEachChild(const Object& o, const std::function<void(const Value&)>& visit);

}  // namespace kalvo::platform

namespace kalvo {
using platform::Array;
using platform::Function;
using platform::makeArray;
using platform::makeObject;
using platform::ObjectPtr;
}  // namespace kalvo
