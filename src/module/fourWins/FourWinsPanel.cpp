/*
 * Builds the game window and carries its input to the model. createChildren() lays out the
 * children and setProxy() ties them to a FourWinsProxy, in either order; the cells and column
 * buttons are made once both have happened. Pointing at a column goes to the proxy, whose change
 * event invalidates the panel, and commitProperties() then copies the names, the column and the
 * turn's colour to the children. A click leaves as a MoveChoosenEvent and puts no stone on the
 * board itself. dispose() cuts the link to the proxy before it takes the children apart.
 */
#include "module/fourWins/FourWinsPanel.h"

#include <string>

#include "framework/games/events/MoveChoosenEvent.h"
#include "framework/games/view/GameWindowParts.h"
#include "module/fourWins/FourWins.texts.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/AdvertisementComponent.h"
#include "uikit/view/controls/CanvasSurroundedByAdverts.h"

namespace kalvo::fourWins {

namespace {

constexpr int kCell = FourWinsAssets::CELL;

// The board's frame: a blue border around the cells, open in the middle so they show through.
BitmapDataPtr playgroundPicture() {
    // The width adds two side bars of 16 pixels to the cells. The height adds 29: 13 above the
    // cells, which is BOARD_Y - BUTTONS_Y, and 16 for the bottom bar. The top has no bar.
    const int w = FourWinsProxy::COLUMNS * kCell + 32, h = FourWinsProxy::ROWS * kCell + 29;
    auto data = std::make_shared<BitmapData>(w, h, true, 0x00000000);
    const uint32_t blue = 0xFF1D4E9E;
    data->fillRect(Rectangle{0, 0, 16, double(h)}, blue);
    data->fillRect(Rectangle{double(w - 16), 0, 16, double(h)}, blue);
    data->fillRect(Rectangle{0, double(h - 16), double(w), 16}, blue);
    return data;
}

// A plate spans x 15 to 185 and so ends before the board's frame, which starts at 197.
std::shared_ptr<platform::Label> plate(const char* name, double top) {
    auto label = std::make_shared<platform::Label>();
    label->setName(Text(name));
    label->setWidth(170);
    label->setStyle(Text("left"), Value(15));
    label->setStyle(Text("top"), Value(top));
    label->setStyle(Text("fontWeight"), Value(Text("bold")));
    return label;
}

}  // namespace

FourWinsPanel::FourWinsPanel() {
    setUpGameWindow(*this, "fourWinsWindow", WIDTH, HEIGHT);
}

FourWinsPanel::~FourWinsPanel() = default;

void FourWinsPanel::createChildren() {
    KalvoWindow::createChildren();
    setTitle(texts::fourWins::windowTitle);
    container_ = addGameContainer(*this, false);
    // The advert stands in its own box beside the board, not in a banner below it.
    container_->setHideBanners(true);

    // The countdown bar in its white frame.
    barFrame_ = std::make_shared<platform::Canvas>();
    barFrame_->setName(Text("loadingBarFrame"));
    barFrame_->move(15, 307);
    barFrame_->setWidth(468);
    barFrame_->setHeight(10);
    barFrame_->setStyle(Text("backgroundColor"), Value(static_cast<double>(0xFFFFFF)));
    container_->addChild(barFrame_);
    loadingBar_ = std::make_shared<platform::Canvas>();
    loadingBar_->setName(Text("loadingBar"));
    // The white frame shows 2 pixels on every side: 2 + 464 + 2 = 468 wide and 2 + 6 + 2 = 10
    // high.
    loadingBar_->move(2, 2);
    loadingBar_->setWidth(BAR_WIDTH);
    loadingBar_->setHeight(6);
    loadingBar_->setStyle(Text("backgroundColor"), Value(static_cast<double>(barColor_)));
    barFrame_->addChild(loadingBar_);

    grid_ = std::make_shared<FourWinsGrid>();
    grid_->setName(Text("fourWinGrid"));
    grid_->move(BOARD_X, BOARD_Y);
    grid_->setWidth(FourWinsProxy::COLUMNS * kCell);
    grid_->setHeight(FourWinsProxy::ROWS * kCell);
    container_->addChild(grid_);
    drop_ = std::make_shared<DropStoneAnimation>();
    drop_->setName(Text("dropStoneAnimation"));
    // The place for column 3, x = 213 + 36 * 3 = 321, which matches the column DropStoneAnimation
    // starts with.
    drop_->move(DropStoneAnimation::ORIGIN_X + kCell * 3, 10);
    drop_->setWidth(kCell + 10);
    drop_->setHeight(FourWinsProxy::ROWS * kCell + 90);
    container_->addChild(drop_);
    playground_ = std::make_shared<Bitmap>(playgroundPicture());
    playground_->setName(Text("playground"));
    // BOARD_X less the side bar of 16 pixels, so that the frame's opening lies over the grid.
    playground_->setX(197);
    playground_->setY(BUTTONS_Y);
    container_->addChild(playground_);
    clickRow_ = std::make_shared<platform::Canvas>();
    clickRow_->setName(Text("clickGrid"));
    clickRow_->move(BOARD_X, BUTTONS_Y);
    clickRow_->setWidth(FourWinsProxy::COLUMNS * kCell);
    clickRow_->setHeight(FourWinsProxy::ROWS * kCell + (BOARD_Y - BUTTONS_Y));
    container_->addChild(clickRow_);

    ownName_ = plate("ownName", 49);
    container_->addChild(ownName_);
    opponentName_ = plate("opponentName", 83);
    container_->addChild(opponentName_);
    advert_ = std::make_shared<AdvertisementComponent>();
    advert_->setName(Text("advert"));
    advert_->move(37, 145);
    advert_->setWidth(125);
    advert_->setHeight(125);
    advert_->setRefreshInterval(0);
    advert_->setToolboxUrl(texts::fourWins::adUrl());
    container_->addChild(advert_);
    // A proxy set before the children existed was only stored and listened to; this second call
    // fills the grid and adds the buttons.
    if (proxy_) setProxy(proxy_);
}

// The old subscription ends first, so that a replaced proxy no longer invalidates this panel. With
// null the call stops there: the grid and the buttons stay, and the button handlers return early
// because proxy_ is null.
void FourWinsPanel::setProxy(std::shared_ptr<FourWinsProxy> proxy) {
    proxyChanges_.reset();
    proxy_ = std::move(proxy);
    if (!proxy_) return;
    proxyChanges_ = proxy_->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                             weakly(this, &FourWinsPanel::invalidateProperties));
    if (!clickRow_) return;  // built once the window's children are made
    grid_->setFwproxy(proxy_);
    buildColumnButtons();
    invalidateProperties();
}

