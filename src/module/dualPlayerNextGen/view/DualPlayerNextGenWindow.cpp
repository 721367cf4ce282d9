/*
 * Builds the window around a loaded game and keeps it in step with the session. createChildren
 * adds the loading text, the advert container with the game area, the cover and the hidden test
 * controls, in that order. addGame then replaces the loading text with the game and resizes the
 * window to fit. Presses of the close button, the error panel's button and the test controls leave
 * the window as events; it ends no session itself.
 */
#include "module/dualPlayerNextGen/view/DualPlayerNextGenWindow.h"

#include <cmath>

#include "domain/profile/BaseProfile.gen.h"
#include "framework/games/view/GameWindowParts.h"
#include "module/dualPlayerNextGen/events/DualPlayerDummyControlEvent.h"
#include "module/dualPlayerNextGen/view/DummyControls.h"
#include "platform/display/DisplayObject.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/containers/Panel.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "uikit/model/DialogTextProvider.h"
#include "uikit/view/controls/CanvasSurroundedByAdverts.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::dualPlayerNextGen {

namespace {

// A game's size: a layout component's explicit or measured one, else its plain one.
std::pair<double, double> sizeOf(const platform::DisplayObject& game) {
    if (auto* component = dynamic_cast<const platform::UIComponent*>(&game))
        return {component->getExplicitOrMeasuredWidth(), component->getExplicitOrMeasuredHeight()};
    return {game.width(), game.height()};
}

// Maps NaN, infinite, zero and negative sizes to 0, so a game without a usable size leaves a
// window of just the chrome, 4 by 30.
double finite(double v) {
    return std::isfinite(v) && v > 0 ? v : 0;
}

}  // namespace

DualPlayerNextGenWindow::DualPlayerNextGenWindow() {
    setUpGameWindow(*this, "dualPlayerNextGenWindow", WIDTH, HEIGHT);
    setIsModalOnPopupFocus(true);
    setLayout(platform::PanelLayout::Absolute);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
}

DualPlayerNextGenWindow::~DualPlayerNextGenWindow() = default;

void DualPlayerNextGenWindow::createChildren() {
    KalvoWindow::createChildren();
    updateTitle();
    closeButton_ =
        addEventListener(Text(platform::TitleWindow::CLOSE), weakly(this, &DualPlayerNextGenWindow::raiseClose));
    loadText_ = std::make_shared<platform::Label>();
    loadText_->setName(Text("loadText"));
    loadText_->setText(Text(LOAD_TEXT));
    loadText_->move(10, 10);
    addChild(loadText_);
    adverts_ = addGameContainer(*this, true);
    adverts_->setName(Text("adverts"));
    gameImage_ = std::make_shared<platform::Canvas>();
    gameImage_->setName(Text("gameImage"));
    adverts_->addChild(gameImage_);
    cover_ = std::make_shared<platform::Canvas>();
    cover_->setName(Text("cover"));
    cover_->setPercentWidth(100);
    cover_->setPercentHeight(100);
    cover_->setStyle(Text("backgroundColor"), Value(static_cast<double>(COVER_COLOR)));
    cover_->setStyle(Text("backgroundAlpha"), Value(COVER_ALPHA));
    // setActive may have run before the cover existed, so the stored flag decides its first state.
    cover_->setVisible(isBlocked_);
    addChild(cover_);
    dummyControls_ = std::make_shared<DummyControls>();
    dummyControls_->setName(Text("dummyControls"));
    dummyControls_->setStyle(Text("bottom"), Value(DUMMY_CONTROLS_BOTTOM));
    dummyControls_->setVisible(false);
    dummyControls_->setIncludeInLayout(false);
    // The handlers hold the window weakly, because the strip is its own child and must not keep it
    // alive.
    for (const char* type : DummyControls::types())
        dummyEvents_.push_back(dummyControls_->addEventListener(
            Text(type), platform::weakly(platform::weakOf(this), [](DualPlayerNextGenWindow* self, platform::Event& e) {
                // The window raises each test control again, for its mediator.
                self->dispatchEvent(std::make_shared<DualPlayerDummyControlEvent>(e.type()));
            })));
    addChild(dummyControls_);
}

