/*
 * Draws the penalty game's pictures from filled rectangles and assembles them into frame-by-frame
 * clips, without loading image files. A picture is looked up by its name, while each clip builder
 * makes an empty clip of fixed length through clipOf and then fills its frames, counted from 1.
 * The ball, the keeper and the goal share the coordinates of one 500 by 250 scene, so a change to
 * the goal has to be carried into sideX and the shot. Nothing is cached: each call builds new
 * bitmaps that the caller owns.
 */
#include "module/penaltyGame/PenaltyGameClips.h"

#include <string>
#include <vector>

#include "module/penaltyGame/PenaltyGameMove.h"
#include "platform/display/BitmapData.h"

namespace kalvo::penaltyGame {

namespace {

constexpr int kSceneWidth = 500;
constexpr int kSceneHeight = 250;
constexpr uint32_t kNet = 0xFFDDDDDD;
constexpr uint32_t kSky = 0xFF1B3D6E;

BitmapDataPtr filled(int w, int h, uint32_t color) {
    return std::make_shared<BitmapData>(w, h, true, color);
}

// The goal seen from the penalty spot: sky, grass, posts and bar.
BitmapDataPtr scene() {
    auto data = filled(kSceneWidth, kSceneHeight, kSky);
    data->fillRect(Rectangle{0, 150, kSceneWidth, 100}, PenaltyGameClip::GRASS);
    data->fillRect(Rectangle{100, 40, 300, 6}, kNet);
    data->fillRect(Rectangle{100, 40, 6, 110}, kNet);
    data->fillRect(Rectangle{394, 40, 6, 110}, kNet);
    return data;
}

// Where a side lies in the goal, as x of its middle.
double sideX(std::string_view side) {
    // The goal runs from x 100 to 400, so its thirds are 100 wide with middles at 150, 250 and
    // 350. Text other than "Left" or "Right" counts as the middle.
    return side == "Left" ? 150 : side == "Right" ? 350 : 250;
}

// The arms grow by reach on both sides: reach 10 draws them from x 5 to 55. Above 15 they would
// pass the edges of the 60 pixel bitmap.
BitmapDataPtr keeper(double reach) {
    auto data = filled(60, 90, 0x00000000);
    data->fillRect(Rectangle{20, 0, 20, 20}, 0xFFF2C29B);
    data->fillRect(Rectangle{15, 20, 30, 40}, PenaltyGameClip::KEEPER);
    data->fillRect(Rectangle{15 - reach, 22, 30 + 2 * reach, 8}, PenaltyGameClip::KEEPER);
    data->fillRect(Rectangle{18, 60, 10, 30}, 0xFF222222);
    data->fillRect(Rectangle{32, 60, 10, 30}, 0xFF222222);
    return data;
}

BitmapDataPtr ball() {
    auto data = filled(16, 16, 0x00000000);
    data->fillRect(Rectangle{3, 0, 10, 16}, PenaltyGameClip::BALL);
    data->fillRect(Rectangle{0, 3, 16, 10}, PenaltyGameClip::BALL);
    return data;
}

// An arrow-like button picture: the side it points to, in the row's colour.
BitmapDataPtr buttonPicture(std::string_view side, uint32_t color) {
    auto data = filled(148, 115, 0x00000000);
    data->fillRect(Rectangle{4, 4, 140, 107}, color);
    const double x = side == "Left" ? 20 : side == "Right" ? 100 : 60;
    data->fillRect(Rectangle{x, 40, 28, 35}, 0xFFFFFFFF);
    return data;
}

// The state is read from the end of the name and the row from "Keep" inside it. "Inactive" is
// tested first and gives the same grey in both rows.
uint32_t buttonColor(std::string_view name) {
    const bool keep = name.find("Keep") != std::string_view::npos;
    if (name.ends_with("Inactive")) return 0xFF777777;
    if (name.ends_with("Over")) return keep ? 0xFFFFC94A : 0xFF6FD16F;
    return keep ? 0xFFD19A1C : 0xFF2F9E3E;
}

std::string_view buttonSide(std::string_view name) {
    if (name.find("Left") != std::string_view::npos) return "Left";
    if (name.find("Right") != std::string_view::npos) return "Right";
    return "Middle";
}

std::shared_ptr<MovieClip> clipOf(int frames) {
    auto clip = std::make_shared<PenaltyGameClip>();
    clip->setTotalFrames(frames);
    return clip;
}

}  // namespace

std::shared_ptr<Bitmap> penaltyPicture(std::string_view name) {
    if (name == "PenaltyGameBackgroundImage") return std::make_shared<Bitmap>(scene());
    if (name == "PenaltyGameIdleKeeper") return std::make_shared<Bitmap>(keeper(0));
    if (name == "PenaltyGameMessageWindow") return std::make_shared<Bitmap>(filled(300, 180, 0xE0102030));
    if (name == "PenaltyGameMessageDisplayPanel") return std::make_shared<Bitmap>(filled(450, 62, 0xC0000000));
    if (name == "HeaderKickerMatch") {
        auto data = filled(20, 20, 0x00000000);
        data->fillRect(Rectangle{2, 2, 16, 16}, PenaltyGameClip::BALL);
        return std::make_shared<Bitmap>(data);
    }
    if (name.starts_with("PenaltyGameButton"))
        return std::make_shared<Bitmap>(buttonPicture(buttonSide(name), buttonColor(name)));
    // An unknown name still yields a bitmap, one transparent pixel, so callers can add the result
    // without a null check.
    return std::make_shared<Bitmap>(filled(1, 1, 0x00000000));
}

std::shared_ptr<MovieClip> lightsClip() {
    auto clip = clipOf(PenaltyGameClip::LIGHT_FRAMES);
    for (int frame = 1; frame <= PenaltyGameClip::LIGHT_FRAMES; ++frame) {
        auto data = filled(kSceneWidth, 20, 0x00000000);
        // Lamps alternate by parity: frame 1 lights lamps 1 and 3 (x 140 and 340), frame 2 lights
        // lamps 0, 2 and 4.
        for (int i = 0; i < 5; ++i)
            if ((i + frame) % 2 == 0) data->fillRect(Rectangle{40.0 + i * 100, 4, 20, 12}, 0xFFFFFFAA);
        clip->setFrameContent(frame, {std::static_pointer_cast<DisplayObject>(std::make_shared<Bitmap>(data))});
    }
    clip->gotoAndStop(1);
    return clip;
}

std::shared_ptr<MovieClip> scoreClip(uint32_t color) {
    auto clip = clipOf(3);
    // Frame 3 shows two marks, at x 6 and 30, so a caller selects frame goals + 1.
    for (int frame = 1; frame <= 3; ++frame) {
        auto data = filled(60, 20, 0x80000000);
        // One ball per goal.
        for (int goal = 0; goal < frame - 1; ++goal) data->fillRect(Rectangle{6.0 + goal * 24, 4, 12, 12}, color);
        clip->setFrameContent(frame, {std::static_pointer_cast<DisplayObject>(std::make_shared<Bitmap>(data))});
    }
    clip->gotoAndStop(1);
    return clip;
}

std::shared_ptr<MovieClip> shotClip(std::string_view pair) {
    // The pair is split where "Catch" begins: "ShootLeftCatchMiddle" splits at 9 into "ShootLeft"
    // and "CatchMiddle". Without "Catch" both halves are empty, and the check for npos matters
    // because substr throws when it starts past the end.
    const auto catchAt = pair.find("Catch");
    std::string_view shot = PenaltyGameMove::side(pair.substr(0, catchAt == std::string_view::npos ? 0 : catchAt));
    std::string_view save =
        catchAt == std::string_view::npos ? std::string_view() : PenaltyGameMove::side(pair.substr(catchAt));
    // Each half falls back by itself, so a known shot keeps its side even when the catch is
    // unknown.
    if (shot.empty()) shot = "Middle";
    if (save.empty()) save = "Middle";
    auto clip = clipOf(PenaltyGameClip::SHOT_FRAMES);
    clip->setName(Text("PenaltyGame" + std::string(pair)));
    auto ballAni = clipOf(PenaltyGameClip::SHOT_FRAMES);
    ballAni->setName(Text("ballAni"));
    // Bitmaps are placed by their left edge, hence the 8, half the ball's width: a left shot ends
    // at x 142.
    const double fromX = 242, fromY = 230, toX = sideX(shot) - 8, toY = 90;
    for (int frame = 1; frame <= PenaltyGameClip::SHOT_FRAMES; ++frame) {
        // t runs from 0 on frame 1 to exactly 1 on frame 12. The cast keeps the division from
        // being truncated, and SHOT_FRAMES must stay above 1.
        const double t = static_cast<double>(frame - 1) / (PenaltyGameClip::SHOT_FRAMES - 1);
        auto b = std::make_shared<Bitmap>(ball());
        b->setX(fromX + (toX - fromX) * t);
        b->setY(fromY + (toY - fromY) * t);
        ballAni->setFrameContent(frame, {std::static_pointer_cast<DisplayObject>(b)});
        // The keeper dives to the side of the catch.
        auto k = std::make_shared<Bitmap>(keeper(frame > 4 ? 10 : 0));
        // 220 centres the 60 pixel keeper on x 250. A dive to the left ends at 220 + (150 - 250) =
        // 120.
        k->setX(220 + (sideX(save) - 250) * t);
        k->setY(70);
        clip->setFrameContent(frame, {std::static_pointer_cast<DisplayObject>(k)});
    }
    clip->addChild(ballAni);
    return clip;
}

std::shared_ptr<MovieClip> goalMessageClip() {
    auto clip = clipOf(PenaltyGameClip::GOAL_FRAMES);
    clip->setName(Text("PenaltyGameGoalMessage"));
    for (int frame = 1; frame <= PenaltyGameClip::GOAL_FRAMES; ++frame) {
        // The gold bar grows around the scene's centre (250, 125): 60 by 20 on frame 1, 240 by 80
        // on frame 10.
        const double size = 20.0 + frame * 10;
        auto data = filled(kSceneWidth, kSceneHeight, 0x00000000);
        data->fillRect(Rectangle{250 - size, 125 - size / 3, 2 * size, size / 1.5}, 0xFFFFD700);
        clip->setFrameContent(frame, {std::static_pointer_cast<DisplayObject>(std::make_shared<Bitmap>(data))});
    }
    return clip;
}

}  // namespace kalvo::penaltyGame
