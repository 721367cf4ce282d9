#pragma once

#include <memory>

#include "platform/value/ByteArray.h"
#include "platform/value/Value.h"

namespace kalvo {

// Content named instead of carried inline. Consumers load by kind: a repository reference through
// the resource loader, an external one from its public URL, a byte reference from its bytes.
class IReference {
public:
    virtual ~IReference() = default;
};

// An entry of the server's object repository, named by a repository uri ("object:/..." or
// "resource:/..."); the server tells the public URL under which its content is fetched.
class IRepositoryRef : public virtual IReference {
public:
    virtual const Text& publicUrl() const = 0;
    virtual void setPublicUrl(Text value) = 0;
    virtual const Text& uri() const = 0;
    virtual void setUri(Text value) = 0;
    virtual bool isObject() const = 0;
    virtual void setIsObject(bool value) = 0;
    virtual bool hasContent() const = 0;
    virtual void setHasContent(bool value) = 0;
    virtual bool isTrashed() const = 0;
    virtual void setIsTrashed(bool value) = 0;
    // Whether the reference names content at all; the client's resource reference answers it.
    virtual bool checkUrl() = 0;
};

}  // namespace kalvo
