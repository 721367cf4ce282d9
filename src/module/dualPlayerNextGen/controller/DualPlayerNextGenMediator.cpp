/*
 * Joins a game session's controller to its window and carries events between them. The controller
 * receives startGame as a weak callback. startGame fills the window, fetches the game, and hooks
 * itself onto pending data to run again when that arrives. Once a game is there, started_ blocks
 * further runs and the controller takes over. Closing the window goes the other way: the
 * controller closes the game, the window is removed, and the context is deleted last.
 */
#include "module/dualPlayerNextGen/controller/DualPlayerNextGenMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/dualPlayerNextGen/controller/DualPlayerNextGenController.h"
#include "module/dualPlayerNextGen/controller/IDualPlayerGame.h"
#include "module/dualPlayerNextGen/view/DualPlayerNextGenWindow.h"
#include "module/dualPlayerNextGen/view/DummyControls.h"
#include "platform/display/DisplayObject.h"
#include "platform/events/EventDispatcher.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/model/ProductUtils.h"

namespace kalvo::dualPlayerNextGen {

DualPlayerNextGenMediator::DualPlayerNextGenMediator() = default;
DualPlayerNextGenMediator::~DualPlayerNextGenMediator() = default;

void DualPlayerNextGenMediator::initialize() {
    // The callback is handed over before the window exists; a call that came this early would
    // return at startGame's check of window_.
    controller_ = std::make_shared<DualPlayerNextGenController>(weakly(&DualPlayerNextGenMediator::startGame));
    facade()->registerMediator(controller_);
    window_ = std::make_shared<DualPlayerNextGenWindow>();
    closeListener_ = window_->addEventListener(Text(DualPlayerNextGenWindow::CLOSE_EVENT),
                                               weakly(&DualPlayerNextGenMediator::onCloseEvent));
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) {
        gui->addWindow(window_);
        gui->moveWindowIfCloseButtonHidden(window_);
    }
}

void DualPlayerNextGenMediator::dispose() {
    // The game is told while game_ still holds it. The cast gives null when no game was started,
    // or when the object is no IDualPlayerGame, and the call is then skipped.
    if (auto game = std::dynamic_pointer_cast<IDualPlayerGame>(game_)) game->onRemoved();
    dummyRequest_.reset();
    dummyControls_.clear();
    closeListener_.reset();
    game_.reset();
    controller_.reset();
    // The window stays on screen until the user closes it.
    window_.reset();
}

void DualPlayerNextGenMediator::addErrorPanel(Text localeBundle, Text localeKey, bool closeOnButton) {
    // A notice that comes before initialize or after dispose is dropped.
    if (window_) window_->addErrorPanel(localeBundle, localeKey, closeOnButton);
}

void DualPlayerNextGenMediator::startGame() {
    // Late answers can still call this after the start, after dispose or after the controller has
    // closed; each of those cases ends here.
    if (started_ || !controller_ || !window_ || controller_->closed()) return;
    try {
        // The retrieve calls may throw ItemPendingError, so the steps up to started_ can run
        // several times. They only set window values, which a repeat overwrites.
        auto enemy = controller_->retrieveEnemyBaseProfileInfo();
        window_->setEnemyName(enemy ? enemy->name() : Text());
        auto product = controller_->retrieveDualPlayerGameProduct();
        window_->setGameName(product ? product->title() : Text());
        window_->setOpponentProfile(enemy);
        if (product) window_->setWindowTitleIcon(Value(ProductUtils::getImage(product.get(), window_)));
        auto game = controller_->retrieveGame();
        // Without a game started_ stays false, so a later call may still start it. No responder is
        // added on this path.
        if (!game) return;
        started_ = true;
        game_ = game;
        window_->addGame(game);
        if (auto source = std::dynamic_pointer_cast<platform::EventDispatcher>(game))
            dummyRequest_ = source->addEventListener(Text(SHOW_DUMMY_CONTROLS),
                                                     weakly(&DualPlayerNextGenMediator::onShowDummyControls));
        controller_->initGame(game, window_);
    } catch (ItemPendingError& pending) {
        // A fault of the data is dropped: the window keeps saying that the game loads.
        pending.addResponder(makeResponder(weakly(&DualPlayerNextGenMediator::startGame), [](const Value&) {}));
    }
}

void DualPlayerNextGenMediator::onShowDummyControls() {
    if (!window_) return;
    window_->showDummyControls();
    // Drops the subscriptions of an earlier request, so a repeated one does not pile up a second
    // set.
    dummyControls_.clear();
    for (const char* type : DummyControls::types())
        dummyControls_.push_back(window_->addEventListener(
            Text(type), platform::weakly(weakSelf<DualPlayerNextGenMediator>(),
                                         [](DualPlayerNextGenMediator* self, platform::Event& e) {
                                             if (self->controller_)
                                                 self->controller_->processDummyControl(e.type().view());
                                         })));
}

void DualPlayerNextGenMediator::onCloseEvent() {
    closeListener_.reset();
    // The local pointer keeps the window usable to the end of this method, even if closing the
    // game leads to dispose, which resets window_.
    auto window = window_;
    if (controller_) controller_->closeGame();
    if (auto gui = available<IGuiManager>(contexts::GuiManager); gui && window) gui->removeWindow(window);
    if (window) window->dispose();
    // The session's context goes with its window.
    if (auto context = facade()) context->deleteContext();
}

}  // namespace kalvo::dualPlayerNextGen
