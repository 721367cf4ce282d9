#include "platform/value/ArrayCollection.h"

#include <string>

#include "platform/value/Error.h"

namespace kalvo::platform {

ArrayCollection::ArrayCollection() : source_(makeArray()) {}
ArrayCollection::ArrayCollection(std::shared_ptr<Array> source) : source_(source ? std::move(source) : makeArray()) {}
ArrayCollection::ArrayCollection(ValueList items) : source_(makeArray(std::move(items))) {}

const ClassInfo& ArrayCollection::classInfoStatic() {
    static const PropertyInfo props[] = {
        {.name = "source",
         .type = "Array",
         .getter = [](const Object& o) { return Value(static_cast<const ArrayCollection&>(o).source()); },
         .setter = [](Object& o, const Value& v) { static_cast<ArrayCollection&>(o).setSource(v.as<Array>()); }},
    };
    static const ClassInfo info(
        {.qualifiedName = "mx.collections::ArrayCollection",
         .alias = kAlias,
         .base = &Object::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<ArrayCollection>()); },
         .properties = props,
         .externalizable = true});
    return info;
}

void ArrayCollection::setSource(std::shared_ptr<Array> source) {
    source_ = source ? std::move(source) : makeArray();
}

void ArrayCollection::checkIndex(std::size_t index, std::size_t limit) const {
    if (index >= limit) throw Error(Text("Index '" + std::to_string(index) + "' specified is out of bounds."));
}

Value ArrayCollection::getItemAt(std::size_t index) const {
    checkIndex(index, length());
    return source_->items()[index];
}

void ArrayCollection::addItemAt(Value v, std::size_t index) {
    checkIndex(index, length() + 1);
    auto& items = source_->items();
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), std::move(v));
}

Value ArrayCollection::setItemAt(Value v, std::size_t index) {
    checkIndex(index, length());
    Value old = std::move(source_->items()[index]);
    source_->items()[index] = std::move(v);
    return old;
}

Value ArrayCollection::removeItemAt(std::size_t index) {
    checkIndex(index, length());
    auto& items = source_->items();
    Value old = std::move(items[index]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    return old;
}

void ArrayCollection::readExternal(IDataInput& input) {
    Value v = input.readObject();
    if (v.isNullish()) {
        source_ = makeArray();
        return;
    }
    auto array = v.as<Array>();
    if (!array) throw Error(Text("ArrayCollection: the source on the wire is not an array"));
    source_ = std::move(array);
}

void ArrayCollection::writeExternal(IDataOutput& output) const {
    output.writeObject(Value(source_));
}

void ArrayCollection::unlink() {
    source_ = makeArray();
    Object::unlink();
}

}  // namespace kalvo::platform
