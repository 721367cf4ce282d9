/*
 * Draws the stones and hands and animates the board's cells and the drop of a stone. FourWinsGrid
 * makes one FourWinsItem for each FieldStatus of the proxy, and each item repaints itself when its
 * status changes. A drop runs from setStone() through the hand's clip and startFall() to
 * endFall(), which raises FALL_FINISHED; the dropping_ and falling_ flags mark the two stages.
 * Callbacks from clips and tweens hold weak pointers, so the hand, the cells and the drop
 * animation must be owned by shared pointers.
 */
#include "module/fourWins/FourWinsParts.h"

#include <cmath>
#include <utility>

#include "platform/display/BitmapData.h"
#include "platform/events/Event.h"
#include "platform/events/TimerEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/Random.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo::fourWins {

namespace {

constexpr int kCell = FourWinsAssets::CELL;

// A round stone drawn as nested squares, so that its colour fills most of the cell.
BitmapDataPtr stonePicture(uint32_t color) {
    // An upright, a lying and a square rectangle overlap, which cuts the corners in steps. Each is
    // centred in the 36 pixel cell, for example 3 + 30 + 3 and 5 + 26 + 5.
    auto data = std::make_shared<BitmapData>(kCell, kCell, true, 0x00000000);
    data->fillRect(Rectangle{8, 3, 20, 30}, color);
    data->fillRect(Rectangle{3, 8, 30, 20}, color);
    data->fillRect(Rectangle{5, 5, 26, 26}, color);
    return data;
}

BitmapDataPtr handPicture(bool own, int frame) {
    auto data = std::make_shared<BitmapData>(kCell, 40, true, 0x00000000);
    const uint32_t sleeve = own ? FourWinsAssets::OWN_COLOR : FourWinsAssets::OPPONENT_COLOR;
    data->fillRect(Rectangle{12, 0, 12, 18}, sleeve);
    // The fingers open as the clip goes on.
    const double open = frame * 1.5;
    // Half of the growth goes to the left, so the fingers stay centred on x 18. Frame 1 spans 7.25
    // to 28.75 and frame 6 spans 3.5 to 32.5, still inside the cell's width.
    data->fillRect(Rectangle{8 - open / 2, 18, 20 + open, 10}, 0xFFF2C29B);
    return data;
}

}  // namespace

// Makes a new picture on each call. Null stands for a value without a coin, and
// FourWinsItem::showCoin() takes it as an empty cell.
BitmapDataPtr FourWinsAssets::coin(int32_t data) {
    switch (data) {
        case FieldStatus::OWN_STONE:
            return stonePicture(OWN_COLOR);
        case FieldStatus::OPPONENT_STONE:
            return stonePicture(OPPONENT_COLOR);
        case FieldStatus::PHANTOM_STONE:
            return stonePicture(PHANTOM_COLOR);
        default:
            return nullptr;
    }
}

// Sets the frame count only. The frames have no pictures until make() fills them, so clips should
// be created through make().
FourWinsHandClip::FourWinsHandClip(bool own) : own_(own) {
    setTotalFrames(FRAMES);
}

std::shared_ptr<FourWinsHandClip> FourWinsHandClip::make(bool own) {
    auto clip = std::make_shared<FourWinsHandClip>(own);
    for (int frame = 1; frame <= FRAMES; ++frame)
        clip->setFrameContent(frame, {std::make_shared<Bitmap>(handPicture(clip->own_, frame))});
    return clip;
}

// --- the hand

