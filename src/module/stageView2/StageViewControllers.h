#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "module/stageView2/StageViewData.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IKalvoService;
class NotificationEnvelope;
class RoomManagementService;

// The room-list rules of a house, apart from any context.
struct StageViewRules {
    // Rooms in rows above 1 go to row 0 among the user's rooms; when any did, or two rooms share
    // an x, every layout is renumbered x = 0, 1, ... in the order of (z, x). The list keeps its
    // order. Answers whether anything was renumbered.
    static bool convertRoomCoordinates(const ArrayCollection& rooms);
    // The least slot that no room's id ("0-<owner>-<slot>") uses; an id whose last part is no
    // number uses none.
    static uint32_t nextFreeRoomSlot(const ArrayCollection* rooms);
    // One more than the largest layout x, the largest starting at 0.
    static int32_t nextFreeX(const ArrayCollection* rooms);
};

// The member "StageViewController" of another user's house: loads it, keeps its title and the
// icon states of its private rooms.
class OtherStageViewController : public ControllerMediator, public virtual IOtherStageViewController {
public:
    static constexpr std::string_view NAME = "StageViewController";
    static constexpr std::string_view ROOM_SERVICE = "RoomManagementService";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IOtherStageViewController::desc};
    }
    void initialize() override;
    void dispose() override;

    // Taken from the context at start when not handed in before; a pending icon request is sent then.
    const std::shared_ptr<IOtherStageViewData>& stageViewData() const { return data_; }
    void setStageViewData(std::shared_ptr<IOtherStageViewData> data);

    void saveStageView() override;
    void loadStageView(int32_t profileId) override;
    void setStageViewZoom(std::shared_ptr<IBaseProfileInfo>) override {}
    platform::Point getNextFreeRoomPosition() override { return {0, 0}; }
    void retrieveRoomIconStates(std::shared_ptr<ArrayCollection> rooms) override;

protected:
    virtual const char* loggerName() const { return "com.kalvo.module.stageView2.OtherStageViewController"; }
    void log(const char* level, std::string_view text, std::initializer_list<Value> params = {}) const;
    std::shared_ptr<RoomManagementService> service();
    // Stores the loaded room list; the own house builds its first room when there is none.
    virtual void stageViewLoaded(int32_t profileId, const Value& answer);
    virtual void stageViewFailed(int32_t profileId);
    // The owner's compact profile and, for another user's house, the title made from it.
    void takeOwnerProfile();
    void roomIconsArrived(const Value& answer);
    void roomIconsFailed();
    virtual void ownerProfileArrived(const std::shared_ptr<IBaseProfileInfo>& profile);

    std::shared_ptr<IOtherStageViewData> data_;
    std::shared_ptr<IKalvoService> service_;
    std::shared_ptr<ArrayCollection> pendingIconRequest_;
};

// The member "StageViewController" of the own house: adds building the waiting room, deleting
// rooms, the rooms of later levels, saving the layout and opening houses.
class OwnStageViewController : public OtherStageViewController, public IOwnStageViewController, public IStageView {
public:
    static constexpr std::string_view CONTEXT = contexts::StageView;
    static constexpr std::string_view OTHER_DECLARATION = contexts::OtherStageView;
    static constexpr std::string_view OPEN_EVENT = "openStageViewWindow";
    static constexpr std::string_view INVALID_TAG = "IllegalState.LineItemInvalidTag";
    static constexpr std::string_view INVALID_ROOM_TAG = "IllegalState.LineItemInvalidRoomTag";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IOwnStageViewController::desc, &IStageView::desc};
    }
    void initialize() override;
    void dispose() override;

    // ISaveStageView / IOtherStageViewController
    void saveStageView() override;
    void loadStageView(int32_t profileId) override;
    platform::Point getNextFreeRoomPosition() override { return {0, 0}; }

    // IOwnStageViewController
    void loadUpcomingRoomList() override;
    uint32_t getNextFreeRoomSlot() override;
    void deleteRoomAndSlot(std::shared_ptr<IStageViewBaseRoomDescription> room, int32_t slot) override;
    void acceptStartHandler(std::shared_ptr<IResponder> responder = nullptr, bool repeated = false) override;
    void displayWaitingRoom() override;
    std::shared_ptr<ILineItem> waitingRoomLineItem() override { return waitingRoomLineItem_; }
    void setWaitingRoomLineItem(std::shared_ptr<ILineItem> value) override;
    std::shared_ptr<Array> waitingRoomInteriorLineItems() override { return interiorLineItems_; }
    void setWaitingRoomInteriorLineItems(std::shared_ptr<Array> value) override {
        interiorLineItems_ = std::move(value);
    }

    // IStageView
    void openStageView(int32_t profileId = 0, bool addingBelow = false, bool closeButtonEnabled = true) override;
    void loadNextFreeRoomSlot(std::shared_ptr<IResponder>) override {}
    void addRoomDescription(std::shared_ptr<LayoutedPlainRoomDescription> room, bool atNextFreePlace = false) override;
    void updateRoomDescription(Text roomId, Text field, Value value) override;
    void invalidateStageView() override;
    bool getAndDeleteCreatedUserRoom(Text roomId) override;

    // The name of another user's house context.
    Text otherStageViewName(int32_t profileId) const;
    int32_t currentAcceptingRoomLevel() const { return currentAcceptingRoomLevel_; }

protected:
    const char* loggerName() const override { return "com.kalvo.module.stageView2.OwnStageViewController"; }
    void stageViewLoaded(int32_t profileId, const Value& answer) override;
    void stageViewFailed(int32_t profileId) override;
    void ownerProfileArrived(const std::shared_ptr<IBaseProfileInfo>& profile) override;

private:
    std::shared_ptr<IOwnStageViewData> ownData() const;
    int32_t ownProfileId() const;
    std::shared_ptr<NotificationEnvelope> waitingRoomNotification() const;
    void createFirstRoom();
    void firstRoomCreated(const Value& answer);
    void firstRoomFailed();
    void upcomingRoomsArrived(const Value& answer);
    void upcomingRoomsFailed();
    void acceptStarted();
    void roomDeletedAnswer(const std::shared_ptr<IStageViewBaseRoomDescription>& room, const Value& answer);
    void roomDeleted(const std::shared_ptr<IStageViewBaseRoomDescription>& room, const Value& lineItems);
    void roomBuilt(const std::shared_ptr<LayoutedPlainRoomDescription>& room);
    void createResult(const Value& answer);
    void createFault(const Value& fault);
    void acceptResult(const Value& answer);
    void acceptFault(const Value& fault);
    void answerAcceptResponder(const Value& answer, bool fault);

    std::shared_ptr<IUserData> authUser_;
    std::shared_ptr<IResponder> acceptResponder_;
    int32_t currentAcceptingRoomLevel_ = -1;
    std::vector<std::string> createdUserRooms_;
    std::shared_ptr<ILineItem> waitingRoomLineItem_;
    std::shared_ptr<Array> interiorLineItems_;
    bool hasRepeatedCreateAndJoin_ = false;
};

}  // namespace kalvo