// Starts by removing the present buttons, as setProxy() may run more than once. Each button begins
// 13 pixels above the cells, so pointing just over the board selects a column too.
void FourWinsPanel::buildColumnButtons() {
    removeColumnButtons();
    for (int32_t column = 0; column < proxy_->columnCount(); ++column) {
        auto button = std::make_shared<platform::Canvas>();
        button->setName(Text(std::to_string(column)));
        button->move(static_cast<double>(column) * kCell, 0);
        button->setWidth(kCell);
        button->setHeight(FourWinsProxy::ROWS * kCell + (BOARD_Y - BUTTONS_Y));
        button->setStyle(Text("backgroundColor"), Value(static_cast<double>(0xFF0000)));
        button->setStyle(Text("backgroundAlpha"), Value(0.0));
        button->setUseHandCursor(true);
        button->setButtonMode(true);
        // The handlers hold a plain this, so their subscriptions are kept in buttonListeners_ and
        // must not outlive the panel. The column is captured by value because the loop variable
        // moves on.
        buttonListeners_.push_back(button->addEventListener(
            Text(platform::MouseEvent::ROLL_OVER), [this, column](platform::Event&) { setPhantomStone(column); }));
        buttonListeners_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK),
                                                            [this, column](platform::Event&) { handleClick(column); }));
        clickRow_->addChild(button);
        buttons_.push_back(button);
    }
}

