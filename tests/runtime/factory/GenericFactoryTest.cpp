/*
 * Creates objects by class name through the factory's context, the way client code reaches it. The
 * fixture installs the factory as a mediator of its own context, and each test registers the Point
 * class before asking for it by name. The remaining checks cover the argument limit and the errors
 * for duplicate and unknown names.
 */
#include <gtest/gtest.h>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "runtime/factory/GenericFactory.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

// A class made by name with constructor arguments.
class Point : public Object {
public:
    Point(double x, double y) : x(x), y(y) {}
    static const ClassInfo& classInfoStatic() {
        // The lookup uses this qualified name, not the C++ class name. Missing arguments become 0
        // and surplus ones are ignored, so Point accepts a list of any length.
        static const ClassInfo info(
            {.qualifiedName = "com.kalvo.domain::P2D",
             .base = &Object::classInfoStatic(),
             .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<Point>(0, 0)); },
             .construct =
                 [](Args a) {
                     return std::static_pointer_cast<Object>(
                         std::make_shared<Point>(a.size() > 0 ? toNumber(a[0]) : 0, a.size() > 1 ? toNumber(a[1]) : 0));
                 }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    double x, y;
};

class GenericFactoryTest : public testing::CoreTest {
protected:
    GenericFactoryTest() {
        facade->createContext(contexts::GenericFactory, Text(), {}, {std::make_shared<GenericFactory>()});
    }
    IGenericFactory::Stub factory() { return Contexts::get(contexts::GenericFactory)->as<IGenericFactory>(); }
};

TEST_F(GenericFactoryTest, CreatesRegisteredClassesByName) {
    Value plain = factory().createInstance(Text("Object"));
    ASSERT_TRUE(plain.isObject());
    EXPECT_EQ(plain.asObject()->classInfo().qualifiedName(), "Object");
    // Two requests give two distinct objects, not one shared instance.
    EXPECT_NE(plain.identity(), factory().createInstance(Text("Object")).identity());

    factory().registerPrototype(std::make_shared<ClassObject>(Point::classInfoStatic()));
    auto p = factory().createInstance(Text("com.kalvo.domain::P2D"), makeArray({Value(1.5), Value(2)})).as<Point>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 1.5);
    EXPECT_EQ(p->y, 2);
    // Twelve is the longest argument list accepted. Point reads only the first two, so the limit
    // seen here is the factory's.
    ValueList twelve(12, Value(1));
    EXPECT_TRUE(factory().createInstance(Text("com.kalvo.domain::P2D"), makeArray(twelve)).isObject());
}

TEST_F(GenericFactoryTest, ErrorsAndTheArgumentLimit) {
    factory().registerPrototype(std::make_shared<ClassObject>(Point::classInfoStatic()));
    ValueList thirteen(13, Value(1));
    // One argument over the limit yields undefined and does not throw, unlike the unknown name
    // below. A caller has to check the result.
    EXPECT_TRUE(factory().createInstance(Text("com.kalvo.domain::P2D"), makeArray(thirteen)).isUndefined());
    try {
        // Registering a name again throws, even with the same class.
        factory().registerPrototype(std::make_shared<ClassObject>(Point::classInfoStatic()));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "reregistering already registered propertyoe com.kalvo.domain::P2D");
    }
    try {
        factory().createInstance(Text("com.kalvo::Nobody"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "trying to create unknown type com.kalvo::Nobody");
    }
}

}  // namespace
}  // namespace kalvo
