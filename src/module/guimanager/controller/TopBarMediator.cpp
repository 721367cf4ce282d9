/*
 * Connects the top bar view to the rest of the client. Presses on the bar go out through
 * openPurchase to the item manager, while room names, the video mark and task displays come in
 * through the interface methods and are passed to topBar_. That pointer lives from initialize to
 * dispose, and the incoming methods check it, so calls outside that span do nothing or answer an
 * empty rectangle.
 */
#include "module/guimanager/controller/TopBarMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/guimanager/view/TopBar.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// A missing label, or a missing bar passed on as null, gives an empty rectangle at the origin
// instead of a failure.
platform::Rectangle boundsOf(const platform::LabelPtr& label, const std::shared_ptr<platform::DisplayObject>& target) {
    return label ? label->getBounds(target.get()) : platform::Rectangle{};
}

}  // namespace

TopBarMediator::TopBarMediator() = default;

TopBarMediator::~TopBarMediator() = default;

void TopBarMediator::initialize() {
    topBar_ = std::make_shared<TopBar>();
    // The shell's links stand at the top left and the room status at the top right: the amounts
    // take the middle.
    topBar_->setStyle(Text("horizontalAlign"), Value(Text("center")));
    // The handlers capture nothing of the mediator, and openPurchase is static, so a press needs
    // no live mediator.
    listening_.push_back(topBar_->addEventListener(Text(TopBar::AQUIRE_ENERGY), [](Event&) {
        openPurchase([](IHLOManager::Stub& manager) { manager.aquireEnergy(); });
    }));
    listening_.push_back(topBar_->addEventListener(Text(TopBar::AQUIRE_HELP), [](Event&) {
        openPurchase([](IHLOManager::Stub& manager) { manager.aquireHelp(); });
    }));
    // The GUI manager is among the contexts start-up loads first; it places the bar.
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addTopBar(topBar_);
    worldBusInterest(true);
}

// The plain function pointer is copied into the callback, so it is still valid when the contexts
// answer later. If the answer is empty or holds no proxy, the press has no effect.
void TopBarMediator::openPurchase(void (*open)(IHLOManager::Stub&)) {
    Contexts::resolve({Text(contexts::HLOManager)}, [open](const std::vector<Value>& proxies) {
        if (auto proxy = proxies.empty() ? nullptr : proxies[0].as<CallProxy>()) {
            auto manager = proxy->as<IHLOManager>();
            open(manager);
        }
    });
}

void TopBarMediator::dispose() {
    // Listeners go first and the bar last, so no press is handled while the mediator is being
    // taken down.
    listening_.clear();
    worldBusInterest(false);
    topBar_.reset();
}

void TopBarMediator::worldBusInterest(bool registering) {
    // Makes repeated calls harmless: a second registration, or an unregistration without a
    // registration, ends here.
    if (busInterest_ == registering) return;
    auto bus = available<IBus>(contexts::WorldBus);
    auto context = facade();
    if (!bus || !context) return;
    if (registering)
        bus->registerInterest(Text("updateRoomInfo"), context->getContext());
    else
        bus->unregisterInterest(Text("updateRoomInfo"), context->getContext());
    // Reached only after the bus was told. If initialize finds no bus, the flag stays false, and
    // dispose then has nothing to unregister.
    busInterest_ = registering;
}

void TopBarMediator::updateRoomInfo(std::shared_ptr<RoomInfo> room) {
    // Without a room the name is cleared, so the bar does not keep the last room's name.
    if (topBar_) topBar_->setRoomName(room ? room->name() : Text());
}

void TopBarMediator::setSponsorpayVideoReady() {
    if (topBar_) topBar_->setSponsoredVideoReady(true);
}

void TopBarMediator::addTaskInterface(std::shared_ptr<platform::UIComponent> component) {
    // A negative index means the component is not in the bar yet; one that is already there keeps
    // its place.
    if (!component || !topBar_ || topBar_->getChildIndex(component) >= 0) return;
    topBar_->addChild(component);
}

platform::Rectangle TopBarMediator::getCoinsBounds(std::shared_ptr<platform::DisplayObject> target) {
    return boundsOf(topBar_ ? topBar_->balanceLabel() : nullptr, target);
}

platform::Rectangle TopBarMediator::getDimesBounds(std::shared_ptr<platform::DisplayObject> target) {
    return boundsOf(topBar_ ? topBar_->dimesLabel() : nullptr, target);
}

platform::Rectangle TopBarMediator::getEnergyBounds(std::shared_ptr<platform::DisplayObject> target) {
    return boundsOf(topBar_ ? topBar_->energyLabel() : nullptr, target);
}

}  // namespace kalvo
