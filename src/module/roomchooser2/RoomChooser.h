#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "module/roomchooser2/IPrivateRoomIconBox.h"
#include "module/roomchooser2/RoomChooserClasses.h"
#include "platform/events/Event.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class IContextFacade;
class IUserData;
class ToolbarItem;

// A room the user chose (ROOM_CHOOSEN, the id in isrn; "createUserRoom" asks for the user's
// first own room), or the user's wish for the own house of rooms (OPEN_STAGE_VIEW).
class RoomChoosenEvent : public Event {
public:
    static constexpr const char* ROOM_CHOOSEN = "roomChoosen";
    static constexpr const char* OPEN_STAGE_VIEW = "roomChooserOpenStageView";
    static constexpr const char* CREATE_USER_ROOM = "createUserRoom";

    explicit RoomChoosenEvent(Text type, Text isrn = Text())
        : Event(std::move(type), true, true), isrn(std::move(isrn)) {}
    std::shared_ptr<Event> clone() const override { return std::make_shared<RoomChoosenEvent>(type(), isrn); }
    Text isrn;
};

// What the chooser lists: the public rooms the room management service names, and the own first
// room while the user has none. Made with the chooser context's facade.
class RoomChooserStrategy : public Object {
public:
    struct Entry {
        Text isrn;
        Text name;
    };
    explicit RoomChooserStrategy(std::shared_ptr<IContextFacade> facade) : facade_(std::move(facade)) {}

    // The rooms to offer: the own first room first, then the public rooms.
    std::vector<Entry> rooms() const;
    void setPublicRooms(std::vector<Entry> rooms) { publicRooms_ = std::move(rooms); }
    // Asks the room management service for the public rooms once; done runs when they are there.
    void load(std::function<void()> done);
    const std::shared_ptr<IContextFacade>& facade() const { return facade_; }

private:
    void publicRoomsAnswered(const std::function<void()>& done, const Value& answer);
    void publicRoomsFailed();

    std::shared_ptr<IContextFacade> facade_;
    std::vector<Entry> publicRooms_;
    bool asked_ = false;
};

// The modal window of the room chooser: one button per room, one for the own house, an overlay
// telling why a room change was refused.
class RoomChooserWindow : public KalvoWindow {
public:
    RoomChooserWindow();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<RoomChooserStrategy>& roomChooserStrategy() const { return strategy_; }
    void setRoomChooserStrategy(std::shared_ptr<RoomChooserStrategy> strategy);
    bool closeButtonEnabled() const { return showCloseButton(); }
    void setCloseButtonEnabled(bool enabled) { setShowCloseButton(enabled); }
    // The text of bundle's key, formatted with params, over the room list.
    void showNoAccessOverlay(Text bundle, Text key, std::shared_ptr<Array> params);
    // The overlay's text; empty while none is shown.
    Text overlayText() const { return overlayText_; }

    void chooseRoom(const Text& isrn);
    void chooseStageView();
    void refresh();

protected:
    void createChildren() override;

private:
    std::shared_ptr<RoomChooserStrategy> strategy_;
    Text overlayText_;
    std::shared_ptr<platform::Label> overlay_;
    std::shared_ptr<platform::VBox> list_;
    std::vector<Subscription> clicks_;
    std::vector<Subscription> roomClicks_;
};

// The member "RoomChooser" of "com.kalvo.world::RoomChooser": shows and hides the chooser
// window on the modal stack, also for callers on the world bus, and acts on the choice.
class RoomChooserMediator : public Mediator, public IRoomChooser {
public:
    static constexpr std::string_view NAME = "RoomChooser";
    static constexpr std::string_view CONTEXT = contexts::RoomChooser;
    static constexpr double LANDSCAPE_WIDTH = 740;
    static constexpr double PORTRAIT_WIDTH = 600;
    static constexpr std::string_view TOOLBAR_ICON = "ToolbarIconRoomChooser";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IRoomChooser::desc}; }
    void initialize() override;
    void dispose() override;

    void showRoomChooser(Text localeBundle = Text(), Text localeKey = Text(),
                         std::shared_ptr<Array> keyParameters = nullptr, bool closeButtonEnabled = true) override;
    void closeRoomChooser(std::shared_ptr<Event> event = nullptr) override;

    bool roomChooserAdded() const { return roomChooserAdded_; }
    const std::shared_ptr<RoomChooserWindow>& window() const { return window_; }
    // The chooser's entry on the toolbar (its own slot), which shows the chooser.
    const std::shared_ptr<ToolbarItem>& toolbarItem() const { return toolbarItem_; }

private:
    int32_t ownProfileId() const;
    void addToToolbar();
    void roomChosen(Event& event);
    void openStageView();
    void orientationChanged();

    std::shared_ptr<IUserData> authUser_;
    bool roomChooserAdded_ = false;
    std::shared_ptr<CallProxy> worldBus_;
    std::shared_ptr<CallProxy> guiManager_;
    std::shared_ptr<RoomChooserWindow> window_;
    std::vector<Subscription> windowEvents_;
    Subscription stageViewRequest_;
    Subscription landscape_;
    std::shared_ptr<ToolbarItem> toolbarItem_;
    Subscription toolbarClick_;
};

// A box of the icons of a private room.
class PrivateRoomIconBox : public platform::HBox, public IPrivateRoomIconBox {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<ArrayCollection> iconTypes() const override { return iconTypes_; }
    void setIconTypes(std::shared_ptr<ArrayCollection> types) override;

private:
    std::shared_ptr<ArrayCollection> iconTypes_;
};

// The member "PrivateRoomIconBoxFactory": a new box on every call.
class PrivateRoomIconBoxFactory : public ControllerMediator, public IPrivateRoomIconBoxFactory {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text("PrivateRoomIconBoxFactory"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IPrivateRoomIconBoxFactory::desc};
    }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<IPrivateRoomIconBox> createPrivateRoomIconBox() override;
};

}  // namespace kalvo
