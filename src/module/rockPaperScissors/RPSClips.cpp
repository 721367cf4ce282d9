/*
 * Draws the game's hands and result marks in code as filled rectangles and puts them on the frames
 * of movie clips. The functions near the end pick the class, run build() and return the clip, so a
 * clip obtained from them already has its pictures. Constructors set no more than the frame count
 * and the stored move or colour. Hand clips and still move pictures share one drawing routine,
 * which keeps a button's icon equal to the pose its clip ends on.
 */
#include "module/rockPaperScissors/RPSClips.h"

#include <array>
#include <memory>
#include <vector>

#include "module/rockPaperScissors/RockPaperScissorsMove.h"
#include "platform/display/BitmapData.h"

namespace kalvo::rockPaperScissors {

namespace {

constexpr int kSize = RPSHandClip::SIZE;
constexpr uint32_t kOutline = 0xFF8C5A3C;

// A hand seen from the side, pointing right: the fist, then the fingers of the move.
BitmapDataPtr handPicture(uint32_t move) {
    auto data = std::make_shared<BitmapData>(kSize, kSize, true, 0x00000000);
    data->fillRect(Rectangle{10, 30, 44, 36}, kOutline);
    // Leaves a 2 pixel outline on all sides: x 10 to 54 outside against 12 to 52 inside, and y 30
    // to 66 against 32 to 64.
    data->fillRect(Rectangle{12, 32, 40, 32}, RPSHandClip::SKIN);
    // A move that is neither paper nor scissors keeps the bare fist. Fingers start at x 52, where
    // the skin of the fist ends, so they cover the outline there and join the palm.
    if (move == RockPaperScissorsMove::PAPER) {
        // Four stretched fingers.
        for (int i = 0; i < 4; ++i) data->fillRect(Rectangle{52, 32.0 + i * 8, 32, 6}, RPSHandClip::SKIN);
    } else if (move == RockPaperScissorsMove::SCISSORS) {
        // Two fingers spread into a V.
        for (int i = 0; i < 16; ++i) {
            data->fillRect(Rectangle{52.0 + i * 2, 34.0 - i, 3, 5}, RPSHandClip::SKIN);
            data->fillRect(Rectangle{52.0 + i * 2, 42.0 + i, 3, 5}, RPSHandClip::SKIN);
        }
    }
    return data;
}

// Five marks of the result colour, growing frame by frame.
BitmapDataPtr resultPicture(uint32_t color, int frame) {
    auto data = std::make_shared<BitmapData>(RPSResultClip::WIDTH, RPSResultClip::HEIGHT, true, 0x00000000);
    // Frames count from 1, so the marks grow from 10 pixels to 38 at frame 8. Those centred at y
    // 50 then reach down to 69 and those at y 30 up to 11, inside the 80 pixel height; more frames
    // or faster growth need this checked again.
    const double size = 6.0 + frame * 4;
    for (int i = 0; i < 5; ++i) {
        const double cx = 30 + i * 60, cy = i % 2 ? 30 : 50;
        data->fillRect(Rectangle{cx - size / 2, cy - size / 2, size, size}, color);
    }
    return data;
}

}  // namespace

RPSHandClip::RPSHandClip(uint32_t move) : move_(move) {
    setTotalFrames(FRAMES);
}

void RPSHandClip::build() {
    const auto fist = handPicture(RockPaperScissorsMove::ROCK);
    const auto pose = handPicture(move_);
    // Up and down three times, then the move.
    static constexpr std::array<double, SHAKE_FRAMES> lift = {0, -10, -20, -10, 0, -10, -20, -10};
    for (int frame = 1; frame <= FRAMES; ++frame) {
        auto picture = std::make_shared<Bitmap>(frame <= SHAKE_FRAMES ? fist : pose);
        picture->setName(Text(frame <= SHAKE_FRAMES ? "fist" : "move"));
        // The frame test also guards the array: lift has SHAKE_FRAMES entries, so frame 3 reads
        // lift[2], which is -20, while frame 9 would read past its end.
        picture->setY(frame <= SHAKE_FRAMES ? lift[static_cast<std::size_t>(frame - 1)] : 0);
        setFrameContent(frame, {std::static_pointer_cast<DisplayObject>(picture)});
    }
}

RPSRockAnimation::RPSRockAnimation() : RPSHandClip(RockPaperScissorsMove::ROCK) {}
RPSPaperAnimation::RPSPaperAnimation() : RPSHandClip(RockPaperScissorsMove::PAPER) {}
RPSScissorsAnimation::RPSScissorsAnimation() : RPSHandClip(RockPaperScissorsMove::SCISSORS) {}

RPSResultClip::RPSResultClip(uint32_t color) : color_(color) {
    setTotalFrames(FRAMES);
}

void RPSResultClip::build() {
    for (int frame = 1; frame <= FRAMES; ++frame)
        setFrameContent(
            frame, {std::static_pointer_cast<DisplayObject>(std::make_shared<Bitmap>(resultPicture(color_, frame)))});
}

RPSStars::RPSStars() : RPSResultClip(COLOR) {}
RPSClouds::RPSClouds() : RPSResultClip(COLOR) {}

std::shared_ptr<RPSHandClip> handClip(uint32_t move) {
    std::shared_ptr<RPSHandClip> clip;
    if (move == RockPaperScissorsMove::PAPER)
        clip = std::make_shared<RPSPaperAnimation>();
    else if (move == RockPaperScissorsMove::SCISSORS)
        clip = std::make_shared<RPSScissorsAnimation>();
    else
        clip = std::make_shared<RPSRockAnimation>();
    clip->build();
    return clip;
}

std::shared_ptr<RPSResultClip> starsClip() {
    auto clip = std::make_shared<RPSStars>();
    clip->build();
    return clip;
}

std::shared_ptr<RPSResultClip> cloudsClip() {
    auto clip = std::make_shared<RPSClouds>();
    clip->build();
    return clip;
}

std::shared_ptr<Bitmap> movePicture(uint32_t move) {
    return std::make_shared<Bitmap>(handPicture(move));
}

}  // namespace kalvo::rockPaperScissors
