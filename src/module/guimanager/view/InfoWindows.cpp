// Info windows and the page-level openers of the container's links and the toolbar's buttons.
#include <string>
#include <utility>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/http/IHttpHost.h"
#include "core/mapping/Mapping.h"
#include "core/module/KalvoModuleManager.h"
#include "module/guimanager/controller/AffilateResourceManager.h"
#include "module/guimanager/controller/GuiManager.h"
#include "module/guimanager/view/ModuleInfoWindow.h"
#include "module/guimanager/view/RainbowInfoWindow.h"
#include "module/guimanager/view/Stats.h"
#include "module/guimanager/view/TimeLogWindow.h"
#include "platform/events/Event.h"
#include "platform/ui/containers/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/logging/TimeLog.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Shared.texts.h"

namespace kalvo {

// Created by whichever opener runs first. The module, rainbow and time log windows are kept in
// members and reused, so their listeners are added once per window made; statistics windows are
// new on each opening, so their subscriptions are paired with a weak pointer that shows when they
// can go.
struct GuiManager::InfoState {
    // The close listeners of the info windows, made with each window.
    std::vector<Subscription> closeListeners;
    // The close listeners of the statistics windows, each with its window; pruned once the
    // window is gone.
    std::vector<std::pair<std::weak_ptr<KalvoWindow>, Subscription>> statsWindows;
};

namespace {

// Loggers belong to the runtime: asked for each time, never kept across runtimes.
std::shared_ptr<IKalvoLogger> infoLogger() {
    return LogUtil::getLogger("com.kalvo.module.guimanager::GuiManager");
}

// Whether the client runs in the Facebook canvas, as the Facebook context says; a build or a
// start-up without that context is not in the canvas.
Text facebookCanvasMode() {
    // Contexts::get reports a missing context by throwing, so the lookup sits inside the try, and
    // the module list still gets a "false" row instead of failing to open.
    try {
        auto facebook = Contexts::get(contexts::FacebookController);
        return Text(facebook->as<IFacebookController>().isFacebookCanvas() ? "true" : "false");
    } catch (const Error& e) {
        infoLogger()->debug("no Facebook context for the module list: {0}", {Value(Text(e.what()))});
        return Text("false");
    }
}

// Analytics is optional: without that context the page view is dropped and the click handler
// carries on.
void trackPage(std::string_view page) {
    if (auto analytics = Contexts::available(contexts::Analytics)) analytics->as<IAnalytics>().trackPage(Text(page));
}

}  // namespace

// Takes a pointer to member so that one handler serves several windows; the member is read when
// the window closes. It is not reset, so the next opening finds the same window with its listener
// still attached.
void GuiManager::closeInfoWindow(std::shared_ptr<KalvoWindow> GuiManager::*window) {
    removeWindow(this->*window);
}

// Several statistics windows can exist in turn, so the handler is bound to its own window rather
// than to a member. The binding is weak so that the listener does not own the window it listens
// to.
void GuiManager::closeStatsWindow(const std::weak_ptr<KalvoWindow>& window) {
    if (auto closed = window.lock()) removeChromelessWindow(closed);
}

void GuiManager::closeTimeLogWindow() {
    removeWindow(timeLog_);
    // The log lets go of the window before its messages are cleared, so it no longer has this
    // window as its display while the window is being emptied. The next opening fills it again
    // from the cached messages.
    TimeLog::setUi(nullptr);
    std::static_pointer_cast<TimeLogWindow>(timeLog_)->setMessages(std::nullopt);
}

void GuiManager::openModuleInfo() {
    if (!infoState_) infoState_ = std::make_shared<InfoState>();
    // Only the first opening builds the window and its close listener. A second opening skips this
    // block, so one close never runs the handler twice.
    if (!moduleInfoWindow_) {
        moduleInfoWindow_ = std::make_shared<ModuleInfoWindow>();
        infoState_->closeListeners.push_back(moduleInfoWindow_->addEventListener(
            Text(platform::TitleWindow::CLOSE), weakly(&GuiManager::closeInfoWindow, &GuiManager::moduleInfoWindow_)));
    }
    // The rows are rebuilt on each opening, because the Facebook mode, the scripts version and the
    // module revisions may have changed since the window was made. With three revision lines the
    // list has five rows, the two fixed ones first.
    std::vector<ModuleInfoRow> rows;
    rows.push_back({Text("faceboolCanvasMode: " + std::string(facebookCanvasMode().view()))});
    rows.push_back({Text("scripts: " + std::string(Mapping::getInstance().scriptsVersion.view()))});
    for (const auto& line : KalvoModuleManager::getInstance().getModuleRevisionCollection()) rows.push_back({line});
    std::static_pointer_cast<ModuleInfoWindow>(moduleInfoWindow_)->setModuleList(std::move(rows));
    addWindow(moduleInfoWindow_, true);
}

void GuiManager::openStatsInfo() {
    if (!infoState_) infoState_ = std::make_shared<InfoState>();
    // One display is shared by all statistics windows, while the window around it is new each
    // time.
    if (!stats_) stats_ = std::make_shared<Stats>();
    auto window = std::make_shared<KalvoWindow>();
    window->setShowCloseButton(true);
    window->setWidth(Stats::WIDTH);
    window->setHeight(Stats::HEIGHT);
    // Adding moves the display out of the window it was in: it is the only child of the new one.
    window->addChild(stats_);
    auto& windows = infoState_->statsWindows;
    // Pruning comes before the new entry is added: with two entries, one of whose windows is gone,
    // the list shrinks to one and then grows to two. Entries of living windows must stay, since
    // they hold the subscription for the close button.
    std::erase_if(windows, [](const auto& entry) { return entry.first.expired(); });
    windows.emplace_back(
        window, window->addEventListener(Text(platform::TitleWindow::CLOSE),
                                         weakly(&GuiManager::closeStatsWindow, std::weak_ptr<KalvoWindow>(window))));
    addWindow(window, true);
}

void GuiManager::openRainbow() {
    if (!infoState_) infoState_ = std::make_shared<InfoState>();
    if (!rainbow_) {
        rainbow_ = std::make_shared<RainbowInfoWindow>();
        infoState_->closeListeners.push_back(rainbow_->addEventListener(
            Text(platform::TitleWindow::CLOSE), weakly(&GuiManager::closeInfoWindow, &GuiManager::rainbow_)));
    }
    addWindow(rainbow_, true);
}

void GuiManager::openTimeLogWindow() {
    if (!infoState_) infoState_ = std::make_shared<InfoState>();
    if (!timeLog_) {
        timeLog_ = std::make_shared<TimeLogWindow>();
        infoState_->closeListeners.push_back(
            timeLog_->addEventListener(Text(platform::TitleWindow::CLOSE), weakly(&GuiManager::closeTimeLogWindow)));
    }
    auto window = std::static_pointer_cast<TimeLogWindow>(timeLog_);
    // The cached messages go in before the log is given the window, so the window already shows
    // the backlog when the log starts to use it.
    window->setMessages(TimeLog::cachedMessages());
    TimeLog::setUi(window);
    addWindow(timeLog_, true);
}

void GuiManager::onOpenImprint(platform::Event&) {
    // The feature decides both where the link text comes from and the second argument of openLink,
    // so the two must change together.
    const bool own = features::on(features::featureKalvoImprint);
    const Text link =
        own ? AffilateResourceManager::getString(texts::toolbar::BUNDLE, texts::toolbar::keys::imprintLink)
            : texts::toolbar::alternativeImprintLink();
    auto host = facade() ? facade()->httpHost() : nullptr;
    // A click is no place to fail: without a link or a host the imprint stays closed, and the log says why.
    if (link.empty() || !host) {
        // When both the host and the link are missing, the log names the host.
        infoLogger()->warn("the imprint cannot open: {0}", {Value(Text(!host ? "no page-link host" : "no link text"))});
        return;
    }
    host->openLink(link.view(), own ? "kalvo" : "imprint");
}

void GuiManager::onSportBets(platform::Event&) {
    auto button = guiContainer_->sportBets;
    if (!button) return;
    button->setMouseEnabled(false);
    if (!features::on(features::sportBets)) return;
    // The callback may run after the toolbar is gone, so it holds the button weakly and does not
    // keep it alive.
    std::weak_ptr<platform::Button> weakButton = button;
    Contexts::resolve({Text(contexts::SportBets)}, [enable = platform::weakly(weakButton, [](platform::Button* b) {
                                                        b->setMouseEnabled(true);
                                                    })](const std::vector<Value>& proxies) mutable {
        auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
        if (!proxy) return;
        // The button takes clicks again only after openWindow has returned.
        proxy->as<ISportBets>().openWindow();
        enable();
    });
}

void GuiManager::onOpenVIP(platform::Event& event) {
    event.stopPropagation();
    // Counted before the context is resolved, so the click is recorded even if no dialog opens.
    trackPage("/Client/topToolbar/VIP/Open");
    Contexts::resolve({Text(contexts::PremiumMembership)}, [](const std::vector<Value>& proxies) {
        if (auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
            proxy->as<IPremiumMembership>().openPremiumMembershipDialog();
    });
}

void GuiManager::onOpenInvite(platform::Event& event) {
    event.stopPropagation();
    trackPage("/Client/topToolbar/inviteFriends/Open");
    auto user = Contexts::available(contexts::User);
    // An invitation needs a signed-in user who is in a room; if the user context, the user or the
    // room is missing, the click ends here without an event, though the page view was already
    // counted.
    if (!user) return;
    auto authUser = user->as<IUserHost>().authUser();
    if (!authUser) return;
    const Text room = authUser->currentRoom();
    if (room.empty()) return;
    if (!facade()) return;
    // Two events go out in order: a plain one for listeners of "invite", then the relay that
    // carries the same name.
    facade()->dispatchEvent(std::make_shared<platform::Event>(Text("invite")));
    // The context's declaration says where an invitation leads: its "invite" scripts run.
    facade()->dispatchEvent(std::make_shared<KalvoVMEvent>(Text(KalvoVMEvent::RELAY), Text("invite")));
}

void GuiManager::onOpenPromotion(platform::Event& event) {
    event.stopPropagation();
    Contexts::resolve({Text(contexts::Promotion)}, [](const std::vector<Value>& proxies) {
        if (auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
            proxy->as<IPromotion>().setGalleryMode(true);
    });
}

}  // namespace kalvo
