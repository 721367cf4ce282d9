/*
 * Draws membership badges as vector shapes and keeps one badge in step with a user's status and
 * size. The setters record a change, announce it and ask for validation; commitProperties later
 * picks the art from both values together, so several changes before a pass cost one update.
 * Clicks become membership events according to the status held at that moment.
 */
#include "uikit/view/images/LazyVIPImage.h"

#include "platform/display/MouseEvent.h"

namespace kalvo {

namespace {

bool isOneOf(const Text& t, std::initializer_list<std::string_view> values) {
    // A null text matches nothing, so an unset status is treated as no membership.
    if (t.isNull()) return false;
    for (std::string_view v : values)
        if (t.view() == v) return true;
    return false;
}

}  // namespace

VipBadgeArt::VipBadgeArt(double side, uint32_t color) {
    auto& g = graphics();
    g.beginFill(color);
    g.drawRoundRect(0, 0, side, side, side / 4, side / 4);
    g.endFill();
    // A diamond in the middle of the upper half, clear of the badge's centre.
    const double m = side / 2, r = side / 8;
    // For a side of 16, m is 8 and r is 2: the diamond spans y 2 to 6 and x 6 to 10, above the
    // centre at y 8.
    g.beginFill(MARK_COLOR);
    g.moveTo(m, side / 8);
    g.lineTo(m + r, side / 8 + r);
    g.lineTo(m, side / 8 + 2 * r);
    g.lineTo(m - r, side / 8 + r);
    g.lineTo(m, side / 8);
    g.endFill();
}

LazyVIPImage::LazyVIPImage() {
    // The subscription lives and dies with the badge, so the handler never outlives it.
    clicks_ = addEventListener(Text(platform::MouseEvent::CLICK), [this](Event&) { onClick(); });
}

void LazyVIPImage::setVipSize(const Text& size) {
    // Null is compared separately, so going from null to empty counts as a change even if the two
    // texts compare equal.
    if (size == vipSize_ && size.isNull() == vipSize_.isNull()) return;
    vipSize_ = size;
    vipSizeChanged_ = true;
    dispatchEvent(std::make_shared<Event>(Text(VIP_SIZE_CHANGED)));
    invalidateProperties();
}

void LazyVIPImage::setVipStatus(const Text& status) {
    if (status == vipStatus_ && status.isNull() == vipStatus_.isNull()) return;
    vipStatus_ = status;
    vipStatusChanged_ = true;
    // Listeners run before the art changes: vipStatus() is already new, while the picture follows
    // in commitProperties.
    dispatchEvent(std::make_shared<Event>(Text(VIP_STATUS_CHANGED)));
    invalidateProperties();
    invalidateDisplayList();
}

const ClassInfo* LazyVIPImage::artFor(const Text& status, const Text& size) {
    const bool small = !size.isNull() && size.view() == VIP_IMAGE_SIZE_SMALL;
    const bool medium = !size.isNull() && size.view() == VIP_IMAGE_SIZE_MEDIUM;
    // An unknown or null size gives null whatever the status is.
    if (!small && !medium) return nullptr;
    if (isOneOf(status, {"VIP"})) return small ? &VipSmall::classInfoStatic() : &VipMedium::classInfoStatic();
    if (isOneOf(status, {"GOLD_VIP"}))
        return small ? &GoldVipSmall::classInfoStatic() : &GoldVipMedium::classInfoStatic();
    if (isOneOf(status, {"HIDDEN", "HIDDEN_GOLD"}))
        return small ? &HiddenVipSmall::classInfoStatic() : &HiddenVipMedium::classInfoStatic();
    return nullptr;
}

const char* LazyVIPImage::clickTypeFor(const Text& status) {
    if (isOneOf(status, {"VIP", "HIDDEN"})) return VIPImageClickedEvent::VIP_IMAGE_CLICKED;
    if (isOneOf(status, {"GOLD_VIP", "HIDDEN_GOLD"})) return VIPImageClickedEvent::GOLD_VIP_IMAGE_CLICKED;
    return nullptr;
}

void LazyVIPImage::commitProperties() {
    LazyImage::commitProperties();
    // Validation also runs for other reasons. Without this check each pass would build new art,
    // which setSource cannot recognise as unchanged, and send "imageLoaded" again.
    if (!vipSizeChanged_ && !vipStatusChanged_) return;
    if (isOneOf(vipStatus_, {"VIP", "GOLD_VIP", "HIDDEN", "HIDDEN_GOLD"})) {
        // A size the art does not come in keeps what is shown.
        if (const ClassInfo* art = artFor(vipStatus_, vipSize_)) setSource(Value(art->factory()()));
        // Needed even when the art was kept, since an earlier status may have hidden the badge.
        setVisible(true);
    } else {
        setSource(Value::null());
        setVisible(false);
    }
    vipSizeChanged_ = false;
    vipStatusChanged_ = false;
    invalidateDisplayList();
}

void LazyVIPImage::onClick() {
    // A status without membership has no event type, so its click is not announced.
    if (const char* type = clickTypeFor(vipStatus_)) dispatchEvent(std::make_shared<VIPImageClickedEvent>(Text(type)));
}

}  // namespace kalvo
