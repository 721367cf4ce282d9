#pragma once

#include <memory>

#include "core/or/ObjectRefImpl.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

// One entry of the repository picker tree: a folder (opened to list what lies below it) or an
// object, both named by their reference.
class FolderDescriptor : public Object {
public:
    // isObject: false for a folder (the root is one).
    explicit FolderDescriptor(bool isObject = false);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool isObject() const { return isObject_; }
    std::shared_ptr<ObjectRefImpl> objectRef;
    // The entries below a folder once it was opened; null before.
    std::shared_ptr<ArrayCollection> children;
    // The last segment of the reference's URI.
    Text label() const;

    void unlink() override;

private:
    bool isObject_;
};

using FolderDescriptorPtr = std::shared_ptr<FolderDescriptor>;

}  // namespace kalvo
