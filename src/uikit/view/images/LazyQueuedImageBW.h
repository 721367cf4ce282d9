#pragma once

#include <memory>

#include "uikit/view/images/LazyImage.h"

namespace kalvo {

// A queued lazy image that can show its picture in black and white (makeBW): a grey colour
// matrix over the whole control, taken off again when makeBW is cleared.
class LazyQueuedImageBW : public LazyQueuedImage {
public:
    LazyQueuedImageBW() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool makeBW() const { return makeBW_; }
    void setMakeBW(bool v);

private:
    bool makeBW_ = false;
};

using LazyQueuedImageBWPtr = std::shared_ptr<LazyQueuedImageBW>;

}  // namespace kalvo
