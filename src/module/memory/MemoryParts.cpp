/*
 * Draws the memory game's pictures from filled rectangles and builds the parts that show them: the
 * cards, the board that lays them out and the result dialog. A new deck or result is only stored
 * and flagged at first; commitProperties then builds the cards or starts the drop. A click leaves
 * a card as a bubbling event that carries its CardInfo, and the answer comes back as a state
 * change on that same CardInfo. The card plays that state as a turn, a delayed turn back or its
 * removal, and then reports the end with another bubbling event.
 */
#include "module/memory/MemoryParts.h"

#include <array>
#include <utility>

#include "module/memory/Memory.texts.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/ui/tweens/Easing.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/view/controls/Button.h"

namespace kalvo::memory {

namespace {

constexpr int kW = AssetsClass::CARD_WIDTH;
constexpr int kH = AssetsClass::CARD_HEIGHT;

constexpr std::array<uint32_t, 11> kFaceColors = {0xFFD62828, 0xFFF77F00, 0xFFFCBF49, 0xFF2A9D8F,
                                                  0xFF264653, 0xFF8E44AD, 0xFF43AA8B, 0xFFE76F51,
                                                  0xFF1D3557, 0xFF6A994E, 0xFFB5179E};

// A white card with a coloured frame and n coloured dots, so that every picture differs in
// colour and count.
BitmapDataPtr facePicture(int32_t n) {
    auto data = std::make_shared<BitmapData>(kW, kH, true, 0xFFFFFFFF);
    const uint32_t color = AssetsClass::faceColor(n);
    data->fillRect(Rectangle{0, 0, double(kW), 4}, color);
    data->fillRect(Rectangle{0, double(kH - 4), double(kW), 4}, color);
    data->fillRect(Rectangle{0, 0, 4, double(kH)}, color);
    data->fillRect(Rectangle{double(kW - 4), 0, 4, double(kH)}, color);
    data->fillRect(Rectangle{13, 21, 24, 28}, color);
    // Six dots fit in a row, and the rest go 50 pixels lower: for n = 8, dots 0 to 5 stand at y 8
    // and dots 6 and 7 at y 58, clear of the block in the middle.
    for (int i = 0; i < n; ++i)
        data->fillRect(Rectangle{double(7 + (i % 6) * 6), double(8 + (i / 6) * 50), 4, 4}, color);
    return data;
}

BitmapDataPtr framed(int w, int h, uint32_t fill, uint32_t frame, int border) {
    auto data = std::make_shared<BitmapData>(w, h, true, fill);
    data->fillRect(Rectangle{0, 0, double(w), double(border)}, frame);
    data->fillRect(Rectangle{0, double(h - border), double(w), double(border)}, frame);
    data->fillRect(Rectangle{0, 0, double(border), double(h)}, frame);
    data->fillRect(Rectangle{double(w - border), 0, double(border), double(h)}, frame);
    return data;
}

}  // namespace

// --- the pictures

uint32_t AssetsClass::faceColor(int32_t n) {
    // Adding 11 before the remainder lets 0 wrap to the last colour, as 12 wraps to the first; n
    // must be at least -10 for the index to stay non-negative.
    return kFaceColors[static_cast<std::size_t>((n - 1 + 11) % 11)];
}

// Compares the digits as text instead of parsing them, so "card_01" or "card_1x" gives null just
// like a number out of range. A hit draws a new bitmap on each call.
BitmapDataPtr AssetsClass::picture(const std::string& entry) {
    constexpr std::string_view prefix = "card_";
    if (entry.rfind(prefix, 0) != 0) return nullptr;
    const std::string number = entry.substr(prefix.size());
    for (int32_t n = 1; n <= CardInfo::PAIRS; ++n)
        if (number == std::to_string(n)) return facePicture(n);
    return nullptr;
}

BitmapDataPtr AssetsClass::memoryCardBackground() {
    auto data = framed(kW, kH, BACK_COLOR, 0xFFFFFFFF, 3);
    data->fillRect(Rectangle{15, 25, 20, 20}, 0xFF8FB3E8);
    return data;
}

BitmapDataPtr AssetsClass::memoryCardRollover() {
    // The fill is fully transparent, so the card stays visible inside the yellow frame.
    return framed(kW, kH, 0x00000000, 0xFFFFE14D, 3);
}

BitmapDataPtr AssetsClass::memoryWonScreen() {
    auto data = framed(255, 244, 0xFFF3C623, 0xFFFFFFFF, 6);
    data->fillRect(Rectangle{95, 40, 65, 80}, 0xFFD4A017);
    return data;
}

BitmapDataPtr AssetsClass::memoryLostScreen() {
    auto data = framed(255, 244, 0xFF6C757D, 0xFFFFFFFF, 6);
    data->fillRect(Rectangle{95, 40, 65, 80}, 0xFF495057);
    return data;
}

// --- a card

MemoryCard::MemoryCard() {
    setWidth(kW);
    setHeight(kH);
    setButtonMode(true);
    setUseHandCursor(true);
    holder_ = std::make_shared<platform::Sprite>();
    holder_->setName(Text("holder"));
    // The holder stands on the card's vertical centre line, so a turn squeezes the card about it.
    holder_->setX(kW / 2.0);
    back_ = std::make_shared<Bitmap>(AssetsClass::memoryCardBackground());
    back_->setName(Text("MemoryCardBackground"));
    // Half a card to the left of the holder's origin: the holder at 25 and the picture at -25 put
    // its left edge on the card's own left edge.
    back_->setX(-kW / 2.0);
    face_ = std::make_shared<Bitmap>();
    face_->setName(Text("face"));
    face_->setX(-kW / 2.0);
    face_->setVisible(false);
    rollover_ = std::make_shared<Bitmap>(AssetsClass::memoryCardRollover());
    rollover_->setName(Text("MemoryCardRollover"));
    rollover_->setVisible(false);
}

MemoryCard::~MemoryCard() = default;

void MemoryCard::createChildren() {
    platform::UIComponent::createChildren();
    holder_->addChild(back_);
    holder_->addChild(face_);
    addChild(holder_);
    // Added to the card itself and after the holder, so the frame lies on top and does not turn
    // with the pictures.
    addChild(rollover_);
    pointer_.push_back(
        addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) { handleClick(); }));
    pointer_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                                        [this](platform::Event&) { rollover_->setVisible(true); }));
    pointer_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                                        [this](platform::Event&) { rollover_->setVisible(false); }));
}

