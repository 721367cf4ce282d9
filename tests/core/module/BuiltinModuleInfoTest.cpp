/*
 * Checks the list of linked-in classes that BuiltinModuleInfo offers as a module that is ready
 * from the start. Classes go in through the static addClass(), an instance registered with the
 * module manager makes them findable by qualified name, and the list belongs to the current
 * Runtime.
 */
#include <gtest/gtest.h>

#include "core/module/BuiltinModuleInfo.h"
#include "core/module/KalvoModuleManager.h"
#include "platform/value/Error.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

// Its ClassInfo is a function-local static, so it has one address for the whole run, and the tests
// compare that address to tell classes apart.
class BuiltinMember : public ControllerMediator {
public:
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "com.kalvo.module.error::ErrorManagerMediator",
             .base = &Object::classInfoStatic(),
             .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<BuiltinMember>()); }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// Same qualified name as BuiltinMember but a different ClassInfo object, which makes it a name
// clash and not a repeated registration.
const ClassInfo& sameNameOtherClass() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.module.error::ErrorManagerMediator", .base = &Object::classInfoStatic()});
    return info;
}

const ClassInfo& lateClass() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.module.user::UserHost", .base = &Object::classInfoStatic()});
    return info;
}

class BuiltinModuleInfoTest : public testing::CoreTest {};

TEST_F(BuiltinModuleInfoTest, LinkedInClassesAreFoundThroughTheModuleManager) {
    BuiltinModuleInfo::addClass(BuiltinMember::classInfoStatic());
    BuiltinModuleInfo::addClass(BuiltinMember::classInfoStatic());  // again: no change
    // The refused class must not replace the first one: the lookup below still finds
    // BuiltinMember.
    EXPECT_THROW(BuiltinModuleInfo::addClass(sameNameOtherClass()), Error);

    auto info = std::make_shared<BuiltinModuleInfo>();
    EXPECT_EQ(info->url(), "builtin");
    EXPECT_TRUE(info->ready() && info->loaded() && info->setup() && !info->error());
    auto& modules = KalvoModuleManager::getInstance();
    modules.addBuiltinModule(Text(info->url()), info);
    EXPECT_TRUE(modules.getModuleStatus("builtin"));
    const ClassInfo* found = modules.getDefinitionByName("com.kalvo.module.error::ErrorManagerMediator");
    ASSERT_EQ(found, &BuiltinMember::classInfoStatic());
    // create() goes through the factory and returns a plain Object pointer, so the cast proves the
    // real type.
    EXPECT_NE(std::dynamic_pointer_cast<BuiltinMember>(found->create()), nullptr);

    // A class added after the module was registered is still one of the module's.
    BuiltinModuleInfo::addClass(lateClass());
    EXPECT_EQ(modules.module("builtin")->getDefinitionByName("com.kalvo.module.user::UserHost"), &lateClass());
    // Two, not four: the repeated and the refused addClass() calls left no entry.
    EXPECT_EQ(info->getClassList().size(), 2u);
    EXPECT_EQ(info->getDefinitionByName("nope"), nullptr);
}

TEST_F(BuiltinModuleInfoTest, TheRegistryBelongsToItsRuntime) {
    BuiltinModuleInfo::addClass(lateClass());
    {
        // While this second Runtime lives, the static calls work on its own empty list; when the
        // block ends, the outer list with its one class is back.
        Runtime other;
        EXPECT_TRUE(BuiltinModuleInfo::classes().empty());
    }
    EXPECT_EQ(BuiltinModuleInfo::classes().size(), 1u);
}

}  // namespace
}  // namespace kalvo
