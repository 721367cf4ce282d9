#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "module/world2/objects/IEditingCommand.h"
#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "platform/events/Event.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "platform/value/Text.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IBubble;
class IObjectContainerEditor;
class IUserData;
class World2Object;
class World2ObjectComponent;
class World2ObjectContainer;
class World2ObjectContainerContextMenu;
class World2ObjectSprite;
namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class MouseEvent;
class Shape;
}  // namespace platform

// The member "ObjectEditing" of an item's editing context ("com.kalvo.world2::ContainerEditor"):
// what the owner handles in edit mode. It takes the pointer on the views of the item's objects,
// shows the item's menu after the pointer rested on it, drags the item (validating its place
// every 350 ms and tinting it while misplaced), turns it to the next facing its product offers,
// deletes it, opens the object editor tool on it, and shows a one-time hint on items that hold
// interactive content. Each change under way is held by the room editor as an editing command.
class World2ObjectContainerEditingMediator : public Mediator, public IObjectEditingMember {
public:
    static constexpr std::string_view NAME = "ObjectEditing";
    static constexpr std::string_view ROOM_EDITOR = "RoomEditorMediator";
    static constexpr std::string_view EDITOR_HOST = contexts::EditorHost;
    static constexpr std::string_view EDIT_ROOMS = "EDIT_ROOMS";
    static constexpr int64_t SHOW_DELAY_MS = 250;
    static constexpr int64_t HIDE_DELAY_MS = 250;
    static constexpr int64_t VALIDATION_INTERVAL_MS = 350;
    static constexpr int64_t RETINT_DELAY_MS = 10;
    static constexpr int64_t HINT_CLICK_MS = 1000;
    static constexpr int HINT_SECONDS = 5;
    // The menu stands this many screen pixels right of and above the pointer.
    static constexpr double MENU_OFFSET = 11;
    static constexpr int HANDLER_PRIORITY = 100000;
    static constexpr int DRAG_PRIORITY = 10000;
    static constexpr int ROOT_MOVE_PRIORITY = 20000;
    static constexpr double ARRIVAL_SQUARE = 100;
    static constexpr std::string_view IMMUTABLE_DELETE_TEXT =
        "you cannot REMOVE products to this room anymore, because it is already public, save the room under a new "
        "uri and then try again";
    static constexpr std::string_view UNBALANCED_TEXT =
        "object list between source and target unbalanced when rotating";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    World2ObjectContainerEditingMediator();
    ~World2ObjectContainerEditingMediator() override;

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    // The layer in which the menu is shown (the room view's overlay).
    void setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& overlay) override;
    // First placement test of the item; without a room it waits for the next call.
    void initialValidation() override;
    // One validation tick of a drag.
    void validateObject();

    bool hasRollOver() const { return hasRollOver_; }
    void setHasRollOver(bool value);

    // The offsets a tint adds to red, green and blue for a placement and the pointer's presence.
    static platform::ColorTransform tintFor(bool valid, bool rollOver);
    // The facing a turn goes to among those offered (offered holds facing names), starting from
    // the current one; an empty text when no other facing is offered.
    static Text nextFacing(const Text& current, bool ccw, const std::vector<Text>& offered);
    static const std::vector<Text>& facings();

    // --- state, for the room editor and tests
    const std::shared_ptr<World2ObjectContainer>& container() const { return container_; }
    const std::shared_ptr<World2ObjectContainerContextMenu>& menu() const { return menu_; }
    bool isEditing() const { return isEditing_; }
    bool isEditingAllowed() const { return isEditingAllowed_; }
    bool isDragging() const { return dragging_; }
    bool isRotating() const { return rotating_; }
    bool disposed() const { return disposed_; }
    bool wasHintBubbleShown() const { return wasHintBubbleShown_; }
    int32_t containerWidth() const { return containerWidth_; }
    int32_t containerHeight() const { return containerHeight_; }
    const std::shared_ptr<platform::Shape>& transparent() const { return transparent_; }
    // The editors list's entries: an object or part and the factory of its form.
    std::size_t editorCount() const { return editors_.size(); }

