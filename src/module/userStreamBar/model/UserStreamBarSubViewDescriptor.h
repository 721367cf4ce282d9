#pragma once

#include <cstdint>

#include "platform/value/Object.h"

namespace kalvo {

// What a sub-view's data proxy tells its mediator about the sub-view: how many rows it means
// to show and whether its request is out. Handed out read-only; the proxy keeps the writable form.
class UserStreamBarSubViewDescriptor {
public:
    virtual ~UserStreamBarSubViewDescriptor() = default;
    virtual int32_t defaultItemCount() const = 0;
    virtual bool isLoading() const = 0;
};

class UserStreamBarSubViewDescriptorMutable : public Object, public UserStreamBarSubViewDescriptor {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t defaultItemCount() const override { return defaultItemCount_; }
    void setDefaultItemCount(int32_t v) { defaultItemCount_ = v; }
    bool isLoading() const override { return isLoading_; }
    void setIsLoading(bool v) { isLoading_ = v; }

private:
    int32_t defaultItemCount_ = 0;
    bool isLoading_ = false;
};

}  // namespace kalvo
