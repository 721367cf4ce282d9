/*
 * Draws the game window and keeps it in step with the proxy. createChildren builds the parts from
 * back to front; a property change of the proxy sets the board's click permission at once and
 * requests a commit, and commitProperties then copies names, scores, status, deck, move and time
 * into the parts. The proxy may be set before or after the children exist, so the methods that
 * need both check for them. Nothing here changes the game.
 */
#include "module/memory/MemoryPanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/games/view/GameWindowParts.h"
#include "module/memory/Memory.texts.h"
#include "platform/display/BitmapData.h"
#include "platform/events/PropertyChangeEvent.h"
#include "uikit/view/controls/CanvasSurroundedByAdverts.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::memory {

namespace {

constexpr double kStatusY = 8;

// A strip 30 high across the top is darker and lies behind the status line, which starts at y 8.
BitmapDataPtr backgroundPicture() {
    auto data = std::make_shared<BitmapData>(500, 355, false, 0xFF1B3A5C);
    data->fillRect(Rectangle{0, 0, 500, 30}, 0xFF10263E);
    return data;
}

// A transparent picture with four gold edges 3 thick, so the name and score inside the frame stay
// visible. The lower edge starts at 34 - 3 = 31, the right one at 174 - 3 = 171.
BitmapDataPtr activeFrame() {
    auto data = std::make_shared<BitmapData>(174, 34, true, 0x00000000);
    const uint32_t gold = 0xFFFFC629;
    data->fillRect(Rectangle{0, 0, 174, 3}, gold);
    data->fillRect(Rectangle{0, 31, 174, 3}, gold);
    data->fillRect(Rectangle{0, 0, 3, 34}, gold);
    data->fillRect(Rectangle{171, 0, 3, 34}, gold);
    return data;
}

// A half transparent black cover. It is added after the labels and so lies above them, darkening
// the side that is not on the move.
std::shared_ptr<platform::Canvas> darkBox(const char* name, double x) {
    auto box = std::make_shared<platform::Canvas>();
    box->setName(Text(name));
    box->setStyleName(Text("blackBackgroundWithAlphaDialog"));
    box->setStyle(Text("backgroundColor"), Value(0.0));
    box->setStyle(Text("backgroundAlpha"), Value(0.5));
    box->move(x, MemoryPanel::BOX_Y);
    box->setWidth(MemoryPanel::BOX_WIDTH);
    box->setHeight(MemoryPanel::BOX_HEIGHT);
    return box;
}

// The pending value counts as the same side, so the highlight stays put while a turn's result is
// shown. A player that is neither side's leaves both sides dark and the frame hidden.
bool ownSide(std::string_view player) {
    return player == CurrentPlayer::SELF || player == CurrentPlayer::PENDING_SELF;
}

bool opponentSide(std::string_view player) {
    return player == CurrentPlayer::OPPONENT || player == CurrentPlayer::PENDING_OPPONENT;
}

}  // namespace

MemoryPanel::MemoryPanel() {
    setUpGameWindow(*this, "memoryWindow", WIDTH, HEIGHT);
}

MemoryPanel::~MemoryPanel() = default;

// Needs container_, so createChildren calls it only after the game container has been added.
std::shared_ptr<platform::Label> MemoryPanel::label(const char* name, const char* style, double x, double width) {
    auto l = std::make_shared<platform::Label>();
    l->setName(Text(name));
    l->setStyleName(Text(style));
    // Light on the dark boxes.
    l->setStyle(Text("color"), Value(static_cast<double>(0xFFFFFF)));
    l->move(x, BOX_Y + 8);
    l->setWidth(width);
    container_->addChild(l);
    return l;
}

void MemoryPanel::createChildren() {
    KalvoWindow::createChildren();
    setTitle(texts::memory::windowTitle);
    container_ = addGameContainer(*this, true);

    background_ = std::make_shared<Bitmap>(backgroundPicture());
    background_->setName(Text("backgroundImage"));
    container_->addChild(background_);
    statusText_ = std::make_shared<platform::Label>();
    statusText_->setName(Text("statusText"));
    statusText_->setStyleName(Text("whiteFont16Bold"));
    statusText_->setStyle(Text("textAlign"), Value(Text("center")));
    statusText_->setStyle(Text("color"), Value(static_cast<double>(0xFFFFFF)));
    statusText_->move(0, kStatusY);
    statusText_->setWidth(WIDTH);
    container_->addChild(statusText_);
    ownName_ = label("ownName", "memoryFontName", OWN_BOX_X + 8, 120);
    ownScore_ = label("ownScore", "memoryScoreFont", OWN_BOX_X + 130, 36);
    opponentName_ = label("opponentName", "memoryFontName", OPPONENT_BOX_X + 8, 120);
    opponentScore_ = label("opponentScore", "memoryScoreFont", OPPONENT_BOX_X + 130, 36);
    for (const auto& score : {ownScore_, opponentScore_}) score->setStyle(Text("textAlign"), Value(Text("center")));
    activeBorder_ = std::make_shared<Bitmap>(activeFrame());
    activeBorder_->setName(Text("aciveUserBorder"));
    activeBorder_->setY(BOX_Y);
    // Hidden until commitProperties knows whose move it is and places the frame.
    activeBorder_->setVisible(false);
    container_->addChild(activeBorder_);
    ownDim_ = darkBox("inaciveUserBorder", OWN_BOX_X);
    container_->addChild(ownDim_);
    opponentDim_ = darkBox("inaciveUserBorder2", OPPONENT_BOX_X);
    container_->addChild(opponentDim_);
    tile_ = std::make_shared<MemoryTile>();
    tile_->setName(Text("memoryTile"));
    tile_->move(BOARD_X, BOARD_Y);
    container_->addChild(tile_);
    // The bright track that the dark bar covers from its right end as the turn's time is used.
    auto track = std::make_shared<platform::Canvas>();
    track->setName(Text("timeTrack"));
    track->setStyle(Text("backgroundColor"), Value(static_cast<double>(0x7CC242)));
    track->move(BOARD_X, BAR_Y);
    track->setWidth(MemoryTile::WIDTH);
    track->setHeight(8);
    container_->addChild(track);
    timeBar_ = std::make_shared<platform::Canvas>();
    timeBar_->setName(Text("timeBar"));
    timeBar_->setStyle(Text("backgroundColor"), Value(static_cast<double>(0x0B1724)));
    timeBar_->move(BOARD_X, BAR_Y);
    // Starts at zero width, so the whole track is bright before any time is used.
    timeBar_->setWidth(0);
    timeBar_->setHeight(8);
    container_->addChild(timeBar_);
    // A proxy set before the children existed could not be shown then; this asks for the commit
    // that fills them in.
    if (proxy_) invalidateProperties();
}

