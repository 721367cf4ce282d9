#pragma once

#include <memory>
#include <string_view>

#include "platform/display/Sprite.h"
#include "platform/media/Loader.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class HLOStateIconImpl;

// The display of a state icon: its picture, shifted by the icon's offset. A picture already in
// the state-icon cache group shows at once; otherwise it loads (by address, or from the bytes
// of a byte reference) and, once decoded, joins the group so later displays show it at once.
class HLOStateIconSprite : public platform::Sprite {
public:
    static constexpr std::string_view PICTURE_GROUP = "hloStateIcons";

    // Made through make, which starts the load once the sprite is shared.
    HLOStateIconSprite() = default;
    static std::shared_ptr<HLOStateIconSprite> make(std::shared_ptr<HLOStateIconImpl> icon);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<HLOStateIconImpl>& icon() const { return icon_; }
    // True once the picture is shown.
    bool pictureShown() const { return shown_; }

private:
    void show(std::shared_ptr<HLOStateIconImpl> icon);
    void startLoad();
    void loaded();

    std::shared_ptr<HLOStateIconImpl> icon_;
    std::shared_ptr<platform::Loader> loader_;
    Subscription onComplete_;
    bool shown_ = false;
};

}  // namespace kalvo
