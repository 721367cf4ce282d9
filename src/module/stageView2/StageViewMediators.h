#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "module/stageView2/StageViewData.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IContextFacade;
class StageViewNameUpdateForm;
class StageViewWindow;
class StandardDialog;

// The member "StageViewMediator" of another user's house: shows the house's window as a modal
// dialog and turns what the user does in it into calls of the house's controller.
class OtherStageViewMeditor : public Mediator, public IStageViewUIController {
public:
    static constexpr std::string_view NAME = "StageViewMediator";
    static constexpr std::string_view ADMIN_PRIVILEGE = "ADMIN_TOOL_ACCESS";

    OtherStageViewMeditor();
    ~OtherStageViewMeditor() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IStageViewUIController::desc};
    }
    void initialize() override;
    void dispose() override;

    void openStageViewWindow(bool addingBelow, bool closeButtonEnabled) override;
    void closeStageView() override;

    // Taken from the context at start when not handed in before.
    void setStageViewData(std::shared_ptr<IOtherStageViewData> data);
    const std::shared_ptr<IOtherStageViewData>& stageViewData() const { return data_; }
    void setModelController(std::shared_ptr<IOtherStageViewController> controller) {
        controller_ = std::move(controller);
    }
    // The signed-in user; start-up takes it from "com.kalvo::User", tests may give it.
    void setAuthUser(std::shared_ptr<IUserData> user) { authUser_ = std::move(user); }

    const std::shared_ptr<StageViewWindow>& window() const { return window_; }
    const std::shared_ptr<StandardDialog>& deletedOwnerDialog() const { return deletedOwnerDialog_; }

protected:
    virtual const char* loggerName() const { return "com.kalvo.module.stageView2.OtherStageViewMeditor"; }
    void log(std::string_view text, std::initializer_list<Value> params = {}) const;
    virtual void loadStageViewData();
    virtual void roomsChanged();
    virtual void nameChanged();
    virtual void dataChanged(std::string_view property);
    // What the own house stores before its window goes.
    virtual void beforeClose() {}
    void openRoom(const Text& isrn);
    void setForm(std::shared_ptr<StageViewNameUpdateForm> form);
    void listen(const char* type, std::function<void(Event&)> handler, std::vector<Subscription>& into);
    std::shared_ptr<CallProxy> guiManager() const;
    void centre() const;
    void openRoomOf(Event& e);
    void openRoomChooser();
    void roomIconsNeeded(Event& e);
    void landscapeChanged();
    void dataPropertyChanged(Event& e);
    void deletedOwnerDialogClosed();

    std::shared_ptr<StageViewWindow> window_;
    std::shared_ptr<IOtherStageViewData> data_;
    std::shared_ptr<IOtherStageViewController> controller_;
    std::shared_ptr<IUserData> authUser_;
    std::shared_ptr<StageViewNameUpdateForm> form_;
    std::shared_ptr<StandardDialog> deletedOwnerDialog_;

private:
    std::vector<Subscription> windowEvents_;
    Subscription dataChanges_;
    Subscription landscape_;
    Subscription dialogClick_;
};

// The member "StageViewMediator" of the own house: naming it, moving rooms (stored when the
// window closes), deleting and building rooms, and the room shop.
class OwnStageViewMediator : public OtherStageViewMeditor {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;

    bool hasRoomMoved() const { return hasRoomMoved_; }
    bool isLoadingRoomShop() const { return isLoadingRoomShop_; }
    bool isFormCommitting() const { return isFormCommitting_; }
    void onInitialHouseNaming(const Text& name);

protected:
    const char* loggerName() const override { return "com.kalvo.module.stageView2.OwnStageViewMediator"; }
    void loadStageViewData() override;
    void roomsChanged() override;
    void nameChanged() override;
    void dataChanged(std::string_view property) override;
    void beforeClose() override;

private:
    std::shared_ptr<IOwnStageViewData> ownData() const;
    std::shared_ptr<IOwnStageViewController> ownController() const;
    void displayStageViewOrHouseNaming();
    void isAcceptInProgressChanged();
    void acceptWaitingRoom();
    void animationEnded();
    void openRoomShop(bool inventory);
    void formAnswered(bool stored);
    void enableAddAfterAnimation();
    void roomMoved();
    void deleteRoomSlot(Event& e);
    void acceptWaitingRoomOf(Event& e);
    void openRoomShopOf(bool inventory, Event& e);
    void houseNamed(Event& e);
    void shareClicked();
    void acceptFailed();
    void shopOpenerReady(bool inventory);
    void shopOpenerFailed();

    bool hasRoomMoved_ = false;
    bool isLoadingRoomShop_ = false;
    bool isFormCommitting_ = false;
    bool enableAddOnNextFrame_ = false;
    std::vector<Subscription> ownEvents_;
    std::vector<Subscription> openEvents_;
    std::vector<Subscription> formEvents_;
    Subscription animationEnd_;
    Subscription frames_;
};

// Creates the house of another user under name with its data, its controller and its
// mediator (what the declaration of "com.kalvo.stageView::OtherStageView" adds), and shows it.
void openOtherStageView(IContextFacade& opener, const Text& name, const std::shared_ptr<OtherStageViewProxy>& data);

}  // namespace kalvo
