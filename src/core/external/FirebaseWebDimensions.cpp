/*
 * Works out where a web view lies in its area and how large a dynamic one is. The position methods
 * first ask for the size in the same area, then place() turns alignment and leftover space into an
 * offset. The presets are made on first call and shared as const objects, so a caller cannot
 * change them for others.
 */
#include "core/external/FirebaseWebDimensions.h"

#include <algorithm>
#include <cmath>

namespace kalvo {

namespace {

// For an area of 1000 and a size of 650, the near edge gives 0, the far edge 350 and any other
// alignment centres at 175. A view larger than its area gets a negative offset: 601 and 650 give
// -49 / 2 = -24.
int32_t place(std::string_view align, std::string_view nearEdge, std::string_view farEdge, int32_t area, int32_t size) {
    if (align == nearEdge) return 0;
    if (align == farEdge) return area - size;
    // Integer division cuts towards zero, as the place of a view larger than the area needs.
    return (area - size) / 2;
}

}  // namespace

int32_t FirebaseWebDimensions::getWebX(int32_t areaWidth) const {
    return place(horizontalAlign_.view(), LEFT, RIGHT, areaWidth, getWebWidth(areaWidth));
}

int32_t FirebaseWebDimensions::getWebY(int32_t areaHeight) const {
    return place(verticalAlign_.view(), TOP, BOTTOM, areaHeight, getWebHeight(areaHeight));
}

const std::shared_ptr<const FixedFirebaseWebDimensions>& FixedFirebaseWebDimensions::PREMIUM_MEMBERSHIP() {
    static const std::shared_ptr<const FixedFirebaseWebDimensions> d =
        std::make_shared<FixedFirebaseWebDimensions>(750, 600);
    return d;
}

const std::shared_ptr<const FixedFirebaseWebDimensions>& FixedFirebaseWebDimensions::PAYMENT() {
    static const std::shared_ptr<const FixedFirebaseWebDimensions> d =
        std::make_shared<FixedFirebaseWebDimensions>(875, 600);
    return d;
}

const std::shared_ptr<const FixedFirebaseWebDimensions>& FixedFirebaseWebDimensions::VIRALITY() {
    static const std::shared_ptr<const FixedFirebaseWebDimensions> d =
        std::make_shared<FixedFirebaseWebDimensions>(875, 600);
    return d;
}

const std::shared_ptr<const DynamicFirebaseWebDimensions>& DynamicFirebaseWebDimensions::NEWS_DESKTOP() {
    static const std::shared_ptr<const DynamicFirebaseWebDimensions> d = [] {
        auto made = std::make_shared<DynamicFirebaseWebDimensions>();
        // Equal limits fix the width at 650 whatever the area. The height follows the area up to
        // its limit: 600 gives 480, while 1000 gives 800, cut to 650.
        made->setWidth(100, 650, 650).setHeight(80, 650);
        return made;
    }();
    return d;
}

const std::shared_ptr<const DynamicFirebaseWebDimensions>& DynamicFirebaseWebDimensions::NEWS_MOBILE() {
    static const std::shared_ptr<const DynamicFirebaseWebDimensions> d = [] {
        auto made = std::make_shared<DynamicFirebaseWebDimensions>();
        // Only the width is limited: an area 700 wide gives 630, one 1000 wide gives 650. The
        // height stays at 90 percent.
        made->setWidth(90, 650).setHeight(90);
        return made;
    }();
    return d;
}

DynamicFirebaseWebDimensions& DynamicFirebaseWebDimensions::setWidth(uint32_t percent, std::optional<int32_t> maximum,
                                                                     std::optional<int32_t> minimum) {
    // Each call replaces the factor and both limits, so a limit left out is cleared, not kept.
    // Dividing by 100.0 keeps the fraction that integer division would lose.
    width_ = {percent / 100.0, maximum, minimum};
    return *this;
}

DynamicFirebaseWebDimensions& DynamicFirebaseWebDimensions::setHeight(uint32_t percent, std::optional<int32_t> maximum,
                                                                      std::optional<int32_t> minimum) {
    height_ = {percent / 100.0, maximum, minimum};
    return *this;
}

int32_t DynamicFirebaseWebDimensions::Dimension::size(int32_t area) const {
    // The fraction is cut off: 90 percent of 555 is 499.5 and becomes 499.
    int32_t value = static_cast<int32_t>(std::trunc(area * factor));
    if (minimum) value = std::max(*minimum, value);
    // The maximum is applied last, so it wins if the minimum is the larger of the two.
    if (maximum) value = std::min(*maximum, value);
    return value;
}

}  // namespace kalvo
