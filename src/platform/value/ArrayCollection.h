#pragma once

#include <memory>

#include "platform/value/IExternalizable.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

// The observable list of the wire: a view over a source array. On the wire it is externalizable
// under "flex.messaging.io.ArrayCollection" and carries its source array as its one value.
class ArrayCollection : public Object, public IExternalizable {
public:
    ArrayCollection();
    explicit ArrayCollection(std::shared_ptr<Array> source);
    explicit ArrayCollection(ValueList items);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    static constexpr std::string_view kAlias = "flex.messaging.io.ArrayCollection";

    // Never null: an empty source is made when none is given.
    const std::shared_ptr<Array>& source() const { return source_; }
    // The list operations are virtual so that keyed subclasses keep their index in step.
    virtual void setSource(std::shared_ptr<Array> source);
    const ValueList& items() const { return source_->items(); }
    std::size_t length() const { return source_->length(); }
    // Throws Error (a range error) for an index outside the list.
    Value getItemAt(std::size_t index) const;
    virtual void addItem(Value v) { source_->push(std::move(v)); }
    virtual void addItemAt(Value v, std::size_t index);
    virtual Value setItemAt(Value v, std::size_t index);
    virtual Value removeItemAt(std::size_t index);
    virtual void removeAll() { source_->items().clear(); }

    void readExternal(IDataInput& input) override;
    void writeExternal(IDataOutput& output) const override;
    void unlink() override;

private:
    void checkIndex(std::size_t index, std::size_t limit) const;
    std::shared_ptr<Array> source_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ArrayCollection;
}  // namespace kalvo