void FourWinsPanel::removeColumnButtons() {
    buttonListeners_.clear();
    // Taking a button from its parent leaves buttons_ itself unchanged, so the loop stays valid;
    // the vector is emptied afterwards.
    for (const auto& button : buttons_)
        if (button->parent()) button->parent()->removeChild(button);
    buttons_.clear();
}

void FourWinsPanel::setPhantomStone(int32_t column) {
    if (!proxy_) return;
    proxy_->setTempSelectedRow(column);
    // Read back instead of using the argument, since the proxy keeps its old column when the new
    // one is full or outside the board. The flag flips only at the outer columns: on at the last,
    // off at column 0, and in between it keeps its value.
    const int32_t selected = proxy_->tempSelectedRow();
    if (selected == FourWinsProxy::COLUMNS - 1 && !hasLeftHandActive_)
        hasLeftHandActive_ = true;
    else if (selected == 0 && hasLeftHandActive_)
        hasLeftHandActive_ = false;
}

// The clicked column is not read; the target comes from the phantom placed by pointing. The
// phantom is removed before the event goes out, so listeners find that cell empty again.
void FourWinsPanel::handleClick(int32_t) {
    // Only the own turn takes a click; it drops into the phantom's column.
    if (!proxy_ || proxy_->currentPlayer().view() != CurrentPlayer::SELF || !proxy_->currentDropTarget()) return;
    const Cell target = *proxy_->currentDropTarget();
    proxy_->resetPhantomStone();
    // The move travels as an array of row and then column: a target in row 2, column 3 gives [2,
    // 3].
    auto cell = std::make_shared<Array>();
    cell->push(Value(target.first));
    cell->push(Value(target.second));
    dispatchEvent(std::make_shared<MoveChoosenEvent>(Text(MoveChoosenEvent::MOVE_CHOOSEN), Value(cell)));
}

uint32_t FourWinsPanel::getLoadingBarColor(const Text& player) const {
    // A null player is compared as an empty string, so view() is not called on it.
    const std::string_view p = player.isNull() ? std::string_view() : player.view();
    if (p == CurrentPlayer::SELF) return SELF_COLOR;
    if (p == CurrentPlayer::OPPONENT) return OPPONENT_COLOR;
    if (p == CurrentPlayer::PENDING) return barColor_;
    return NONE_COLOR;
}

void FourWinsPanel::commitProperties() {
    KalvoWindow::commitProperties();
    // Without a proxy there is nothing to show, and without the container the labels and the bar
    // do not exist yet.
    if (!proxy_ || !container_) return;
    ownName_->setText(proxy_->getOwnName());
    opponentName_->setText(proxy_->opponentName());
    // A negative value means that no column is selected; the hand then keeps the column it has.
    if (proxy_->tempSelectedRow() >= 0) drop_->setTempSelectedRow(proxy_->tempSelectedRow());
    barColor_ = getLoadingBarColor(proxy_->currentPlayer());
    loadingBar_->setStyle(Text("backgroundColor"), Value(static_cast<double>(barColor_)));
}

// The subscription goes first, so that changes during the teardown cannot invalidate the panel.
// Once proxy_ is null, a late commitProperties() or handler call returns without touching the
// children.
void FourWinsPanel::dispose() {
    proxyChanges_.reset();
    removeColumnButtons();
    if (grid_) grid_->dispose();
    if (drop_) drop_->dispose();
    proxy_.reset();
    if (container_) container_->discard();
    removeChildren();
}

}  // namespace kalvo::fourWins
