#pragma once

#include <functional>

#include "core/persistence/IPersistenceStrategy.h"
#include "module/world2/objects/World2UserImageObjectImpl.h"
#include "platform/display/DisplayObject.h"

namespace kalvo {

// The picture frame: its server property is the repository name of the picture the owner chose.
class UserImage : public IPersistenceStrategy {
public:
    using EditorFactory = std::function<std::shared_ptr<DisplayObject>()>;
    static constexpr std::string_view TYPE = World2UserImageObjectImpl::PERSISTENCE_TYPE;
    static constexpr std::string_view PLACE = "userImage";
    Text type() const override { return Text(TYPE); }
    // The value: the frame's resource name, null for a frame without picture.
    ValueList getAddPropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) override;
    ValueList getRemovePropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) override;
    // Only once the owner marked "userImage" as changed.
    ValueList getUpdatePropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) override;
    // The property's full address: path + ".children." + uid + ".userImage".
    Text getPropertyDeclarationID(const std::shared_ptr<Object>& persistable, const Text& path) override;
    ValueList getAttributeHints() override { return {}; }
    // Its object takes nothing from the product.
    void applyProductAttributes(const std::shared_ptr<Object>&, const std::shared_ptr<Object>&) override {}
    // The picture editor, whatever the frame's state (once its view has a factory).
    void addEditors(const std::shared_ptr<Object>& persistable, const std::shared_ptr<Array>& editors) override;
    ValueList checkStatusAndInjectAddDeclarationsIfMissing(const std::shared_ptr<Object>&) override { return {}; }

    void setEditorFactory(EditorFactory factory) { editorFactory_ = std::move(factory); }

private:
    EditorFactory editorFactory_;
};

}  // namespace kalvo