void HandAnimation::setClipInstance(std::shared_ptr<MovieClip> clip) {
    // Setting the clip that is already shown changes nothing and does not rewind it.
    if (!clip || clip == clip_) return;
    if (clip_) {
        // The two hands are swapped back and forth, so the outgoing clip must lose its script, or
        // it could still report an end to this hand. Frame scripts count from 0 while frames count
        // from 1, hence the - 1.
        clip_->addFrameScript(clip_->totalFrames() - 1, nullptr);
        if (clip_->parent()) clip_->parent()->removeChild(clip_);
    }
    clip_ = std::move(clip);
    clip_->gotoAndStop(1);
    // The clip is owned by this object and owns the script, so a strong pointer in the script
    // would form a cycle and keep both alive.
    std::weak_ptr<HandAnimation> weak = std::static_pointer_cast<HandAnimation>(shared_from_this());
    // A fresh event for each dispatch: a bound event would be one object dispatched again.
    clip_->addFrameScript(clip_->totalFrames() - 1, [finished = weakly(weak, [](HandAnimation* self) {
                                                         self->dispatchEvent(std::make_shared<platform::Event>(
                                                             Text(ANIMATION_FINISHED), true, true));
                                                     })](MovieClip& c) mutable {
        // Stops before the event is raised, so that a listener which plays the clip again is not
        // halted afterwards.
        c.stop();
        finished();
    });
    addChild(clip_);
}

// Without a clip nothing plays and no ANIMATION_FINISHED follows; setStone() checks for that case
// itself.
void HandAnimation::play() {
    if (clip_) clip_->gotoAndPlay(1);
}

void HandAnimation::dispose() {
    if (auto clip = std::exchange(clip_, nullptr)) {
        clip->addFrameScript(clip->totalFrames() - 1, nullptr);
        clip->stop();
    }
    removeChildren();
}

// --- a cell

FourWinsItem::FourWinsItem() {
    setWidth(kCell);
    setHeight(kCell);
    setStyle(Text("backgroundColor"), Value(0.0));
    coinImage_ = std::make_shared<Bitmap>();
    // The overlay is solid white and hidden by its alpha alone, which is what the glow changes.
    winningOverlay_ = std::make_shared<Bitmap>(std::make_shared<BitmapData>(kCell, kCell, true, 0xFFFFFFFF));
    winningOverlay_->setAlpha(0);
}

void FourWinsItem::createChildren() {
    platform::Canvas::createChildren();
    addChild(coinImage_);
    // Added after the coin, so that the glow lies over it.
    addChild(winningOverlay_);
}

// The listener reports later changes only, so the present content is drawn once by hand. A null
// status shows an empty cell.
void FourWinsItem::setFieldStatus(std::shared_ptr<FieldStatus> status) {
    statusChanges_.reset();
    fieldStatus_ = std::move(status);
    if (fieldStatus_)
        statusChanges_ =
            fieldStatus_->addEventListener(Text("propertyChange"), [this](platform::Event&) { showCoin(); });
    showCoin();
}

void FourWinsItem::showCoin() {
    const int32_t data = fieldStatus_ ? fieldStatus_->data() : FieldStatus::EMPTY;
    auto picture = FourWinsAssets::coin(data);
    // An empty cell shows nothing and keeps the picture's opacity.
    coinImage_->setBitmapData(picture);
    if (!picture) return;
    // Set for real stones as well, because the same Bitmap may have shown a phantom at 0.6 before.
    coinImage_->setAlpha(data == FieldStatus::PHANTOM_STONE ? FourWinsAssets::PHANTOM_ALPHA : 1);
}

// Runs three tweens of 0.25 seconds, each started by the end of the one before: alpha up to 0.8,
// held, and down to 0, 0.75 seconds in all. Tweens of an earlier glow are killed first, so that
// two chains do not work on the same alpha. glowing_ stays set after the fade, so glowing() tells
// that a glow was started.
void FourWinsItem::animateGlow() {
    glowing_ = true;
    auto& tweens = Tweens::current();
    for (auto& t : glow_)
        if (t) t->kill();
    glow_.clear();
    std::weak_ptr<FourWinsItem> weak = std::static_pointer_cast<FourWinsItem>(shared_from_this());
    // Up, a short hold, and down again; the glow moves on after the first step.
    platform::TweenOptions up;
    up.onComplete = weakly(weak, [weak](FourWinsItem* self) {
        if (!self->fieldStatus_) return;
        self->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(SHOW_NEXT_WINNING_STONES),
                                                               Value(self->fieldStatus_->distance()), true));
        platform::TweenOptions hold;
        hold.onComplete = weakly(weak, [](FourWinsItem* again) {
            again->glow_.push_back(Tweens::current().to(again->winningOverlay_, GLOW_SECONDS, {{Text("alpha"), 0}}));
        });
        // This tween leads to the value the overlay already has and serves as the pause before the
        // fade.
        self->glow_.push_back(Tweens::current().to(self->winningOverlay_, GLOW_SECONDS, {{Text("alpha"), 0.8}}, hold));
    });
    glow_.push_back(tweens.to(winningOverlay_, GLOW_SECONDS, {{Text("alpha"), 0.8}}, up));
}

