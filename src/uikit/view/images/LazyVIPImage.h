#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Sprite.h"
#include "platform/events/Event.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo {

// A click on a VIP badge. The badge sends only the first two types; interaction and subType
// are for listeners and stay empty. A copy keeps type, bubbles and cancelable only.
class VIPImageClickedEvent : public Event {
public:
    static constexpr const char* VIP_IMAGE_CLICKED = "vipImageClicked";
    static constexpr const char* GOLD_VIP_IMAGE_CLICKED = "goldVipImageClicked";
    static constexpr const char* HIDDEN_VIP_IMAGE_CLICKED = "hiddenVipImageClicked";

    explicit VIPImageClickedEvent(Text type, bool bubbles = false, bool cancelable = true)
        : Event(std::move(type), bubbles, cancelable) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<VIPImageClickedEvent>(type(), bubbles(), cancelable());
    }

    Text interaction;
    Text subType;
};

// The badge art: a rounded square in the membership's colour with a white diamond, 16 px in
// the small size and 32 px in the medium one.
class VipBadgeArt : public Sprite {
public:
    static constexpr uint32_t VIP_COLOR = 0x2E6FD8;
    static constexpr uint32_t GOLD_COLOR = 0xE0A81C;
    static constexpr uint32_t HIDDEN_COLOR = 0x8C8C8C;
    static constexpr uint32_t MARK_COLOR = 0xFFFFFF;

    VipBadgeArt(double side, uint32_t color);
};

// One badge picture, named by its qualified class name.
template <const char* Name, int Side, uint32_t Color>
class VipArt : public VipBadgeArt {
public:
    VipArt() : VipBadgeArt(Side, Color) {}
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info({.qualifiedName = Name, .base = &Sprite::classInfoStatic(), .factory = [] {
                                         return std::static_pointer_cast<Object>(std::make_shared<VipArt>());
                                     }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

inline constexpr char kVipSmallName[] = "com.kalvo.uikit.assets::VipSmall";
inline constexpr char kVipMediumName[] = "com.kalvo.uikit.assets::VipMedium";
inline constexpr char kGoldVipSmallName[] = "com.kalvo.uikit.assets::GoldVipSmall";
inline constexpr char kGoldVipMediumName[] = "com.kalvo.uikit.assets::GoldVipMedium";
inline constexpr char kHiddenVipSmallName[] = "com.kalvo.uikit.assets::HiddenVipSmall";
inline constexpr char kHiddenVipMediumName[] = "com.kalvo.uikit.assets::HiddenVipMedium";
using VipSmall = VipArt<kVipSmallName, 16, VipBadgeArt::VIP_COLOR>;
using VipMedium = VipArt<kVipMediumName, 32, VipBadgeArt::VIP_COLOR>;
using GoldVipSmall = VipArt<kGoldVipSmallName, 16, VipBadgeArt::GOLD_COLOR>;
using GoldVipMedium = VipArt<kGoldVipMediumName, 32, VipBadgeArt::GOLD_COLOR>;
using HiddenVipSmall = VipArt<kHiddenVipSmallName, 16, VipBadgeArt::HIDDEN_COLOR>;
using HiddenVipMedium = VipArt<kHiddenVipMediumName, 32, VipBadgeArt::HIDDEN_COLOR>;

// The badge of a user's VIP membership, by status ("NONE", "VIP", "GOLD_VIP", "HIDDEN",
// "HIDDEN_GOLD") and size ("small" or "medium"). A status without membership hides it. A click
// sends "vipImageClicked" for a plain membership and "goldVipImageClicked" for a gold one,
// hidden or not.
class LazyVIPImage : public LazyImage {
public:
    static constexpr const char* VIP_IMAGE_SIZE_SMALL = "small";
    static constexpr const char* VIP_IMAGE_SIZE_MEDIUM = "medium";
    static constexpr const char* VIP_SIZE_CHANGED = "vipSizeChanged";
    static constexpr const char* VIP_STATUS_CHANGED = "vipStatusChanged";

    LazyVIPImage();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& vipSize() const { return vipSize_; }
    void setVipSize(const Text& size);
    const Text& vipStatus() const { return vipStatus_; }
    void setVipStatus(const Text& status);

    // The art class of a status and size; null for a status without a badge or a size the art
    // does not come in.
    static const ClassInfo* artFor(const Text& status, const Text& size);
    // The event type a click sends for a status; null for none.
    static const char* clickTypeFor(const Text& status);

protected:
    void commitProperties() override;

private:
    void onClick();

    Text vipSize_;
    Text vipStatus_;
    bool vipSizeChanged_ = false;
    bool vipStatusChanged_ = false;
    Subscription clicks_;
};

using LazyVIPImagePtr = std::shared_ptr<LazyVIPImage>;

}  // namespace kalvo
