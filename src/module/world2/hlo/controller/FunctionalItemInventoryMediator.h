/*
 * Declares the mediator that ties one inventory window to the GUI manager and to the events of its
 * context. An open call has an effect only between initialize() and dispose(). Both open methods
 * end in the same window, and a close by the user comes back through a subscription held here.
 */
#pragma once

#include <memory>
#include <string_view>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class CallProxy;
class FunctionalItemInventoryWindow;

// Opens and closes the window of the user's inventory items through the GUI manager and announces
// "viewOpened" and "viewClosed" on its context, so the context's event scripts can react.
class FunctionalItemInventoryMediator : public Mediator, public IFunctionalItemInventory {
public:
    static constexpr std::string_view NAME = "FunctionalItemInventoryMediator";
    static constexpr std::string_view GUI_MANAGER = contexts::GuiManager;
    static constexpr const char* VIEW_OPENED = "viewOpened";
    static constexpr const char* VIEW_CLOSED = "viewClosed";

    FunctionalItemInventoryMediator();
    ~FunctionalItemInventoryMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IFunctionalItemInventory::desc};
    }
    void initialize() override;
    void dispose() override;

    void openFunctionalItemInventory() override;
    void openFunctionalItemInventoryForRoom(Text isrn) override;

    // Null before initialize() and after dispose(), so a caller has to test it.
    const std::shared_ptr<FunctionalItemInventoryWindow>& window() const { return window_; }

private:
    void windowClosed(platform::Event& event);
    bool windowOnScreen() const;

    std::shared_ptr<FunctionalItemInventoryWindow> window_;
    std::shared_ptr<CallProxy> guiManager_;
    // Holds the CLOSE listener; it is set when the window is built and reset before the window is
    // taken down.
    Subscription closeListener_;
};

}  // namespace kalvo