// Runs again after each name change. Until a name is known its place shows "...", so a fresh
// window reads "... - ...".
void DualPlayerNextGenWindow::updateTitle() {
    setTitle(Text(gameName_.str() + " - " + enemyName_.str()));
}

void DualPlayerNextGenWindow::setEnemyName(const Text& name) {
    enemyName_ = name.isNull() ? Text("...") : name;
    updateTitle();
}

void DualPlayerNextGenWindow::setGameName(const Text& name) {
    gameName_ = name.isNull() ? Text("...") : name;
    updateTitle();
}

void DualPlayerNextGenWindow::raiseClose() {
    dispatchEvent(std::make_shared<platform::Event>(Text(CLOSE_EVENT)));
}

void DualPlayerNextGenWindow::addGame(const std::shared_ptr<platform::DisplayObject>& game) {
    if (!game) return;
    // A game can arrive before the children exist; they are built here because the lines below use
    // gameImage_ and loadText_ unchecked.
    if (!gameImage_) createChildren();
    // The area holds one game at a time, so an earlier picture leaves before the new one enters.
    gameImage_->removeAllChildren();
    gameImage_->addChild(game);
    const auto [w, h] = sizeOf(*game);
    gameImage_->setWidth(finite(w));
    gameImage_->setHeight(finite(h));
    // A game of 640 by 480 gives a window of 644 by 510.
    setWidth(CHROME_WIDTH + finite(w));
    setHeight(CHROME_HEIGHT + finite(h));
    loadText_->setVisible(false);
    loadText_->setIncludeInLayout(false);
}

// Only the picture goes: the window keeps the game's size and the loading text stays hidden.
void DualPlayerNextGenWindow::removeGame() {
    if (gameImage_) gameImage_->removeAllChildren();
}

void DualPlayerNextGenWindow::setActive(bool active) {
    isBlocked_ = !active;
    if (cover_) cover_->setVisible(isBlocked_);
}

// Replaces a panel that is still open, so at most one is tracked. With closeOnButton false this
// window puts no listener on the button.
void DualPlayerNextGenWindow::addErrorPanel(const Text& bundle, const Text& key, bool closeOnButton) {
    removeErrorPanel();
    auto dialog = std::make_shared<StandardDialog>();
    dialog->setName(Text("statusPanel"));
    dialog->setCopyText(std::make_shared<DialogTextProvider>(bundle, key));
    dialog->setButtonLabelProvider(
        std::make_shared<DialogTextProvider>(Text("world"), Text("game_okayAfterGameButton")));
    if (closeOnButton)
        statusButton_ = dialog->addEventListener(
            Text(StandardDialog::DIALOG_BUTTON_CLICKED),
            platform::weakly(platform::weakOf(this), [](DualPlayerNextGenWindow* self, platform::Event&) {
                self->removeErrorPanel();
                // Raises the same event as the title bar's close button, so a listener handles
                // both ways of closing alike.
                self->raiseClose();
            }));
    statusPanel_ = dialog;
    addChild(dialog);
}

void DualPlayerNextGenWindow::removeErrorPanel() {
    statusButton_.reset();
    // The pointer is emptied before the panel leaves its parent, so code that runs during the
    // removal already sees no status panel. Calling this with no panel open does nothing.
    auto panel = std::exchange(statusPanel_, nullptr);
    if (panel && panel->parent()) panel->parent()->removeChild(panel);
}

void DualPlayerNextGenWindow::showDummyControls() {
    if (!dummyControls_) createChildren();
    dummyControls_->setVisible(true);
    dummyControls_->setIncludeInLayout(true);
}

// Discards the adverts only and may be called before the children exist; the other children and
// the listeners are left in place.
void DualPlayerNextGenWindow::dispose() {
    if (adverts_) adverts_->discard();
}

}  // namespace kalvo::dualPlayerNextGen
