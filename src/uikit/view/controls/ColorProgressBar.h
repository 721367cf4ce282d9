#pragma once

#include <cstdint>

#include "platform/ui/UIComponent.h"

namespace kalvo {

// A flat progress bar: a track of the style "trackColor" and, from its left end, a fill of the
// style "barColor" for the share of the value in the bar's range, imagesHeight high and centred
// in the bar. With useFormula the range is not fixed: it is the next power of ten above the
// value, for counts that grow without a known end (experience points).
class ColorProgressBar : public platform::UIComponent {
public:
    static constexpr uint32_t DEFAULT_TRACK_COLOR = 0xD8D8D8;
    static constexpr uint32_t DEFAULT_BAR_COLOR = 0x6BBF3A;
    static constexpr double DEFAULT_WIDTH = 100;

    ColorProgressBar();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool useFormula() const { return useFormula_; }
    void setUseFormula(bool v);
    double maxProgressValue() const { return maxProgressValue_; }
    void setMaxProgressValue(double v);
    double imagesHeight() const { return imagesHeight_; }
    void setImagesHeight(double v);
    double currentProgressValue() const { return value_; }
    void setCurrentProgressValue(double v);

    // The filled share, 0 to 1 (0 for a value or range that is not a positive number).
    double filledShare() const;

protected:
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    bool useFormula_ = true;
    double maxProgressValue_ = 100;
    double imagesHeight_ = 12;
    double value_ = 0;
};

}  // namespace kalvo
