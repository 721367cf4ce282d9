#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"
#include "platform/util/Subscription.h"

namespace kalvo {

namespace platform {
class ClassRegistry;
}

// The class info of an art class: its name, its base and a factory that makes one.
template <class T>
const ClassInfo& kitArtInfo(const char* name, const ClassInfo& base) {
    static const ClassInfo info({.qualifiedName = name, .base = &base, .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<T>());
                                 }});
    return info;
}
// A transparent w x h rectangle that fixes the artwork's natural size whatever a frame shows.
void drawArtFrameBox(Graphics& g, double w, double h);
// A five-pointed star centred in a size x size square.
void drawArtStar(Graphics& g, double size, uint32_t color);
// Straight lines through the points in turn: a move to the first, a line to each next one.
void drawArtPolyline(Graphics& g, std::initializer_list<Point> points);
// The same, closed by a line back to the first point, for outlines that are stroked all round.
void drawArtPolygon(Graphics& g, std::initializer_list<Point> points);
// The colour a shade darker (three fifths of each channel), for rims and glyphs.
uint32_t artDarker(uint32_t rgb);

// The kit's artwork: classes registered by name and drawn by code. Styles and catalogue keys
// name these classes; a name that is not registered gives none, it is never loaded.

// The waiting indicator: twelve white ticks on a 40 x 40 square, the brightest one turning a
// step every few frames while it is on the stage. White, so a colour transform tints it exactly.
class TickContainer : public Sprite {
public:
    static constexpr double SIZE = 40;
    static constexpr int TICKS = 12;
    static constexpr int FRAMES_PER_STEP = 3;

    TickContainer();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // The tick drawn brightest, 0 to TICKS - 1.
    int step() const { return step_; }

private:
    void advance();
    void draw();
    platform::Subscription frames_;
    int frame_ = 0;
    int step_ = 0;
};

// The fame star, 100 x 100: frame 1 the plain star, frame 2 the star with its lock.
class FameStar : public MovieClip {
public:
    static constexpr double SIZE = 100;
    static constexpr uint32_t COLOR = 0xFFC72C;
    static constexpr uint32_t LOCK_COLOR = 0x5A6270;
    FameStar();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The bar shown behind a fame star: it starts under the star's middle and runs to its right.
class FameStarBar : public Sprite {
public:
    static constexpr uint32_t COLOR = 0xF2E2B0;
    FameStarBar();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The prestige badge, 100 x 100: a shield.
class PrestigeLevel : public MovieClip {
public:
    static constexpr double SIZE = 100;
    static constexpr uint32_t COLOR = 0x8E5BD6;
    PrestigeLevel();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class PrestigeLevelBar : public Sprite {
public:
    static constexpr uint32_t COLOR = 0xDCCBF2;
    PrestigeLevelBar();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The ring under the own avatar: an elliptic band, 60 x 30.
class AvatarMarkerRing : public Sprite {
public:
    static constexpr double WIDTH = 60;
    static constexpr double HEIGHT = 30;
    static constexpr uint32_t COLOR = 0x3FA9F5;
    AvatarMarkerRing();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The picture shown where a picture could not be loaded: a 20 x 20 grey frame on white with a
// red cross.
class BrokenImage : public Sprite {
public:
    static constexpr double SIZE = 20;
    static constexpr uint32_t FRAME_COLOR = 0x999999;
    static constexpr uint32_t FILL_COLOR = 0xFFFFFF;
    static constexpr uint32_t CROSS_COLOR = 0xCC0000;
    BrokenImage();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// Runs fn once, when owner is first added to a parent: children can only be added to an object
// that is already owned, so art and components that carry children add them then.
void onFirstAdded(DisplayObject& owner, platform::Subscription& slot, std::function<void()> fn);

// Registers every art class of the kit under its qualified name.
void registerKitArt(platform::ClassRegistry& classes);
// A new instance of the art class registered under name, or null when there is none or the
// class is not display art.
DisplayObjectPtr createKitArt(const platform::ClassRegistry& classes, std::string_view qualifiedName);

}  // namespace kalvo