private:
    struct Bound {
        std::weak_ptr<World2ObjectSprite> view;
        std::vector<Subscription> handlers;
    };
    enum class Listeners { Editing, Hint, Passive };
    // Listeners waiting for an object's context to exist and complete.
    struct Waiting {
        Listeners kind = Listeners::Editing;
        bool waited = false;
        Subscription facade;
        Subscription state;
    };

    // Runs fn with the mediator (and the call's arguments) while it lives and is not disposed.
    template <class Fn>
    auto live(Fn fn) const {
        return platform::weaklyGuarded(
            weakSelf<World2ObjectContainerEditingMediator>(),
            [](const World2ObjectContainerEditingMediator& self) { return !self.disposed(); },
            [fn](World2ObjectContainerEditingMediator* self,
                 auto&&... args) -> decltype(std::declval<const Fn&>()(*self, std::forward<decltype(args)>(args)...)) {
                return fn(*self, std::forward<decltype(args)>(args)...);
            });
    }
    void released(Event& e);
    std::shared_ptr<IObjectContainerEditor> roomEditor() const;
    std::shared_ptr<IContextFacade> roomContext() const;
    std::vector<std::shared_ptr<World2Object>> objects() const;
    std::shared_ptr<World2Object> interactiveObject() const;
    static std::shared_ptr<World2ObjectSprite> viewOf(const World2Object& object);
    static bool contextComplete(const World2Object& object);

    // --- listeners on the objects' views
    void followObjects();
    void objectListChanged(Event& e);
    void objectsReplaced(Event& e);
    void whenComplete(const std::shared_ptr<World2Object>& object, Listeners kind);
    void objectCompleted(const std::shared_ptr<World2Object>& object, Listeners kind);
    void bindEditing(const std::shared_ptr<World2Object>& object);
    void unbindEditing(const World2Object& object);
    void unbindAll();
    void bindHintListeners();
    void bindHint(const std::shared_ptr<World2Object>& object);
    void makePassive(const std::shared_ptr<World2Object>& object);
    void buildEditors();
    // The entries that the persistence strategies of the container's persistables give.
    void addPersistablesEditors();

    // --- menu
    void rolledOverItem();
    void rolledOutOfItem();
    void showTimerFired();
    void hideTimerFired();
    void showMenu();
    void hideMenu();
    bool menuOnStage() const;
    void modeChanged(const Text& mode);
    platform::Point pointerIn(const platform::DisplayObject& display) const;

    // --- tint
    void tint(bool valid);
    void pendingChanged();

    // --- drag
    void startDrag(platform::MouseEvent* event);
    void pointerMoved(platform::MouseEvent& e);
    void pointerReleased(platform::MouseEvent& e);
    void arrivedOnStage(const std::shared_ptr<World2ObjectSprite>& view);
    void standUpSitters();
    void announceInvalidation(std::string_view kind);

    // --- other modes
    void deleteItem();
    void clicked(platform::MouseEvent& e);
    void openEditorTool(bool properties);
    void showInstanceEditors();
    void showCustomEditors();

    // --- rotation
    void startTurn(bool ccw);
    void resolveInventoryInfo(bool ccw);
    void chooseNextFacing(bool ccw);
    void replaceContent(const std::shared_ptr<World2ObjectContainer>& target);
    void endTurn(bool waited);

    void stopTimer(PendingTimer& timer);

    std::shared_ptr<IUserData> userData_;
    std::shared_ptr<World2ObjectContainer> container_;
    std::weak_ptr<platform::DisplayObjectContainer> proxyContainer_;
    std::shared_ptr<World2ObjectContainerContextMenu> menu_;
    PendingTimer showTimer_{};
    PendingTimer hideTimer_{};
    PendingTimer validationTimer_{};
    PendingTimer retintTimer_{};
    bool isEditing_ = false;
    bool isEditingAllowed_ = false;
    bool hasRollOver_ = false;
    platform::Point mouseDownPosition_{};
    double mouseDownTimer_ = std::numeric_limits<double>::quiet_NaN();
    int32_t containerWidth_ = 0;
    int32_t containerHeight_ = 0;
    bool wasHintBubbleShown_ = false;
    int cursorId_ = -1;
    std::shared_ptr<platform::Shape> transparent_;
    std::shared_ptr<IBubble> interactivityWarningBubble_;
    bool ccw_ = false;
    std::vector<Text> directions_;
    struct EditorEntry {
        std::shared_ptr<Object> obj;
        std::function<std::shared_ptr<platform::DisplayObject>()> editor;
    };
    std::vector<EditorEntry> editors_;

    bool disposed_ = false;
    bool dragging_ = false;
    bool draggedOnArrival_ = false;
    bool rotating_ = false;
    bool rotationWaits_ = false;
    Subscription menuMode_;
    std::vector<Subscription> menuRoll_;
    std::vector<Subscription> containerListeners_;
    Subscription objectListListener_;
    std::vector<Subscription> rootListeners_;
    std::unordered_map<const World2Object*, Bound> bound_;
    std::unordered_multimap<const World2Object*, Waiting> waiting_;
    std::vector<Subscription> hintListeners_;
    std::vector<Subscription> passiveListeners_;
    std::vector<Subscription> arrivalListeners_;
    std::vector<std::shared_ptr<World2Object>> passiveObjects_;
};

}  // namespace kalvo
