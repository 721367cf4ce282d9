#pragma once

#include <memory>

#include "platform/value/Value.h"
#include "uikit/controller/ScaledPopUpManager.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

// A module window that fills the screen of a mobile device: shown through the scaled pop-up
// manager, it keeps its design size for the orientation on the fixed side (the width in
// portrait, the height in landscape), takes the screen's aspect on the other and is scaled to
// the screen. The design size is the landscape or portrait size; one that was never assigned
// is the size the window had before it was first fitted. On the desktop nothing fits it: it
// keeps its set size, and is placed as any window.
class KalvoWindowFullScreen : public KalvoWindow, public IMobileFullscreenContainer {
public:
    KalvoWindowFullScreen() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window shows; its owner sets it.
    Value data;

    bool portrait() const override { return KalvoWindow::portrait(); }
    void setPortrait(bool v) override { KalvoWindow::setPortrait(v); }
    double fullscreenWidth() const override { return width(); }
    void setFullscreenWidth(double w) override;
    double fullscreenHeight() const override { return height(); }
    void setFullscreenHeight(double h) override;
    double originalWidth() const override;
    double originalHeight() const override;
    bool widthIsFixed() const override { return portrait(); }

private:
    double unfittedWidth_ = NaN;
    double unfittedHeight_ = NaN;
};

using KalvoWindowFullScreenPtr = std::shared_ptr<KalvoWindowFullScreen>;

}  // namespace kalvo
