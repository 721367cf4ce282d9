/*
 * Builds one inventory window, gives it its model and moves it on and off the screen through the
 * GUI manager. initialize() creates the window, the open methods show it, and its CLOSE event
 * leads to windowClosed(). Closing only takes the window off the screen, so the same object can be
 * opened again until dispose() drops it.
 */
#include "module/world2/hlo/controller/FunctionalItemInventoryMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "module/world2/hlo/FunctionalItemInventoryProxy.h"
#include "module/world2/hlo/view/FunctionalItemInventoryWindow.h"
#include "platform/log/Log.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.hlo.FunctionalItemInventoryMediator");
}

}  // namespace

FunctionalItemInventoryMediator::FunctionalItemInventoryMediator() = default;
FunctionalItemInventoryMediator::~FunctionalItemInventoryMediator() = default;

void FunctionalItemInventoryMediator::initialize() {
    logger().info("initialize");
    guiManager_ = available(GUI_MANAGER);
    window_ = std::make_shared<FunctionalItemInventoryWindow>();
    viewComponent_ = Value(std::static_pointer_cast<Object>(window_));
    // The cast yields null when the proxy is absent or of another type, and the window is then
    // given that null as its model.
    if (auto context = facade())
        window_->setModel(std::dynamic_pointer_cast<FunctionalItemInventoryProxy>(
            context->retrieveProxy(Text(FunctionalItemInventoryProxy::NAME))));
    closeListener_ = window_->addEventListener(Text(platform::TitleWindow::CLOSE),
                                               weakly(&FunctionalItemInventoryMediator::windowClosed));
}

bool FunctionalItemInventoryMediator::windowOnScreen() const {
    // Read from the display tree and not kept as a flag, so the answer holds even if something
    // else took the window off the screen.
    return window_ && window_->parentRaw() != nullptr;
}

void FunctionalItemInventoryMediator::openFunctionalItemInventory() {
    // There is no window before initialize() or after dispose(), and an open call then does
    // nothing, not even announce.
    if (!window_) return;
    if (guiManager_) guiManager_->as<IGuiManager>().addWindow(window_, true);
    if (auto context = facade()) context->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(VIEW_OPENED), Value()));
}

void FunctionalItemInventoryMediator::openFunctionalItemInventoryForRoom(Text) {
    openFunctionalItemInventory();
}

void FunctionalItemInventoryMediator::windowClosed(platform::Event& event) {
    event.stopPropagation();
    if (windowOnScreen() && guiManager_) guiManager_->as<IGuiManager>().removeWindow(window_, true);
    if (auto context = facade()) context->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(VIEW_CLOSED), Value()));
}

void FunctionalItemInventoryMediator::dispose() {
    logger().info("dispose");
    // Dropped before the window is removed, so a CLOSE raised during the removal can't reach
    // windowClosed().
    closeListener_.reset();
    // Gone with its context: the window leaves the screen without announcing it.
    if (windowOnScreen() && guiManager_) guiManager_->as<IGuiManager>().removeWindow(window_, false);
    window_.reset();
    viewComponent_ = Value();
    guiManager_.reset();
}

}  // namespace kalvo
