#pragma once

#include <functional>
#include <memory>

#include "platform/ui/controls/Label.h"

namespace kalvo::platform {

class ListBase;

// What a list asks of the components that show its rows: the item of the row they show now.
// A renderer is reused for other rows as the list scrolls and its data changes.
class IListItemRenderer {
public:
    virtual ~IListItemRenderer() = default;
    virtual const Value& data() const = 0;
    virtual void setData(const Value& item) = 0;
};

// Makes new renderers: components that implement IListItemRenderer. A list reuses a
// renderer only for rows whose items want the factory that made it.
class ItemRendererFactory {
public:
    using Make = std::function<std::shared_ptr<UIComponent>()>;
    explicit ItemRendererFactory(Make make) : make_(std::move(make)) {}
    std::shared_ptr<UIComponent> newInstance() const { return make_ ? make_() : nullptr; }

private:
    Make make_;
};

using ItemRendererFactoryPtr = std::shared_ptr<const ItemRendererFactory>;

// The renderer lists use when none is given: the item's label on one line.
class ListItemRenderer : public Label, public IListItemRenderer {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& data() const override { return data_; }
    void setData(const Value& item) override;
    // The list whose rows this renders; the label comes from its itemToLabel.
    void setOwner(const std::weak_ptr<ListBase>& owner) { owner_ = owner; }

private:
    Value data_;
    std::weak_ptr<ListBase> owner_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::IListItemRenderer;
using platform::ItemRendererFactory;
using platform::ItemRendererFactoryPtr;
using platform::ListItemRenderer;
}  // namespace kalvo
