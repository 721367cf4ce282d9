#pragma once

#include <memory>

#include "platform/display/TextField.h"
#include "platform/ui/UIComponent.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo {

// The tick wheel that shows something is loading, tinted by the style "tickColor" (white by
// default). It measures 40 x 40 unless given a size other than 0, and scales its art to its size.
class Preloader : public UIComponent {
public:
    static constexpr double SIZE = TickContainer::SIZE;

    Preloader();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void styleChanged(const Text& name) override;
    const std::shared_ptr<TickContainer>& art() const { return art_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;

private:
    void tint();
    std::shared_ptr<TickContainer> art_;
};

// A tick wheel centred under a line of text, over a filled background: the overlay of panels
// that wait for data. It clips its content, and its parts take no mouse input, so a click on
// the text or the wheel reaches the overlay itself.
class CenteredPreloaderWithText : public UIComponent {
public:
    // Between the text and the wheel.
    static constexpr double GAP = 6;

    CenteredPreloaderWithText();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& preloadingText() const { return preloadingText_; }
    void setPreloadingText(const Text& t);
    uint32_t loaderBackgroundColor() const { return backgroundColor_; }
    void setLoaderBackgroundColor(uint32_t c);
    double loaderBackgroundAlpha() const { return backgroundAlpha_; }
    void setLoaderBackgroundAlpha(double a);
    uint32_t elementsColor() const { return elementsColor_; }
    void setElementsColor(uint32_t c);

    const std::shared_ptr<platform::TextField>& uploadingLabel() const { return label_; }
    const std::shared_ptr<Preloader>& preloader() const { return preloader_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;

private:
    Text preloadingText_;
    uint32_t backgroundColor_ = 0xFFFFFF;
    double backgroundAlpha_ = 1;
    uint32_t elementsColor_ = 0x010101;
    std::shared_ptr<platform::TextField> label_;
    std::shared_ptr<Preloader> preloader_;
};

}  // namespace kalvo