void FourWinsItem::dispose() {
    for (auto& t : glow_)
        if (t) t->kill();
    glow_.clear();
    statusChanges_.reset();
    fieldStatus_.reset();
    removeChildren();
}

// --- the board

void FourWinsGrid::setFwproxy(std::shared_ptr<FourWinsProxy> proxy) {
    // Null drops the proxy but leaves the present cells in place.
    proxy_ = std::move(proxy);
    if (!proxy_) return;
    for (auto& line : items_)
        for (auto& item : line) removeChild(item);
    items_.clear();
    // The items share the FieldStatus objects with the proxy, so the proxy must be initialized
    // before this, and a new initialize() calls for a new setFwproxy(). A cell in row 2, column 3
    // is placed at x 108, y 72.
    const auto& stones = proxy_->stones();
    for (std::size_t r = 0; r < stones.size(); ++r) {
        items_.emplace_back();
        for (std::size_t c = 0; c < stones[r].size(); ++c) {
            auto item = std::make_shared<FourWinsItem>();
            item->move(static_cast<double>(c) * kCell, static_cast<double>(r) * kCell);
            item->setFieldStatus(stones[r][c]);
            addChild(item);
            items_.back().push_back(item);
        }
    }
}

std::shared_ptr<FourWinsItem> FourWinsGrid::getItemAtRowColunm(int32_t row, int32_t column) const {
    // Outside the board, or before the cells are built, the result is null, so callers must check
    // it.
    if (row < 0 || column < 0 || row >= static_cast<int32_t>(items_.size())) return nullptr;
    const auto& line = items_[static_cast<std::size_t>(row)];
    return column < static_cast<int32_t>(line.size()) ? line[static_cast<std::size_t>(column)] : nullptr;
}

void FourWinsGrid::dispose() {
    for (auto& line : items_)
        for (auto& item : line) item->dispose();
    items_.clear();
    proxy_.reset();
    removeChildren();
}

// --- the hand and the falling stone

DropStoneAnimation::DropStoneAnimation() = default;

void DropStoneAnimation::createChildren() {
    platform::Canvas::createChildren();
    hand_ = std::make_shared<HandAnimation>();
    hand_->move(5, 0);
    addChild(hand_);
    stone_ = std::make_shared<Bitmap>();
    stone_->setName(Text("stone"));
    stone_->setY(STONE_Y);
    stone_->setVisible(false);
    addChild(stone_);
    ownHand_ = FourWinsHandClip::make(true);
    opponentHand_ = FourWinsHandClip::make(false);
    // Whose hand hangs over the board tells whose turn it is.
    ownHand_->setName(Text("OwnHandAni"));
    opponentHand_->setName(Text("OpponentHandAni"));
    // dropping_ is true only between setStone() and startFall(), so the end of a clip outside a
    // drop starts no fall.
    handFinished_ = hand_->addEventListener(Text(HandAnimation::ANIMATION_FINISHED), [this](platform::Event&) {
        if (dropping_) startFall();
    });
}

// While the hand still plays for a drop, the column is only stored; endFall() moves the hand there
// later.
void DropStoneAnimation::setTempSelectedRow(int32_t column) {
    tempSelectedRow_ = column;
    if (!dropping_) setX(ORIGIN_X + kCell * column);
}

