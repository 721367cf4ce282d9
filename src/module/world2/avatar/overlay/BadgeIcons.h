#pragma once

#include <cstdint>

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace kalvo {

// The pictures of the badges above avatars, drawn by code: a 24 x 24 round badge in its own
// colour with a white mark. The colour tells a badge apart on the screen.
class BadgeIcon : public Sprite {
public:
    static constexpr double SIZE = 24;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    uint32_t color() const { return color_; }

protected:
    // mark: 0 a dot, 1 a bar, 2 a ring, 3 two dots, 4 a triangle.
    BadgeIcon(uint32_t color, int mark);

private:
    uint32_t color_;
};

// One badge picture, named by its qualified class name.
template <const char* Name, uint32_t Color, int Mark>
class BadgePicture : public BadgeIcon {
public:
    static constexpr uint32_t COLOR = Color;
    BadgePicture() : BadgeIcon(Color, Mark) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

inline constexpr char kEventPictureName[] = "com.kalvo.world2.avatar.overlay::Event";
inline constexpr char kSubSpieleName[] = "com.kalvo.world2.avatar.overlay::SubSpiele";
inline constexpr char kRouletteChipsStapel1Name[] = "com.kalvo.world2.avatar.overlay::RouletteChipsStapel1";
inline constexpr char kRouletteChipsStapel2Name[] = "com.kalvo.world2.avatar.overlay::RouletteChipsStapel2";
inline constexpr char kRouletteChipsStapel3Name[] = "com.kalvo.world2.avatar.overlay::RouletteChipsStapel3";
inline constexpr char kTelefonName[] = "com.kalvo.world2.avatar.overlay::Telefon";
inline constexpr char kWebcamName[] = "com.kalvo.world2.avatar.overlay::Webcam";
inline constexpr char kWebcamTeleName[] = "com.kalvo.world2.avatar.overlay::WebcamTele";

// The event picture; `Event` names the event class of the platform here.
using EventPicture = BadgePicture<kEventPictureName, 0xE0662A, 0>;
using SubSpiele = BadgePicture<kSubSpieleName, 0x2A7DE0, 1>;
using RouletteChipsStapel1 = BadgePicture<kRouletteChipsStapel1Name, 0xC42A2A, 2>;
using RouletteChipsStapel2 = BadgePicture<kRouletteChipsStapel2Name, 0xA8122A, 3>;
using RouletteChipsStapel3 = BadgePicture<kRouletteChipsStapel3Name, 0x7E0A1C, 4>;
using Telefon = BadgePicture<kTelefonName, 0x2AA85A, 1>;
using Webcam = BadgePicture<kWebcamName, 0x5A2AA8, 2>;
using WebcamTele = BadgePicture<kWebcamTeleName, 0x2AA8A0, 3>;

// The sign over a winner: a gold cup, 30 x 30.
class WinnerSymbol : public Sprite {
public:
    static constexpr double SIZE = 30;
    static constexpr uint32_t COLOR = 0xF2C200;
    WinnerSymbol();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// Shown while an avatar's appearance is rendered again: sparks turning on a 150 x 150 field,
// looping until it is stopped.
class ChangeDressAnimation : public MovieClip {
public:
    static constexpr double SIZE = 150;
    static constexpr int FRAMES = 12;
    static constexpr uint32_t COLOR = 0x7FD0FF;
    ChangeDressAnimation();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
