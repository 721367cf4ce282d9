#pragma once

#include "module/world2/avatar/overlay/IBasicOverlayContainer.h"
#include "uikit/view/controls/Canvas.h"

namespace kalvo {

// The base of the overlay boxes: a kit canvas that keeps a picture source and an info text.
// A new picture source marks imageSourceChanged and asks for a layout pass, in which the
// subclass applies it; the same source again changes nothing. Every subclass replaces
// dispose: this one throws.
class BasicOverlayContainer : public uikit::Canvas, public IBasicOverlayContainer {
public:
    static constexpr const char* kDisposeNotOverridden = "dispose in BasicOverlayContainer should be overriden";

    BasicOverlayContainer() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& imageSource() const { return imageSource_; }
    void setImageSource(const Value& source) override;
    void setText(const Text& text) override { infoText_ = text; }
    const Text& getInfoText() const { return infoText_; }
    // Throws Error: a subclass that gets here did not replace it.
    void dispose() override;

protected:
    bool imageSourceChanged = false;

private:
    Value imageSource_;
    Text infoText_;
};

}  // namespace kalvo
