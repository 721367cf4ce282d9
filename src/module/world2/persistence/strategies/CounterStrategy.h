#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/persistence/IPersistenceStrategy.h"
#include "module/world2/persistence/strategies/ProductAttributeCopy.h"
#include "platform/display/DisplayObject.h"

namespace kalvo {

// The kinds whose server state is a counter (with an action text for some): they declare their
// "transients." places, convert the product's attributes and repair a missing counter.
class CounterStrategy : public IPersistenceStrategy {
public:
    using EditorFactory = std::function<std::shared_ptr<DisplayObject>()>;

    struct Hint {
        std::string_view name;
        std::string_view type;
        std::string_view description;
    };

    struct Kind {
        std::string_view type;
        std::vector<std::string_view> places;  // in declaration order
        std::string_view counterState;         // the transients entry whose absence means lost state
        ProductAttributeCopy::Rules rules;
        std::vector<Hint> hints;
        // The click counter: refused without sku, and its own path in add and remove declarations.
        bool clickCounter = false;
    };

    explicit CounterStrategy(Kind kind) : kind_(std::move(kind)) {}

    Text type() const override { return Text(kind_.type); }
    ValueList getAddPropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) override;
    ValueList getRemovePropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) override;
    ValueList getUpdatePropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) override;
    // The container's uid followed by the object's; null for an object that is no persistable object.
    Text getPropertyDeclarationID(const std::shared_ptr<Object>& persistable, const Text& path) override;
    ValueList getAttributeHints() override;
    void applyProductAttributes(const std::shared_ptr<Object>& persistable,
                                const std::shared_ptr<Object>& attributes) override;
    // The editor only while the product allows the action text to be edited; never without a factory.
    void addEditors(const std::shared_ptr<Object>& persistable, const std::shared_ptr<Array>& editors) override;
    // Lost when there is no transients map or it has no counter entry (a null entry is present).
    ValueList checkStatusAndInjectAddDeclarationsIfMissing(const std::shared_ptr<Object>& persistable) override;

    // The factory of the kind's editor view; none for a kind without editor.
    void setEditorFactory(EditorFactory factory) { editorFactory_ = std::move(factory); }

private:
    Kind kind_;
    EditorFactory editorFactory_;
};

}  // namespace kalvo
