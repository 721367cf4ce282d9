/*
 * Runs the football betting window: opening, minimizing, closing and keeping its tournament fresh.
 * One window and one minimize bar entry are made in initialize() and reused for each opening. Data
 * comes from the proxy through onData(), which gives the tournament to the window and listens for
 * its update requests. requestUpdates() then either refreshes a single match or fetches everything
 * anew, and only while the window is on screen.
 */
#include "module/sportBets/SportBetsMediator.h"

#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "module/sportBets/SportBetEvent.h"
#include "module/sportBets/SportBets.texts.h"
#include "module/sportBets/SportBetsProxy.h"
#include "module/sportBets/SportBetsWindow.h"
#include "module/sportBets/Tournament.h"
#include "platform/ui/controls/Alert.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/controls/MinimizedItem.h"

namespace kalvo {

SportBetsMediator::SportBetsMediator() = default;

SportBetsMediator::~SportBetsMediator() = default;

void SportBetsMediator::initialize() {
    window_ = std::make_shared<SportBetsWindow>();
    viewComponent_ = Value(std::static_pointer_cast<Object>(window_));
    listening_.push_back(
        window_->addEventListener(Text(platform::CloseEvent::CLOSE), weakly(&SportBetsMediator::onClose)));
    listening_.push_back(
        window_->addEventListener(Text(KalvoWindow::MINIMIZE), weakly(&SportBetsMediator::onMinimize)));
    listening_.push_back(
        window_->addEventListener(Text(platform::Event::ADDED_TO_STAGE), weakly(&SportBetsMediator::onAdded)));
    // Without a user host or a logged-in user the window keeps its default profile id.
    if (auto users = available<IUserHost>(contexts::User))
        if (auto user = users->authUser()) window_->profileId = user->profileId();
    minimizedItem_ = std::make_shared<MinimizedItem>();
    minimizedItem_->label = texts::sportBets::miniTitle();
    minimizedItem_->setStyle(Text("icon"), Value(Text(SportBetsWindow::FOOTBALL_ICON)));
    minimizedItem_->invalidateProperties();
    listening_.push_back(
        minimizedItem_->addEventListener(Text(MinimizedItem::OPEN), weakly(&SportBetsMediator::onItemOpen)));
    listening_.push_back(
        minimizedItem_->addEventListener(Text(MinimizedItem::CLOSE), weakly(&SportBetsMediator::onClose)));
    // The declaration registers the proxy before this member.
    if (auto context = facade())
        proxy_ = std::dynamic_pointer_cast<SportBetsProxy>(context->retrieveProxy(Text(SportBetsProxy::NAME)));
}

// The listeners are dropped before the bar entry is removed, so events from that removal no longer
// reach this mediator. The GUI manager may already be gone; the rest is still released.
void SportBetsMediator::dispose() {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (gui && onScreen()) gui->removeWindow(window_);
    tournamentUpdates_ = {};
    if (window_) window_->setTournament(nullptr);
    listening_.clear();
    if (gui && entryInBar()) gui->removeMinimizedItem(minimizedItem_);
    proxy_ = nullptr;
}

// Being on screen means having a parent; no flag of its own could fall out of step with the GUI
// manager.
bool SportBetsMediator::onScreen() const {
    return window_ && window_->parent();
}

bool SportBetsMediator::entryInBar() const {
    return minimizedItem_ && minimizedItem_->parent();
}

void SportBetsMediator::openWindow() {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (!gui || !window_) return;
    if (onScreen()) {
        gui->bringWindowToFront(window_);
        return;
    }
    if (entryInBar()) {
        restore(*gui);
        // The window is still on its way back from the bar; restore() has set refreshWhenShown_,
        // and onAdded() will fetch.
        if (!onScreen()) return;
    } else {
        gui->addWindow(window_);
    }
    if (window_->tournament()) {
        requestUpdates(false);
    } else if (proxy_) {
        // No failure handler is given: after a failed request the window stays without a
        // tournament, and a later opening asks again.
        proxy_->requestData(makeResponder(weakly(&SportBetsMediator::onData), nullptr));
    }
}

// The old subscription goes first, so a replaced tournament can no longer ask for updates. A
// result that is not a Tournament clears the window and leaves nothing to listen to.
void SportBetsMediator::onData(const Value& result) {
    tournamentUpdates_ = {};
    auto tournament = result.as<Tournament>();
    if (!window_) return;
    window_->setTournament(tournament);
    if (tournament)
        tournamentUpdates_ = tournament->addEventListener(Text(SportBetEvent::REQUEST_UPDATES),
                                                          weakly(&SportBetsMediator::onRequestUpdates));
}

void SportBetsMediator::onRequestUpdates(platform::Event&) {
    requestUpdates(true);
}

// A request from the tournament for exactly one match is served alone, up to RELOAD_ALL_AFTER
// times; the next one reloads everything. The counter moves only for such single requests, because
// the conditions before it short-circuit. Off screen nothing happens and the pending requests stay
// in the list.
void SportBetsMediator::requestUpdates(bool byNotification) {
    if (!onScreen()) return;
    auto tournament = window_->tournament();
    if (byNotification && tournament && tournament->updateRequests.size() == 1 && reloadCounter_++ < RELOAD_ALL_AFTER) {
        // The match is copied out before the list is cleared. Clearing matters for the count: a
        // leftover entry would make the next single request look like two.
        auto match = tournament->updateRequests.front();
        tournament->updateRequests.clear();
        if (proxy_) proxy_->update(match);
        return;
    }
    if (tournament) tournament->updateRequests.clear();
    reloadAll();
}

// Callers must have made sure that window_ exists, as requestUpdates() does through onScreen().
// The window shows no tournament until onData() brings the new one, and single updates are counted
// from 0 again.
void SportBetsMediator::reloadAll() {
    reloadCounter_ = 0;
    tournamentUpdates_ = {};
    window_->setTournament(nullptr);
    if (proxy_) proxy_->requestData(makeResponder(weakly(&SportBetsMediator::onData), nullptr), true);
}

// Serves both the window's close event and that of the bar entry, so it first looks where the
// window currently is.
void SportBetsMediator::onClose(platform::Event&) {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (!gui) return;
    // The proxy keeps its tournament and the window keeps showing it.
    refreshWhenShown_ = false;
    if (entryInBar())
        gui->removeMinimizedItem(minimizedItem_);
    else if (onScreen())
        gui->removeWindow(window_);
}

void SportBetsMediator::onMinimize(platform::Event&) {
    if (!onScreen() || entryInBar()) return;
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->minimizeToMinimizeBar(window_, minimizedItem_);
}

void SportBetsMediator::onItemOpen(platform::Event&) {
    if (!entryInBar()) return;
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) restore(*gui);
}

// Expects the window to be in the bar. The window may return at once or only later, so the fetch
// has two ways to start.
void SportBetsMediator::restore(IGuiManager::Stub& gui) {
    gui.maximizeToWindow(window_, minimizedItem_);
    // Only a window that is back on screen fetches again: at once, or when its way back from the
    // bar has ended.
    if (onScreen())
        requestUpdates(false);
    else
        refreshWhenShown_ = true;
}

void SportBetsMediator::onAdded(platform::Event& e) {
    // The flag is set only by restore(), so a plain opening, which fetches by itself, does not
    // fetch a second time here.
    if (e.target() != window_.get() || !refreshWhenShown_) return;
    // Cleared before fetching, so one restore leads to one fetch from here.
    refreshWhenShown_ = false;
    requestUpdates(false);
}

}  // namespace kalvo