void MemoryPanel::setMemoryProxy(std::shared_ptr<MemoryProxy> proxy) {
    // The old subscription goes first, so changes of a former proxy no longer reach this panel. A
    // null proxy leaves it unbound.
    proxyChanges_.reset();
    proxy_ = std::move(proxy);
    if (!proxy_) return;
    proxyChanges_ = proxy_->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                             weakly(this, &MemoryPanel::proxyChanged));
    invalidateProperties();
}

void MemoryPanel::proxyChanged() {
    // The board follows the move at once: a click in the frame before the next commit must not pass
    // for a pick in a move that is no longer the user's.
    followMove();
    invalidateProperties();
}

void MemoryPanel::followMove() {
    if (!proxy_ || !tile_) return;
    const Text& player = proxy_->currentPlayer();
    // Only SELF allows clicks; PENDING_SELF does not, so the board is closed while the own turn's
    // result is shown.
    tile_->setAllowClicks(!player.isNull() && player.view() == CurrentPlayer::SELF);
}

void MemoryPanel::commitProperties() {
    KalvoWindow::commitProperties();
    // A commit may come before the children are built or after dispose has dropped the proxy; both
    // cases end here.
    if (!proxy_ || !container_) return;
    ownName_->setText(proxy_->getOwnName());
    opponentName_->setText(proxy_->opponentName());
    ownScore_->setText(Text(std::to_string(proxy_->ownScore())));
    opponentScore_->setText(Text(std::to_string(proxy_->opponentScore())));
    const Text& key = proxy_->statusTextResource();
    const Value name[] = {Value(proxy_->opponentName())};
    const Text status = key.isNull() || key.empty() ? Text("") : findText(texts::memory::BUNDLE, key, name);
    // Commits also come for scores and time; without this comparison each of them would restart
    // the nudge of an unchanged text.
    if (status != statusText_->text()) {
        statusText_->setText(status);
        // Each new text nudges down and back.
        statusText_->setY(kStatusY);
        // Moves from y 8 to 12 and back. Setting y to its resting value first matters when a text
        // changes during a nudge: the new one would otherwise start lower and come to rest there.
        ap_ =
            platform::Tweens::current().to(statusText_, 0.15, {{Text("y"), kStatusY + 4}}, {.repeat = 1, .yoyo = true});
    }
    // Compares the card pointers in order. A card that changes its state keeps the board as it is,
    // while a new deal brings new card objects and rebuilds it.
    if (proxy_->cardDeck() != shownDeck_) {
        shownDeck_ = proxy_->cardDeck();
        tile_->setMemoryData(shownDeck_);
    }
    const std::string_view player = proxy_->currentPlayer().isNull() ? "" : proxy_->currentPlayer().view();
    followMove();
    activeBorder_->setVisible(ownSide(player) || opponentSide(player));
    activeBorder_->setX(opponentSide(player) ? OPPONENT_BOX_X : OWN_BOX_X);
    // Each cover shows when its side is not on the move, so before the first turn both are
    // visible.
    ownDim_->setVisible(!ownSide(player));
    opponentDim_->setVisible(!opponentSide(player));
    // The dark bar grows from the right end over the track as the turn's time is used.
    const double used = MemoryTile::WIDTH * std::clamp(proxy_->timeLeftFactor(), 0.0, 1.0);
    // Width and x change together to keep the right end fixed: at factor 0.5 the bar is half the
    // track wide and begins at its middle. The clamp keeps it within the track.
    timeBar_->setWidth(used);
    timeBar_->setX(BOARD_X + MemoryTile::WIDTH - used);
}

void MemoryPanel::dispose() {
    // Cutting the subscription first keeps later proxy changes from reaching the panel; the tween
    // is stopped before the container that holds its label is discarded.
    proxyChanges_.reset();
    if (ap_) ap_->kill();
    if (tile_) tile_->dispose();
    proxy_.reset();
    shownDeck_.clear();
    if (container_) container_->discard();
}

}  // namespace kalvo::memory
