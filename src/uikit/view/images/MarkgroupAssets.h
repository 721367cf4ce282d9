#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/display/Sprite.h"

namespace kalvo {

namespace platform {
class ClassRegistry;
}

// The catalogue of small pictures that features pick by a key built from data: mark-group
// badges, emotes, action-menu icons, invitation teasers, group ranking frames, animation
// types and the toolbar's entries. Each key names one of the kit's picture classes (keys that
// share a picture name the same class); the caller makes the instance. A key a family does not
// hold gives none.
class MarkgroupAssets {
public:
    static const MarkgroupAssets& instance();

    // "markgroup<2..4>_slot<n>_image" or "..._image_grey"; group 1 lives in the locale bundle.
    const ClassInfo* getImageByID(std::string_view key) const { return find(markGroups_, key); }
    // "emote_<name>_Icon".
    const ClassInfo* emoteByID(std::string_view key) const { return find(emotes_, key); }
    // "leftMenu_<action>Icon", "leftMenu_visitRoomIcon_grey", "inviteToGroupIcon", "visitGroupIcon".
    const ClassInfo* menuItemByID(std::string_view key) const { return find(menuItems_, key); }
    // "teaser_<channel>_Image", 74 x 72.
    const ClassInfo* getTeaserById(std::string_view key) const { return find(teasers_, key); }
    // "group_frame_<TIER>".
    const ClassInfo* getGroupAssetById(std::string_view key) const { return find(groupFrames_, key); }
    // The pictures of the toolbar's entries by their picture name ("ToolbarIconSearch",
    // "Lautstaerke1", ...).
    const ClassInfo* toolbarIconByID(std::string_view key) const { return find(toolbarIcons_, key); }
    // The pictures that tabs, alerts and bubbles name ("FriendshipIcon", "BubbleGeneric", ...).
    const ClassInfo* iconByID(std::string_view key) const { return find(icons_, key); }
    // "still", "walk", ... give the dance picture, "wave" the waving one.
    static const ClassInfo* getAnimationByType(std::string_view type) { return find(instance().animations_, type); }

private:
    using Map = std::unordered_map<std::string, const ClassInfo*>;
    MarkgroupAssets();
    static const ClassInfo* find(const Map& map, std::string_view key);

    Map markGroups_, emotes_, menuItems_, teasers_, groupFrames_, animations_, toolbarIcons_, icons_;
};

// The base of the catalogue's pictures: a badge of its own size and colour drawn by code.
class CataloguePicture : public Sprite {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    uint32_t color() const { return color_; }

protected:
    CataloguePicture(double width, double height, uint32_t color, int glyph);

private:
    uint32_t color_;
};

// Registers every picture class of the catalogue under its qualified name.
void registerCataloguePictures(platform::ClassRegistry& classes);

}  // namespace kalvo
