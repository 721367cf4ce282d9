/*
 * Checks that editor factories installed through the static setters of the world object classes
 * are kept apart by class and by field, and belong to the runtime that was current when they were
 * set. One test installs five factories, reads each back through its own class, calls it twice,
 * and then hands an object to one of the editors. A second runtime at the end starts without them.
 */
#include <gtest/gtest.h>

#include "module/world2/objects/World2AdPartImpl.h"
#include "module/world2/objects/World2DoorObjectImpl.h"
#include "module/world2/objects/World2HttpLinkObjectImpl.h"
#include "module/world2/objects/World2ToolboxPartImpl.h"
#include "module/world2/objects/World2UserDoorObjectImpl.h"
#include "module/world2/objects/editors/DoorEditor.h"
#include "module/world2/objects/editors/HttpLinkEditor.h"
#include "module/world2/objects/editors/ToolboxAddEditor.h"
#include "module/world2/objects/editors/UserDoorEditor.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

template <class Editor>
EditorFactories::Factory make() {
    // The cast sets the lambda's return type to the DisplayObject pointer, so factories for
    // unrelated editor types fit in one table.
    return [] { return std::static_pointer_cast<DisplayObject>(std::make_shared<Editor>()); };
}

TEST(EditorFactories, EachClassKeepsItsOwnFieldsPerRuntime) {
    Runtime rt;
    World2HttpLinkObjectImpl::setEditorEditor(make<HttpLinkEditor>());
    World2DoorObjectImpl::setEditorEditor(make<DoorEditor>());
    World2UserDoorObjectImpl::setOwnerEditor(make<UserDoorEditor>());
    World2AdPartImpl::setEditorEditor(make<ToolboxAddEditor>());
    World2ToolboxPartImpl::setEditorEditor(make<ToolboxAddEditor>());

    const std::pair<EditorFactories::Factory, const char*> installed[] = {
        {World2HttpLinkObjectImpl::editorEditor(), "HttpLinkEditor"},
        {World2DoorObjectImpl::editorEditor(), "DoorEditor"},
        {World2UserDoorObjectImpl::ownerEditor(), "UserDoorEditor"},
        {World2AdPartImpl::editorEditor(), "ToolboxAddEditor"},
        {World2ToolboxPartImpl::editorEditor(), "ToolboxAddEditor"},
    };
    for (const auto& [factory, name] : installed) {
        // Stops on an empty factory, because the next lines call it.
        ASSERT_TRUE(factory) << name;
        auto first = factory();
        EXPECT_EQ(first->name(), name);
        // While first is still held, a second object cannot reuse its address, so different
        // pointers do prove a new instance.
        EXPECT_NE(factory(), first);  // a new view for every object edited
    }
    // The other field of each class stays empty: users see only the editor meant for them.
    EXPECT_FALSE(World2UserDoorObjectImpl::editorEditor());
    EXPECT_FALSE(World2DoorObjectImpl::ownerEditor());
    EXPECT_FALSE(EditorFactories::getInstance().editorEditor(World2LinkObject::classInfoStatic()));

    // The editor is told what it edits.
    auto editor = std::dynamic_pointer_cast<ObjectEditorView>(World2DoorObjectImpl::editorEditor()());
    auto door = std::make_shared<World2DoorObjectImpl>();
    editor->setData(door);
    EXPECT_EQ(editor->data(), door);

    // The second runtime becomes the current one although rt is still alive, so the same static
    // getter now finds nothing.
    Runtime other;
    EXPECT_FALSE(World2HttpLinkObjectImpl::editorEditor());
}

}  // namespace
}  // namespace kalvo
