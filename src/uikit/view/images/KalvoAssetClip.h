#pragma once

#include <memory>

#include "platform/ui/controls/UIMovieClip.h"

namespace kalvo {

// Timeline artwork used as a component, whose x, y, scaleX and scaleY are observable: a change
// raises "xChanged", "yChanged", "scaleXChanged" or "scaleYChanged" when something listens, so
// bindings on the four follow it.
class KalvoAssetClip : public UIMovieClip {
public:
    explicit KalvoAssetClip(std::shared_ptr<MovieClip> clip = nullptr) : UIMovieClip(std::move(clip)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