void MemoryCard::setCardInfo(std::shared_ptr<CardInfo> info) {
    // The old listener goes first, so a card never follows two CardInfos. A null info leaves the
    // card without a listener, and clicks then do nothing.
    stateListener_.reset();
    cardInfo_ = std::move(info);
    if (!cardInfo_) return;
    face_->setBitmapData(cardInfo_->getCardImageClass());
    stateListener_ =
        cardInfo_->addEventListener(Text(CardInfo::STATE_CHANGED), [this](platform::Event&) { onStateChanged(); });
}

void MemoryCard::handleClick() {
    if (!takesClicks() || !cardInfo_) return;
    // Cleared before the dispatch, because listeners run inside it and may already change the
    // card's state; a second click meanwhile is ignored.
    takesClicks_ = false;
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(CARD_CLICKED),
                                                     Value(std::static_pointer_cast<Object>(cardInfo_)), true));
    // A click the rules did not take as a pick leaves the card face down: it takes the next one.
    if (cardInfo_ && cardInfo_->faceDown()) takesClicks_ = true;
}

void MemoryCard::onStateChanged() {
    const std::string_view state = cardInfo_->cardState().isNull() ? "" : cardInfo_->cardState().view();
    if (state == CardInfo::CARD_STATE_CHOOSEN) {
        // Also needed when the state changes without a click on this card, which would otherwise
        // still take clicks while face up.
        takesClicks_ = false;
        startTurning();
    } else if (state == CardInfo::CARD_STATE_COVERED) {
        // The card stays face up for the delay so that the players can see it. Clicks stay off
        // until turnStep has finished the turn back.
        coverDelay_ =
            platform::EventLoop::current().setTimeout(COVER_DELAY_MS, weakly(this, &MemoryCard::startTurning));
    } else if (state == CardInfo::CARD_STATE_SOLVED) {
        // A solved card drops a running turn and a waiting one, so no showing or covering event
        // can follow the removal event sent here.
        frames_.reset();
        coverDelay_.reset();
        setVisible(false);
        dispatchEvent(std::make_shared<platform::Event>(Text(REMOVING_FINISHED), true));
    }
}

