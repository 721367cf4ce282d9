#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/display/DisplayObject.h"
#include "platform/value/ClassInfo.h"

namespace kalvo {

// The editor views that the room editor offers for objects and parts, per client class and per
// runtime: editorEditor for users who edit content, ownerEditor for the room's owner. A class
// without an entry offers no editor; subclasses do not inherit their base's entries.
class EditorFactories {
public:
    using Factory = std::function<std::shared_ptr<DisplayObject>()>;

    static EditorFactories& getInstance();

    Factory editorEditor(const ClassInfo& cls) const;
    void setEditorEditor(const ClassInfo& cls, Factory factory);
    Factory ownerEditor(const ClassInfo& cls) const;
    void setOwnerEditor(const ClassInfo& cls, Factory factory);

private:
    struct Pair {
        Factory editor;
        Factory owner;
    };
    std::unordered_map<const ClassInfo*, Pair> byClass_;
};

// The class-wide editor fields of one client class, read and written through its own name:
// World2HttpLinkObjectImpl::setEditorEditor(...).
template <class Derived>
class EditorFields {
public:
    using Factory = EditorFactories::Factory;
    static Factory editorEditor() { return EditorFactories::getInstance().editorEditor(Derived::classInfoStatic()); }
    static void setEditorEditor(Factory f) {
        EditorFactories::getInstance().setEditorEditor(Derived::classInfoStatic(), std::move(f));
    }
    static Factory ownerEditor() { return EditorFactories::getInstance().ownerEditor(Derived::classInfoStatic()); }
    static void setOwnerEditor(Factory f) {
        EditorFactories::getInstance().setOwnerEditor(Derived::classInfoStatic(), std::move(f));
    }
};

}  // namespace kalvo
