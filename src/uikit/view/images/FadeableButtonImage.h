#pragma once

#include <memory>

#include "uikit/view/images/LazyImage.h"

namespace kalvo {

// A picture used as a button (`source`, the hand cursor, click events). doFadeToGrey turns it
// grey and unclickable at once; doFadeFromGrey gives its colours back and makes it clickable
// again; reset makes it clickable in full colour at once. Like every component it dispatches
// "creationComplete" once built.
class FadeableButtonImage : public LazyImage {
public:
    FadeableButtonImage();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void doFadeToGrey();
    void doFadeFromGrey();
    void reset();
    bool isGrey() const { return grey_; }

private:
    void show(bool grey);

    bool grey_ = false;
};

using FadeableButtonImagePtr = std::shared_ptr<FadeableButtonImage>;

}  // namespace kalvo
