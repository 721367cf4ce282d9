/*
 * Keeps two optional factories per class in one map keyed by the address of its ClassInfo, so a
 * lookup matches that exact class.
 */
#include "module/world2/objects/EditorFactories.h"

#include "platform/value/PerRuntime.h"

namespace kalvo {

EditorFactories& EditorFactories::getInstance() {
    return platform::perRuntime<EditorFactories>();
}

EditorFactories::Factory EditorFactories::editorEditor(const ClassInfo& cls) const {
    auto it = byClass_.find(&cls);
    return it == byClass_.end() ? Factory() : it->second.editor;
}

void EditorFactories::setEditorEditor(const ClassInfo& cls, Factory factory) {
    byClass_[&cls].editor = std::move(factory);
}

EditorFactories::Factory EditorFactories::ownerEditor(const ClassInfo& cls) const {
    auto it = byClass_.find(&cls);
    // The entry may exist with only the editor factory set; the result is then empty too.
    return it == byClass_.end() ? Factory() : it->second.owner;
}

void EditorFactories::setOwnerEditor(const ClassInfo& cls, Factory factory) {
    byClass_[&cls].owner = std::move(factory);
}

}  // namespace kalvo
