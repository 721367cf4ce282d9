#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/value/Object.h"

namespace kalvo {

// Size and place of the desktop web view inside the area it may use: the base takes the whole
// area, centred; the subclasses give fixed sizes or sizes relative to the area.
class FirebaseWebDimensions : public Object {
public:
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* TOP = "top";
    static constexpr const char* MIDDLE = "middle";
    static constexpr const char* BOTTOM = "bottom";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& horizontalAlign() const { return horizontalAlign_; }
    const Text& verticalAlign() const { return verticalAlign_; }

    virtual int32_t getWebWidth(int32_t areaWidth) const { return areaWidth; }
    virtual int32_t getWebHeight(int32_t areaHeight) const { return areaHeight; }
    // Left or top: 0; right or bottom: flush with the far edge; otherwise centred, the half cut
    // towards zero. Negative when the web view is larger than the area.
    int32_t getWebX(int32_t areaWidth) const;
    int32_t getWebY(int32_t areaHeight) const;

protected:
    Text horizontalAlign_{CENTER};
    Text verticalAlign_{MIDDLE};
};

class FixedFirebaseWebDimensions : public FirebaseWebDimensions {
public:
    FixedFirebaseWebDimensions(int32_t width, int32_t height) : width_(width), height_(height) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The VIP membership payment page.
    static const std::shared_ptr<const FixedFirebaseWebDimensions>& PREMIUM_MEMBERSHIP();
    // Payment pages: the default of every payment provider.
    static const std::shared_ptr<const FixedFirebaseWebDimensions>& PAYMENT();
    // The virality pages (posting, inviting, coin offers and orders).
    static const std::shared_ptr<const FixedFirebaseWebDimensions>& VIRALITY();

    int32_t getWebWidth(int32_t) const override { return width_; }
    int32_t getWebHeight(int32_t) const override { return height_; }

private:
    int32_t width_;
    int32_t height_;
};

class DynamicFirebaseWebDimensions : public FirebaseWebDimensions {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The news page of the desktop toolbar: always 650 wide, 80 % high up to 650.
    static const std::shared_ptr<const DynamicFirebaseWebDimensions>& NEWS_DESKTOP();
    static const std::shared_ptr<const DynamicFirebaseWebDimensions>& NEWS_MOBILE();

    // percent of the area, then at least minimum, then at most maximum (so the maximum wins
    // over a larger minimum). A dimension never set computes as 0 before its limits.
    DynamicFirebaseWebDimensions& setWidth(uint32_t percent, std::optional<int32_t> maximum = std::nullopt,
                                           std::optional<int32_t> minimum = std::nullopt);
    DynamicFirebaseWebDimensions& setHeight(uint32_t percent, std::optional<int32_t> maximum = std::nullopt,
                                            std::optional<int32_t> minimum = std::nullopt);

    int32_t getWebWidth(int32_t areaWidth) const override { return width_.size(areaWidth); }
    int32_t getWebHeight(int32_t areaHeight) const override { return height_.size(areaHeight); }

private:
    struct Dimension {
        double factor = 0;
        std::optional<int32_t> maximum;
        std::optional<int32_t> minimum;
        int32_t size(int32_t area) const;
    };
    Dimension width_;
    Dimension height_;
};

}  // namespace kalvo
