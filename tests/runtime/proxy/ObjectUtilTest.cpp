/*
 * Tests how ObjectUtil walks object graphs, copies them, makes short ids and creates typed lists.
 * The test classes keep their data in a Slots array and publish it through static ClassInfo
 * records, so the property tables decide which values are open to a walk or a copy. A Runtime is
 * made first in each test because the instance that getInstance() returns depends on the runtime
 * in force. The graphs mix values that must be found or carried over with values that must be left
 * out, and identity checks tell a shared object from a new one.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "platform/value/ArrayCollection.h"
#include "platform/value/Error.h"
#include "runtime/proxy/IDeepCopyHooks.h"
#include "runtime/proxy/IObjectReference.h"
#include "runtime/proxy/IResourceReference.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {
namespace {

// A test object with value slots exposed as properties of declared types.
template <int N>
struct Slots : Object {
    Value slot[N];
    template <int I>
    static Value get(const Object& o) {
        return static_cast<const Slots&>(o).slot[I];
    }
    template <int I>
    static void set(Object& o, const Value& v) {
        static_cast<Slots&>(o).slot[I] = v;
    }
    // Clears the held values before the base class does its part, so that objects referring to
    // each other through their slots stop keeping one another alive.
    void unlink() override {
        for (auto& v : slot) v = Value();
        Object::unlink();
    }
};

struct ResourceRef : Slots<1>, IResourceReference {
    // Kept outside the slots and the property table, so the parent is not itself a property of the
    // reference.
    Value parent;
    static const ClassInfo& classInfoStatic() {
        static const PropertyInfo props[] = {{.name = "uri", .type = "String", .getter = get<0>, .setter = set<0>}};
        static const ClassInfo info(
            {.qualifiedName = "test::ResourceRef",
             .base = &Object::classInfoStatic(),
             .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<ResourceRef>()); },
             .properties = props});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // The static function is resolved at compile time, so a DerivedResourceRef still answers with
    // the record of ResourceRef here, while its classInfo() gives its own. The two are equal for a
    // ResourceRef and differ for the subclass.
    const ClassInfo& resourceReferenceClass() const override { return classInfoStatic(); }
    void setReferenceParent(const Value& p) override { parent = p; }
    void unlink() override {
        parent = Value();
        Slots::unlink();
    }
};

// A subclass with its own class record: not "exactly" a resource reference.
struct DerivedResourceRef : ResourceRef {
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "test::DerivedResourceRef", .base = &ResourceRef::classInfoStatic()});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The property can hold a whole graph, but the reference walk is expected to find nothing behind
// an object that implements IObjectReference.
struct ObjectRef : Slots<1>, IObjectReference {
    static const ClassInfo& classInfoStatic() {
        static const PropertyInfo props[] = {{.name = "data", .type = "any", .getter = get<0>, .setter = set<0>}};
        static const ClassInfo info(
            {.qualifiedName = "test::ObjectRef", .base = &Object::classInfoStatic(), .properties = props});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// Row n of the table reads slot[n], and the tests rely on that pairing when they fill slots by
// number. The rows cover the cases a walk must tell apart, among them a transient property and one
// without a setter. The expected results follow the row order, so moving a row changes them.
struct Holder : Slots<8> {
    static const ClassInfo& classInfoStatic() {
        static const PropertyInfo props[] = {
            {.name = "ref", .type = "test::ResourceRef", .getter = get<0>, .setter = set<0>},
            {.name = "list", .type = "mx.collections::ArrayCollection", .getter = get<1>, .setter = set<1>},
            {.name = "map", .type = "Object", .getter = get<2>, .setter = set<2>},
            {.name = "array", .type = "Array", .getter = get<3>, .setter = set<3>},
            {.name = "objectRef", .type = "test::ObjectRef", .getter = get<4>, .setter = set<4>},
            {.name = "child", .type = "test::Holder", .getter = get<5>, .setter = set<5>},
            {.name = "cached", .type = "test::ResourceRef", .transient = true, .getter = get<6>, .setter = set<6>},
            {.name = "readOnly", .type = "test::ResourceRef", .getter = get<7>},
        };
        static const ClassInfo info(
            {.qualifiedName = "test::Holder",
             .base = &Object::classInfoStatic(),
             .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<Holder>()); },
             .properties = props});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

std::shared_ptr<ResourceRef> ref(const char* uri) {
    auto r = std::make_shared<ResourceRef>();
    r->slot[0] = Value(uri);
    return r;
}

// Needs entries that are ResourceRef objects. Comparing texts rather than pointers makes a failed
// check show which references came out and in what order.
std::vector<std::string> uris(const ValueList& refs) {
    std::vector<std::string> out;
    for (const auto& r : refs) out.push_back(r.as<ResourceRef>()->slot[0].asText().str());
    return out;
}

TEST(ObjectUtilTest, OneInstancePerRuntime) {
    Runtime rt;
    auto& util = ObjectUtil::getInstance();
    EXPECT_EQ(&ObjectUtil::getInstance(), &util);
    // getInstance() has already made the instance of this runtime, so the constructor must throw;
    // FAIL() is reached only if it returns.
    try {
        ObjectUtil second(rt);
        FAIL() << "a second ObjectUtil was made";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "trying to reinstantiate ObjectUtil");
    }
    // Both runtimes are alive at this point, so different addresses mean two instances and not one
    // address used twice.
    Runtime other;
    EXPECT_NE(&ObjectUtil::getInstance(), &util);
}

// Five hits are expected: four through slots 0 to 2 of the root, then "twice" again through the
// child. A reference is thus reported once per path, whereas the root, met again through the
// child, is not entered a second time. The plain array, the object reference, the transient and
// read-only properties and the subclass instance must add nothing.
TEST(ObjectUtilTest, ReferenceWalkFollowsAccessorsAndSkipsWhatIsStoredElsewhere) {
    Runtime rt;
    auto root = std::make_shared<Holder>();
    auto child = std::make_shared<Holder>();
    auto twice = ref("twice");
    auto list = std::make_shared<ArrayCollection>(ValueList{Value(ref("in list")), Value(twice)});
    auto map = makeObject();
    map->set("k", Value(ref("in map")));
    auto objectRef = std::make_shared<ObjectRef>();
    auto stored = std::make_shared<Holder>();
    stored->slot[0] = Value(ref("inside an object reference"));
    objectRef->slot[0] = Value(stored);
    root->slot[0] = Value(ref("direct"));
    root->slot[1] = Value(list);
    root->slot[2] = Value(map);
    root->slot[3] = Value(makeArray({Value(ref("in plain array"))}));
    root->slot[4] = Value(objectRef);
    root->slot[5] = Value(child);
    root->slot[6] = Value(ref("transient"));
    root->slot[7] = Value(ref("read-only"));
    child->slot[0] = Value(twice);
    child->slot[5] = Value(root);  // a cycle: the walk must still end
    child->slot[1] = Value(std::make_shared<ArrayCollection>(ValueList{Value(std::make_shared<DerivedResourceRef>())}));

    ValueList refs;
    ObjectUtil::getInstance().findResourceRefs(Value(root), refs, true);
    EXPECT_EQ(uris(refs), (std::vector<std::string>{"direct", "in list", "twice", "in map", "twice"}));
    // The parent is the nearest container, so a reference in a collection or a dynamic object gets
    // that container and not the Holder that owns it.
    EXPECT_EQ(refs[0].as<ResourceRef>()->parent.identity(), root.get());
    EXPECT_EQ(refs[1].as<ResourceRef>()->parent.identity(), list.get());
    EXPECT_EQ(refs[3].as<ResourceRef>()->parent.identity(), map.get());
    EXPECT_EQ(twice->parent.identity(), child.get());  // set last along the second path

    ValueList unparented;
    // Without the third argument the reference is still found, but its parent must stay untouched.
    auto lone = ref("lone");
    ObjectUtil::getInstance().findResourceRefs(Value(lone), unparented);
    EXPECT_EQ(unparented.size(), 1u);
    EXPECT_TRUE(lone->parent.isUndefined());
    // The root and the child refer to each other, so the graph is taken apart explicitly instead
    // of being left to reference counts.
    unlinkGraph(Value(root));
}

// Not a Holder: the type walk enters it accessor by accessor.
struct Box : Slots<3> {
    static const ClassInfo& classInfoStatic() {
        static const PropertyInfo props[] = {
            {.name = "map", .type = "Object", .getter = get<0>, .setter = set<0>},
            {.name = "list", .type = "mx.collections::ArrayCollection", .getter = get<1>, .setter = set<1>},
            {.name = "ref", .type = "test::ResourceRef", .getter = get<2>, .setter = set<2>},
        };
        static const ClassInfo info(
            {.qualifiedName = "test::Box", .base = &Object::classInfoStatic(), .properties = props});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The results follow the table of Box, the map before the list. The count of two carries the test:
// entering inMap would add a third Holder, and so would entering the reference in slot 2.
TEST(ObjectUtilTest, TypeWalkCollectsInstancesWithoutEnteringThem) {
    Runtime rt;
    auto& util = ObjectUtil::getInstance();
    auto box = std::make_shared<Box>();
    auto inMap = std::make_shared<Holder>();
    inMap->slot[5] = Value(std::make_shared<Holder>());  // inside a collected instance: not reached
    auto map = makeObject();
    map->set("h", Value(inMap));
    auto inList = std::make_shared<Holder>();
    box->slot[0] = Value(map);
    box->slot[1] = Value(std::make_shared<ArrayCollection>(ValueList{Value(inList), Value("s")}));
    auto r = ref("r");
    r->slot[0] = Value(std::make_shared<Holder>());  // never entered: a reference
    box->slot[2] = Value(r);

    ValueList found;
    util.collectObjectsByType(Value(box), Holder::classInfoStatic(), found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].identity(), inMap.get());
    EXPECT_EQ(found[1].identity(), inList.get());

    // The walk appends to the list it is given, so the earlier results have to go first.
    found.clear();
    util.collectObjectsByType(Value(inMap), Holder::classInfoStatic(), found);
    EXPECT_EQ(found.size(), 1u);  // an instance at the top is appended, not entered

    ValueList texts;
    // The predicate form also sees values that are not objects: the text in the list matches,
    // while the Holder beside it does not.
    util.collectObjectsByType(
        Value(box), [](const Value& v) { return v.isText(); }, texts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].asText(), "s");
    ValueList refs;
    util.collectObjectsByType<IResourceReference>(Value(box), refs);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0].identity(), r.get());
}

// Inherits the properties of Holder and adds a field that no table lists. Such a field reaches the
// copy only through completeCopy().
struct Component : Holder, IDeepCopyHooks {
    ObjectPtr attitudes;  // transient: not on the wire
    int prepared = 0;
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "test::Component", .base = &Holder::classInfoStatic(), .factory = [] {
                 return std::static_pointer_cast<Object>(std::make_shared<Component>());
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void prepareCopy() override { ++prepared; }
    // The cast needs the copy to be a Component, which the alias and the factory see to. Passing
    // attitudes through copyValue gives the copy its own object; assigning the pointer would leave
    // both components sharing one.
    void completeCopy(Object& copy, const std::function<Value(const Value&)>& copyValue) const override {
        static_cast<Component&>(copy).attitudes = copyValue(Value(attitudes)).asObject();
    }
};

TEST(ObjectUtilTest, CopyObjectGoesThroughAmf3) {
    Runtime rt;
    // The aliases must be in place before the copy, since they let the reader make the same class
    // again. The ResourceRef in slot 2 has none and therefore comes back as a plain Object that
    // still has its uri.
    rt.classes().registerAlias("test.Holder", Holder::classInfoStatic());
    rt.classes().registerAlias("test.Component", Component::classInfoStatic());
    auto& util = ObjectUtil::getInstance();
    auto shared = makeArray({Value(1)});
    auto h = std::make_shared<Holder>();
    h->slot[3] = Value(shared);
    h->slot[5] = Value(std::make_shared<Holder>());
    h->slot[5].as<Holder>()->slot[3] = Value(shared);
    h->slot[6] = Value("transient");
    h->slot[2] = Value(ref("unaliased"));

    auto copy = util.copyObject(Value(h)).as<Holder>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), h.get());
    // One array reached by two paths must remain one array in the copy, yet not be the source's
    // array.
    EXPECT_EQ(copy->slot[3].identity(), copy->slot[5].as<Holder>()->slot[3].identity());
    EXPECT_NE(copy->slot[3].identity(), shared.get());
    EXPECT_TRUE(copy->slot[6].isUndefined());
    EXPECT_EQ(&copy->slot[2].asObject()->classInfo(), &Object::classInfoStatic());
    EXPECT_EQ(copy->slot[2].asObject()->get("uri").asText(), "unaliased");

    auto c = std::make_shared<Component>();
    c->attitudes = makeObject();
    c->attitudes->set("walk", Value(1));
    auto cc = util.copyObject(Value(c)).as<Component>();
    ASSERT_TRUE(cc);
    // The hook runs on the source object, and once per copy.
    EXPECT_EQ(c->prepared, 1);
    ASSERT_TRUE(cc->attitudes);
    EXPECT_NE(cc->attitudes.get(), c->attitudes.get());
    EXPECT_EQ(cc->attitudes->get("walk").asInt(), 1);

    EXPECT_THROW(util.copyObject(Value(std::make_shared<Function>([](Args) { return Value(); }))), Error);
}

TEST(ObjectUtilTest, ShortUidsAndTypedLists) {
    Runtime rt;
    auto& util = ObjectUtil::getInstance();
    // The id is written as eight upper-case hexadecimal digits, padded with zeros: 255 is FF and
    // gets six zeros in front.
    EXPECT_EQ(util.createShortUID(255), "000000FF");
    EXPECT_EQ(util.createShortUID(-1), "FFFFFFFF");  // a temporary negative id, by its unsigned form
    // The value of a generated id can't be predicted, so the checks cover its length, its digits
    // and that two calls differ.
    Text a = util.createShortUID();
    Text b = util.createShortUID(0);
    ASSERT_EQ(a.size(), 8u);
    for (char ch : a.view()) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(ch)) || (ch >= 'A' && ch <= 'F'));
    EXPECT_FALSE(a == b);

    // The list reports the alias as its type name, not the qualified name, so the alias is
    // registered before the list is made.
    rt.classes().registerAlias("test.Holder", Holder::classInfoStatic());
    auto vec = util.createVectorOf(Holder::classInfoStatic());
    EXPECT_EQ(vec->length(), 0u);
    EXPECT_EQ(vec->typeName(), "test.Holder");
    EXPECT_EQ(vec->elementClass(), &Holder::classInfoStatic());
}

}  // namespace
}  // namespace kalvo
