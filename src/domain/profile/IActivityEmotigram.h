#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

// The emotigram of an activity-stream entry, with its display size.
class IActivityEmotigram {
public:
    virtual int32_t width() const = 0;
    virtual void setWidth(int32_t value) = 0;
    virtual int32_t height() const = 0;
    virtual void setHeight(int32_t value) = 0;
    virtual const Text& sku() const = 0;
    virtual void setSku(Text value) = 0;

protected:
    ~IActivityEmotigram() = default;
};

}  // namespace kalvo
