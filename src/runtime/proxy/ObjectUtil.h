#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/value/ClassInfo.h"
#include "platform/value/Object.h"
#include "platform/value/Runtime.h"
#include "platform/value/VectorObject.h"

namespace kalvo {

// Deep copies of wire objects and walks over object graphs, shared by the repository code and
// the world models. One per runtime.
//
// The walks recognise values by their class: simple values (booleans, texts, numbers, byte
// arrays, matrices) are never entered; object references (IObjectReference) are never entered;
// resource references (IResourceReference) are collected by the reference walk; list collections
// are walked item by item; untyped maps (plain objects under a property declared as the plain
// object type) value by value; every other object accessor by accessor, where an accessor is a
// readable and writable, non-transient property. A walk never re-enters an object on its current
// path, so cycles end; an object reached along two paths is visited twice.
class ObjectUtil {
public:
    explicit ObjectUtil(Runtime& runtime);
    ObjectUtil(const ObjectUtil&) = delete;
    ObjectUtil& operator=(const ObjectUtil&) = delete;
    ~ObjectUtil();

    // The instance of the current runtime, made on first use.
    static ObjectUtil& getInstance();

    // An AMF3 write and read with the runtime's aliases: aliased classes come back as the class
    // bound to their alias, others as anonymous objects; transient fields take their defaults;
    // shared objects stay shared. Values that cannot be written, or bytes that cannot be read
    // back, throw the codec's error.
    Value copyObject(const Value& value);

    // Appends every resource reference reachable from value; with setParent, each one's parent is
    // first set to the object (or collection or map) that holds it.
    void findResourceRefs(const Value& value, ValueList& refs, bool setParent = false, const Value& parent = {});

    // Appends every reachable value for which isInstance holds, without entering it.
    void collectObjectsByType(const Value& value, const std::function<bool(const Value&)>& isInstance,
                              ValueList& results);
    // Instances of a class (or its subclasses).
    void collectObjectsByType(const Value& value, const ClassInfo& type, ValueList& results);
    // Instances of a C++ type, such as an interface.
    template <class T>
    void collectObjectsByType(const Value& value, ValueList& results) {
        collectObjectsByType(
            value, [](const Value& v) { return v.asPtr<T>() != nullptr; }, results);
    }

    // n != 0: its unsigned 32-bit hexadecimal form in upper case, filled with "0" to 8 characters.
    // n == 0: 8 random upper-case hexadecimal digits.
    Text createShortUID(int32_t n = 0);

    // A new, empty typed list of elements of cls, named on the wire by the class's alias.
    std::shared_ptr<VectorObject> createVectorOf(const ClassInfo& cls) const;

private:
    using Accessors = std::vector<const PropertyInfo*>;
    const Accessors& accessorsOf(const ClassInfo& cls);
    void walkRefs(const Value& value, ValueList& refs, bool setParent, const Value& parent);
    void walkType(const Value& value, const std::function<bool(const Value&)>& isInstance, ValueList& results);
    void walkRefMember(const Value& value, const PropertyInfo& p, const Value& holder, ValueList& refs, bool setParent);

    Runtime& runtime_;
    std::unordered_map<const ClassInfo*, Accessors> accessors_;
    std::unordered_set<const Object*> path_;
    std::mt19937 random_;
};

}  // namespace kalvo
