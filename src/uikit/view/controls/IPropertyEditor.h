#pragma once

#include "platform/value/Value.h"

namespace kalvo {

// A field of the object inspector: it edits one property of one object.
class IPropertyEditor {
public:
    virtual ~IPropertyEditor() = default;
    virtual const Value& object() const = 0;
    virtual void setObject(const Value& object) = 0;
    virtual const Text& objectProperty() const = 0;
    virtual void setObjectProperty(const Text& property) = 0;
    // A new empty value of the edited kind, for adding an element to a collection.
    virtual Value newObjectInstance() const = 0;
};

}  // namespace kalvo
