/*
 * Copies values by an AMF3 round trip and walks object graphs, either for resource references or
 * for values that pass a test. Both walks recurse in the same way: they settle what a value is,
 * put its object on a shared path, then go on through its list items or the getters kept for its
 * class. The path and the getter cache are members with no lock, so one instance serves one thread
 * at a time. Results are appended to the caller's list, which is not cleared first.
 */
#include "runtime/proxy/ObjectUtil.h"

#include <cstdio>
#include <string_view>

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "runtime/proxy/IDeepCopyHooks.h"
#include "runtime/proxy/IObjectReference.h"
#include "runtime/proxy/IResourceReference.h"

namespace kalvo {

namespace {

// Declared types whose values are never entered.
bool isSimpleType(std::string_view type) {
    static constexpr std::string_view simple[] = {"Boolean", "bool", "String",    "text",  "Number", "double",
                                                  "int",     "uint", "ByteArray", "bytes", "Matrix"};
    for (auto s : simple)
        if (type == s) return true;
    return false;
}

bool isUntypedMapType(std::string_view type) {
    return type == "Object" || type == "any" || type == "*";
}

bool isSimpleValue(const Value& v) {
    return !v.isObject() || v.asPtr<platform::ByteArray>() != nullptr;
}

// Compares class records by address, so a subclass with its own record gives null here and
// walkRefs goes on into its properties. isReference is wider: it accepts any resource reference,
// so walkType stops at such a subclass.
IResourceReference* exactResourceRef(const Value& v) {
    auto* r = v.asPtr<IResourceReference>();
    if (!r || &v.asObject()->classInfo() != &r->resourceReferenceClass()) return nullptr;
    return r;
}

bool isReference(const Value& v) {
    return v.asPtr<IObjectReference>() || v.asPtr<IResourceReference>();
}

bool isPlainObject(const Value& v) {
    return v.isObject() && &v.asObject()->classInfo() == &Object::classInfoStatic();
}

class PathEntry {
public:
    PathEntry(std::unordered_set<const Object*>& path, const Object* o) : path_(path), o_(o) {
        // insert reports false when an outer call has already entered the object. The destructor
        // then leaves the entry alone, as erasing it would take the object off the path while that
        // outer call is still walking it.
        entered_ = path_.insert(o).second;
    }
    PathEntry(const PathEntry&) = delete;
    PathEntry& operator=(const PathEntry&) = delete;
    ~PathEntry() {
        if (entered_) path_.erase(o_);
    }
    bool entered() const { return entered_; }

private:
    std::unordered_set<const Object*>& path_;
    const Object* o_;
    bool entered_;
};

}  // namespace

ObjectUtil::ObjectUtil(Runtime& runtime) : runtime_(runtime), random_(std::random_device{}()) {
    runtime_.claim(this, "trying to reinstantiate ObjectUtil");
}

ObjectUtil::~ObjectUtil() {
    runtime_.release(this);
}

ObjectUtil& ObjectUtil::getInstance() {
    Runtime& rt = Runtime::current();
    return rt.lazy<ObjectUtil>([&rt] { return std::make_shared<ObjectUtil>(rt); });
}

Value ObjectUtil::copyObject(const Value& value) {
    // Only the hooks of the value passed in are run here; objects nested in it are just encoded. A
    // hook that hands a nested value to copyValue comes back through this method, so that value's
    // own hooks run too.
    auto* hooks = value.asPtr<IDeepCopyHooks>();
    if (hooks) hooks->prepareCopy();
    const auto& classes = runtime_.classes();
    Value copy = platform::decodeAmf3(platform::encodeAmf3(value, classes), classes);
    if (hooks && copy.isObject())
        hooks->completeCopy(*copy.asObject(), [this](const Value& v) { return copyObject(v); });
    return copy;
}

const ObjectUtil::Accessors& ObjectUtil::accessorsOf(const ClassInfo& cls) {
    // The walks keep iterating the returned list while deeper calls add further classes. That
    // works because an unordered_map keeps references to its elements valid when it grows; a
    // container that moves its elements would break it.
    auto [it, inserted] = accessors_.try_emplace(&cls);
    if (inserted) {
        for (const auto* p : cls.allProperties())
            if (p->readable() && p->writable() && !p->transient) it->second.push_back(p);
    }
    return it->second;
}

void ObjectUtil::findResourceRefs(const Value& value, ValueList& refs, bool setParent, const Value& parent) {
    walkRefs(value, refs, setParent, parent);
}

void ObjectUtil::walkRefs(const Value& value, ValueList& refs, bool setParent, const Value& parent) {
    if (auto* r = exactResourceRef(value)) {
        if (setParent) r->setReferenceParent(parent);
        refs.push_back(value);
        return;
    }
    if (isSimpleValue(value) || value.asPtr<IObjectReference>()) return;
    const ObjectPtr& o = value.asObject();
    PathEntry entry(path_, o.get());
    if (!entry.entered()) return;
    if (auto* list = value.asPtr<ArrayCollection>()) {
        // Iterates over a copy of the items, because getters run during the walk and could change
        // the list. The collection itself is passed on as the parent of its items.
        for (const auto& item : ValueList(list->items())) walkRefs(item, refs, setParent, value);
        return;
    }
    for (const auto* p : accessorsOf(o->classInfo())) walkRefMember(p->getter(*o), *p, value, refs, setParent);
}

void ObjectUtil::walkRefMember(const Value& v, const PropertyInfo& p, const Value& holder, ValueList& refs,
                               bool setParent) {
    // The declared type is checked before the value is looked at. A number under a property
    // declared as Object passes this line and is stopped later by isSimpleValue in walkRefs.
    if (v.isNullish() || isSimpleType(p.type) || v.asPtr<IObjectReference>()) return;
    if (auto* list = v.asPtr<ArrayCollection>()) {
        for (const auto& item : ValueList(list->items())) walkRefs(item, refs, setParent, v);
        return;
    }
    // Only a plain object directly under an untyped property is opened by its dynamic members. One
    // met as a list item or as a map value goes through walkRefs and the accessors of its class
    // instead.
    if (isUntypedMapType(p.type) && isPlainObject(v)) {
        const auto entries = v.asObject()->members().entries();
        for (const auto& e : entries) walkRefs(e.second, refs, setParent, v);
        return;
    }
    // A reference held directly by a property gets the object owning that property as its parent,
    // whereas one inside a list or map gets that list or map.
    walkRefs(v, refs, setParent, holder);
}

void ObjectUtil::collectObjectsByType(const Value& value, const std::function<bool(const Value&)>& isInstance,
                                      ValueList& results) {
    walkType(value, isInstance, results);
}

void ObjectUtil::collectObjectsByType(const Value& value, const ClassInfo& type, ValueList& results) {
    walkType(
        value,
        [&type](const Value& v) {
            return v.isObject() && v.asObject() && v.asObject()->classInfo().isSubclassOf(type);
        },
        results);
}

void ObjectUtil::walkType(const Value& value, const std::function<bool(const Value&)>& isInstance, ValueList& results) {
    // The test comes before the simple and reference checks, so it can also match texts, numbers
    // or references. A match ends this branch, and further matches inside it are not reported.
    if (isInstance(value)) {
        results.push_back(value);
        return;
    }
    if (isSimpleValue(value) || isReference(value)) return;
    const ObjectPtr& o = value.asObject();
    PathEntry entry(path_, o.get());
    if (!entry.entered()) return;
    if (auto* list = value.asPtr<ArrayCollection>()) {
        for (const auto& item : ValueList(list->items())) walkType(item, isInstance, results);
        return;
    }
    for (const auto* p : accessorsOf(o->classInfo())) {
        Value v = p->getter(*o);
        if (v.isNullish()) continue;
        // A value that fails here is tested again at the start of walkType, so isInstance should
        // have no side effects.
        if (isInstance(v)) {
            results.push_back(v);
            continue;
        }
        if (isSimpleType(p->type) || isReference(v)) continue;
        if (isUntypedMapType(p->type) && isPlainObject(v)) {
            const auto entries = v.asObject()->members().entries();
            for (const auto& e : entries) walkType(e.second, isInstance, results);
            continue;
        }
        walkType(v, isInstance, results);  // a list collection is walked item by item there
    }
}

Text ObjectUtil::createShortUID(int32_t n) {
    // The unsigned form: a temporary negative id must not give "-1" padded.
    uint32_t bits = static_cast<uint32_t>(n);
    // Zero asks for a random id. Other values keep their bits: 255 gives "000000FF" and -1 gives
    // "FFFFFFFF".
    if (n == 0) bits = static_cast<uint32_t>(random_());
    // Eight digits and the terminator; 32 bits never need more.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08X", bits);
    return Text(std::string_view(buf, 8));
}

std::shared_ptr<VectorObject> ObjectUtil::createVectorOf(const ClassInfo& cls) const {
    // A class without an alias is named by its qualified name instead.
    std::string_view alias = runtime_.classes().aliasForClass(cls);
    auto vec = std::make_shared<VectorObject>(Text(alias.empty() ? cls.qualifiedName() : alias));
    vec->setElementClass(&cls);
    return vec;
}

}  // namespace kalvo