void MemoryCard::startTurning() {
    coverDelay_.reset();
    angle_ = 0;
    holder_->setPerspectiveProjection(platform::DisplayObject::PerspectiveProjection{{kW / 2.0, kH / 2.0}});
    frames_ = platform::EventLoop::current().onFrame(weakly(this, &MemoryCard::turnStep));
}

// Counts 10, 20 up to 90, where the card is edge-on. The tenth frame reaches 100, which becomes
// -80 as the pictures swap, and the eighteenth ends at 0. Going on from -80 instead of 100 keeps
// the new picture from appearing mirrored.
void MemoryCard::turnStep() {
    angle_ += STEP_DEGREES;
    if (angle_ > 90) {
        angle_ -= 180;
        back_->setVisible(!back_->visible());
        // Reads the visibility just set on the back, so exactly one of the two pictures shows.
        face_->setVisible(!back_->visible());
    }
    holder_->setRotationY(angle_);
    // The exact comparison holds because the angles are whole multiples of 10; a step that does
    // not divide 180 could pass over 0 and keep the card turning.
    if (angle_ != 0) return;
    // Ended before the events go out, so a listener sees turning() as false and may start another
    // turn.
    frames_.reset();
    holder_->resetTo2D();
    const std::string_view state = cardInfo_ && !cardInfo_->cardState().isNull() ? cardInfo_->cardState().view() : "";
    if (state == CardInfo::CARD_STATE_COVERED) {
        takesClicks_ = true;
        dispatchEvent(std::make_shared<platform::Event>(Text(COVERING_FINISHED), true));
    } else if (state == CardInfo::CARD_STATE_CHOOSEN) {
        dispatchEvent(std::make_shared<platform::Event>(Text(SHOWING_FINISHED), true));
    }
}

void MemoryCard::dispose() {
    frames_.reset();
    coverDelay_.reset();
    stateListener_.reset();
    pointer_.clear();
    cardInfo_.reset();
}

// --- the board

MemoryTile::MemoryTile() {
    // Eight cards and seven gaps take 449 of the 451 pixels in width, three rows and two gaps 224
    // of the 226 in height, so scroll bars are not needed.
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
}

std::pair<int, int> MemoryTile::cellOf(std::size_t position) {
    // Two empty cells before the twentieth card centre the last row's six cards in two threes.
    const std::size_t cell = position >= 19 ? position + 2 : position;
    // Position 18 gives row 2, column 2; position 19 becomes cell 21, which is row 2, column 5.
    return {static_cast<int>(cell / COLUMNS), static_cast<int>(cell % COLUMNS)};
}

void MemoryTile::setMemoryData(CardList cards) {
    memoryData_ = std::move(cards);
    // The old cards stay on the board until commitProperties runs. Setting the same list again
    // also rebuilds them.
    dataChanged_ = true;
    invalidateProperties();
}

void MemoryTile::setAllowClicks(bool v) {
    allowClicks_ = v;
    for (const auto& card : cards_) card->setBoardAllowsClicks(v);
}

