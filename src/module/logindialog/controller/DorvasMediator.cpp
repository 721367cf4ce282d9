/*
 * Shows a modal panel for one profile and turns its closing into a close event raised by the
 * mediator itself. Closing the panel removes the mediator from its context; dispose() then takes
 * the panel down and announces the close.
 */
#include "module/logindialog/controller/DorvasMediator.h"

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "module/logindialog/controller/SessionStartSupport.h"
#include "module/logindialog/view/DorvasPanel.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"

namespace kalvo {

DorvasMediator::DorvasMediator(std::shared_ptr<IMyProfileInfo> profile)
    : myProfileInfo_(std::move(profile)), dispatcher_(std::make_unique<platform::EventDispatcher>(this)) {}

DorvasMediator::~DorvasMediator() = default;

void DorvasMediator::initialize() {
    guiManager_ = Contexts::get(contexts::GuiManager);
    rpcManager_ = Contexts::get(contexts::RPCManager);
    panel_ = std::make_shared<DorvasPanel>();
    panel_->setMyProfileInfo(myProfileInfo_);
    panelClose_ = panel_->addEventListener(Text(DorvasPanel::CLOSE), weakly(&DorvasMediator::panelClosed));
    guiManager_->as<IGuiManager>().addModalDialog(panel_);
}

void DorvasMediator::panelClosed() {
    if (auto context = facade()) context->removeMediator(Text(NAME));
}

// A second call finds panel_ and dispatcher_ empty, so the close is announced once.
void DorvasMediator::dispose() {
    if (panel_) {
        try {
            if (guiManager_) guiManager_->as<IGuiManager>().removeModalDialog(panel_);
        } catch (const std::exception& e) {
            // A failed removal is only traced, because the close event below must still reach its
            // listeners.
            platform::trace(Text(std::string("DorvasMediator: panel not removed: ") + e.what()));
        }
        panelClose_.reset();
        panel_.reset();
    }
    rpcManager_.reset();
    guiManager_.reset();
    // Listeners read the profile while they hear the close; it goes right after.
    if (dispatcher_) dispatcher_->dispatchEvent(std::make_shared<Event>(Text(CLOSE)));
    myProfileInfo_.reset();
    dispatcher_.reset();
}

Subscription DorvasMediator::addEventListener(Text type, platform::EventHandler handler) {
    // After dispose() there is no dispatcher left: the caller gets an empty subscription and the
    // handler is dropped.
    if (!dispatcher_) return {};
    return dispatcher_->addEventListener(std::move(type), std::move(handler));
}

bool DorvasMediator::dispatchEvent(const EventPtr& event) {
    return dispatcher_ ? dispatcher_->dispatchEvent(event) : true;
}

bool DorvasMediator::hasEventListener(std::string_view type) const {
    return dispatcher_ && dispatcher_->hasEventListener(type);
}

}  // namespace kalvo
