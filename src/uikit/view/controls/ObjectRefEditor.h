#pragma once

#include <memory>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/or/ObjectRefImpl.h"
#include "platform/ui/containers/Grid.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/IPropertyEditor.h"
#include "uikit/view/controls/ORTree.h"

namespace kalvo {

// The object inspector's field for one reference to a repository object: the user types a URI,
// picks an object from the repository tree below basePath, or opens the referenced object in a
// nested editor on a private copy. Bad URIs and objects of the wrong class are reported at the
// DEBUG error level (only users with the debug privilege see them) and undone.
class ObjectRefEditor : public Grid, public IPropertyEditor {
public:
    static constexpr const char* CHANGE = "change";
    static constexpr const char* INVALID_URI_TEXT = "uri is invalid will reset now";

    // Class-wide, one per runtime; null until start-up sets it,
    // and once its owner is gone.
    static void setRpcManager(std::shared_ptr<IRPCManager> manager);
    static std::shared_ptr<IRPCManager> rpcManager();

    ObjectRefEditor();
    ~ObjectRefEditor() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ObjectRefImpl>& objectRef() const { return objectRef_; }
    void setObjectRef(std::shared_ptr<ObjectRefImpl> ref);
    // Binding another object or property forgets that the editor made the reference, so a
    // reference that came with the new binding is replaced, never changed in place.
    const Value& object() const override { return object_; }
    void setObject(const Value& object) override;
    const Text& objectProperty() const override { return objectProperty_; }
    void setObjectProperty(const Text& property) override;
    Value newObjectInstance() const override;

    const Text& basePath() const { return basePath_; }
    void setBasePath(const Text& path) { basePath_ = path; }
    const ClassInfo* restrictType() const { return restrictType_; }
    void setRestrictType(const ClassInfo* cls) { restrictType_ = cls; }
    const std::shared_ptr<ArrayCollection>& treeProvider() const { return treeProvider_; }

    // The URI field's text committed (Enter, or the field losing the focus).
    void commitUri();
    // Applies a URI to the bound object: a new reference, or the one the editor made, changed.
    void applyUri(const Text& uri);
    // "+": shows or hides the picker tree.
    void toggleTree();
    // "edit": opens the referenced object on a private copy; only while a reference is held.
    void editReference();

    const std::shared_ptr<TextInput>& propUri() const { return propUri_; }
    const std::shared_ptr<uikit::Button>& addButton() const { return addButton_; }
    const std::shared_ptr<uikit::Button>& editButton() const { return editButton_; }
    const std::shared_ptr<ORTree>& objectTree() const { return objectTree_; }

protected:
    void createChildren() override;

private:
    void bind();
    void showUri();
    void checkType(const std::shared_ptr<ObjectRefImpl>& ref);
    void treeSelectionChanged();
    void debugError(const Text& text) const;

    Value object_;
    Text objectProperty_;
    std::shared_ptr<ObjectRefImpl> objectRef_;
    bool createdRef_ = false;
    Text basePath_{"object:/"};
    const ClassInfo* restrictType_ = nullptr;
    std::shared_ptr<ArrayCollection> treeProvider_;
    std::shared_ptr<TextInput> propUri_;
    std::shared_ptr<uikit::Button> addButton_;
    std::shared_ptr<uikit::Button> editButton_;
    std::shared_ptr<ORTree> objectTree_;
    // The listeners on its own parts, ended with it: a part may outlive it.
    std::vector<Subscription> partListeners_;
};

using ObjectRefEditorPtr = std::shared_ptr<ObjectRefEditor>;

}  // namespace kalvo