void DropStoneAnimation::setStone(const Cell& cell, bool own) {
    if (!stone_) createChildren();
    // An earlier fall and the random movement are stopped first, as both would go on moving the
    // stone or the hand during this drop.
    if (moveAnimation_) moveAnimation_->kill();
    moveAnimation_.reset();
    finishRandomHandMovement();
    stone_->setBitmapData(FourWinsAssets::coin(own ? FieldStatus::OWN_STONE : FieldStatus::OPPONENT_STONE));
    stone_->setVisible(false);
    stone_->setY(STONE_Y);
    setX(ORIGIN_X + kCell * cell.second);
    // Time grows by 170 ms a row, so the speed is nearly even. Row 2 gives 36 * 2 + 10 = 82 pixels
    // in 340 ms, and row 0 gives 10 pixels in 0 ms.
    fallDistance_ = kCell * cell.first + 10;
    fallMs_ = 170.0 * cell.first;
    dropping_ = true;
    falling_ = false;
    // Without a clip no end event would come, so the fall has to start here.
    if (hand_->clipInstance())
        hand_->play();
    else
        startFall();
}

void DropStoneAnimation::startFall() {
    dropping_ = false;
    falling_ = true;
    stone_->setVisible(true);
    // A stone for row 0 needs no tween. FALL_FINISHED is then raised inside this call, and even
    // inside setStone() when there is no clip.
    if (fallMs_ <= 0) {
        endFall();
        return;
    }
    platform::TweenOptions options;
    options.ease = platform::Easing::linear;
    options.onComplete =
        weakly(std::weak_ptr<DropStoneAnimation>(std::static_pointer_cast<DropStoneAnimation>(shared_from_this())),
               &DropStoneAnimation::endFall);
    moveAnimation_ =
        Tweens::current().to(stone_, fallMs_ / 1000.0, {{Text("y"), STONE_Y + fallDistance_}}, std::move(options));
}

void DropStoneAnimation::endFall() {
    falling_ = false;
    moveAnimation_.reset();
    stone_->setVisible(false);
    stone_->setY(STONE_Y);
    setX(ORIGIN_X + kCell * tempSelectedRow_);
    // Raised last, so that a listener can start the next drop without having its state overwritten
    // here.
    dispatchEvent(std::make_shared<platform::Event>(Text(FALL_FINISHED)));
}

// The own hand follows the selected column, while the opponent's wanders by timer until a stone
// drops or the turn changes. Any other value keeps the clip shown and ends the wandering.
void DropStoneAnimation::setCurrentHand(const Text& player) {
    if (!hand_) createChildren();
    if (player.view() == CurrentPlayer::SELF) {
        hand_->setClipInstance(ownHand_);
        finishRandomHandMovement();
    } else if (player.view() == CurrentPlayer::OPPONENT) {
        hand_->setClipInstance(opponentHand_);
        if (!timer_) {
            timer_ = std::make_shared<platform::Timer>(RANDOM_MOVE_MS, 1);
            timerTick_ =
                timer_->addEventListener(Text(platform::TimerEvent::TIMER), [this](platform::Event&) { randomStep(); });
        }
        // The timer fires once for each start, so a repeated opponent turn begins a full interval
        // anew.
        timer_->reset();
        timer_->start();
    } else {
        finishRandomHandMovement();
    }
}

void DropStoneAnimation::randomStep() {
    auto& random = platform::EventLoop::current().random();
    if (random.next() > 0.75) {
        // Rounds to the nearest column from 0 to 6: a draw of 0.4 gives floor(2.9) = 2 and x = 213
        // + 72 = 285. tempSelectedRow_ stays as it is, so the wandering does not alter the
        // selected column.
        const double k = std::floor(6 * random.next() + 0.5);
        setX(ORIGIN_X + kCell * k);
    }
    if (timer_) {
        timer_->reset();
        timer_->start();
    }
}

// Clearing timer_ also makes randomMovement() false and lets the next opponent turn create a new
// timer. The hand stays where it last went.
void DropStoneAnimation::finishRandomHandMovement() {
    timerTick_.reset();
    if (auto timer = std::exchange(timer_, nullptr)) timer->reset();
}

void DropStoneAnimation::dispose() {
    finishRandomHandMovement();
    // Dropped before the hand and the stone go, so that the end of a clip cannot start a fall when
    // stone_ is null.
    handFinished_.reset();
    if (hand_) hand_->dispose();
    if (moveAnimation_) moveAnimation_->kill();
    moveAnimation_.reset();
    stone_.reset();
    removeChildren();
}

}  // namespace kalvo::fourWins