void MemoryTile::commitProperties() {
    platform::Canvas::commitProperties();
    // Other invalidations must not rebuild the board, since new cards start face down whatever
    // their state.
    if (!dataChanged_) return;
    dataChanged_ = false;
    dispose();
    for (std::size_t i = 0; i < memoryData_.size(); ++i) {
        auto card = std::make_shared<MemoryCard>();
        card->setName(Text("card" + std::to_string(memoryData_[i]->cardId())));
        card->setCardInfo(memoryData_[i]);
        // New cards start with clicks blocked, so a board rebuilt during the own move has to pass
        // its setting on.
        card->setBoardAllowsClicks(allowClicks_);
        const auto [row, column] = cellOf(i);
        card->move(column * (kW + GAP), row * (kH + GAP));
        addChild(card);
        cards_.push_back(card);
    }
}

// Keeps memoryData_, which lets commitProperties use this to clear the board just before it fills
// it again from that list.
void MemoryTile::dispose() {
    for (const auto& card : cards_) {
        card->dispose();
        if (card->parent()) card->parent()->removeChild(card);
    }
    cards_.clear();
}

// --- the result

WonLostOverlay::WonLostOverlay() {
    setName(Text("wonLostOverlay"));
    setPercentWidth(100);
    setPercentHeight(100);
    setStyleName(Text("blackBackgroundWithAlphaDialog"));
    setStyle(Text("backgroundColor"), Value(0.0));
    setStyle(Text("backgroundAlpha"), Value(0.6));
}

void WonLostOverlay::createChildren() {
    platform::Canvas::createChildren();
    box_ = std::make_shared<platform::Canvas>();
    box_->setName(Text("pictureBox"));
    box_->setWidth(255);
    box_->setHeight(290);
    picture_ = std::make_shared<Bitmap>();
    picture_->setName(Text("resultPicture"));
    box_->addChild(picture_);
    text_ = std::make_shared<platform::Label>();
    text_->setName(Text("resultText"));
    text_->setStyleName(Text("memoryFontName"));
    text_->setStyle(Text("textAlign"), Value(Text("center")));
    text_->setWidth(220);
    text_->move(17.5, 190);
    box_->addChild(text_);
    auto ok = std::make_shared<uikit::ResourceBoundedButton>(Text("toolbar"), Text("generalOkayButtonLabel"));
    ok->setName(Text("okButton"));
    ok->move(97.5, 254);
    ok->setWidth(60);
    okClick_ = ok->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) {
        dispatchEvent(std::make_shared<platform::Event>(Text(OK_CLICKED)));
    });
    ok_ = ok;
    box_->addChild(ok_);
    // A result set before the children existed was left pending by commitProperties, so another
    // pass is requested now that the box is there.
    if (hasWonGame_ || resultChanged_) invalidateProperties();
}

void WonLostOverlay::setHasWonGame(bool v) {
    hasWonGame_ = v;
    // Flagged even when the value is unchanged: false is also the default, and without the flag a
    // lost game would show no box.
    resultChanged_ = true;
    invalidateProperties();
}

void WonLostOverlay::commitProperties() {
    platform::Canvas::commitProperties();
    // Without the box the flag stays set, so the result is not lost.
    if (!resultChanged_ || !box_) return;
    resultChanged_ = false;
    picture_->setBitmapData(hasWonGame_ ? AssetsClass::memoryWonScreen() : AssetsClass::memoryLostScreen());
    text_->setText(hasWonGame_ ? texts::memory::gameEndWin() : texts::memory::gameEndLose());
    // The box drops from 300 above the top to 50 below it and bounces there.
    const double areaWidth = width() > 0 ? width() : 500;
    // Centres the box: a width of 500 gives x = 122.5. At 290 high, it starts wholly above the top
    // edge.
    box_->move((areaWidth - 255) / 2, START_Y);
    if (!box_->parent()) addChild(box_);
    drop_ =
        platform::Tweens::current().to(box_, DROP_SECONDS, {{Text("y"), END_Y}}, {.ease = platform::Easing::bounceOut});
}

void WonLostOverlay::dispose() {
    okClick_.reset();
    // The tween would otherwise go on moving a box that is no longer shown.
    if (drop_) drop_->kill();
    removeChildren();
}

}  // namespace kalvo::memory
