#pragma once

#include <cstdint>
#include <string_view>

#include "platform/display/Sprite.h"

namespace kalvo {

namespace platform {
class ClassRegistry;
}

// The pictures of the group views, drawn by code and registered by name: the picture mask, the
// star overlays of a division, the league pictures of the high-score lists, the badge and bar
// backgrounds and the icons of challenge objectives. Each is its colour over its natural size.
class GroupArtPicture : public Sprite {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    uint32_t color() const { return color_; }
    enum class Shape { Fill, Stars, Disc };

protected:
    GroupArtPicture(double width, double height, uint32_t color, Shape shape, int count);

private:
    uint32_t color_;
};

// The qualified name of a group picture ("com.kalvo.uikit.assets::" and the picture's name).
std::string groupArtName(std::string_view picture);
// The class of a group picture by its name ("Mask", "Star_2", "GOLD_small", "BarEmptyGroups",
// "TasksFameIcon", ...), or null.
const ClassInfo* groupArtClass(std::string_view picture);

// Registers the group pictures under their qualified names.
void registerGroupArt(platform::ClassRegistry& classes);

}  // namespace kalvo
