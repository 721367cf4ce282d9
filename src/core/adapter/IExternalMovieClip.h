#pragma once

#include "platform/value/Object.h"

namespace kalvo {

// The client's handle on a started content clip. Each command goes to the clip by name over
// its shared channel; a command that fails inside the clip raises a debug alert for users
// with the debug privilege unless quiet is set.
class IExternalMovieClip {
public:
    virtual ~IExternalMovieClip() = default;

    // frame: a frame number (from 1) or a frame label.
    virtual void targetGotoAndStop(const Text& targetPath, const Value& frame, bool quiet = false) = 0;
    virtual void targetGotoAndPlay(const Text& targetPath, const Value& frame, bool quiet = false) = 0;
    virtual void targetStop(const Text& targetPath) = 0;
    virtual void targetPlay(const Text& targetPath) = 0;
    virtual void setProp(const Text& path, const Value& value) = 0;
    virtual Value getProp(const Text& path) = 0;
    // Freezes the clip into a still picture when the feature "reducedAnimations" is on.
    virtual void stopAnimationsIfMobile(const Text& sku) = 0;
    virtual void hide() = 0;
    virtual void hideOnIOSIfNeeded() = 0;
};

}  // namespace kalvo
