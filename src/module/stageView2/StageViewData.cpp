/*
 * Holds the state of a house and reports each change made through a setter. A setter compares
 * first and returns on an equal value, then stores the new value and only then raises the change,
 * so a listener that reads the property back sees the new value. The own house takes its owner
 * from the signed-in user, fetched once by initialize(), and dispose() empties the lists before
 * letting go of them.
 */
#include "module/stageView2/StageViewData.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/content/IllegalOperationError.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "platform/events/PropertyChangeEvent.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

// Identity of two objects behind interface pointers.
template <class T>
Value boxed(const std::shared_ptr<T>& p) {
    // An interface that does not derive from Object needs a cast at run time to reach the Object
    // behind it; a null pointer becomes a null value on both paths.
    if constexpr (std::is_base_of_v<Object, T>)
        return p ? Value(p) : Value::null();
    else
        return p ? Value(std::dynamic_pointer_cast<Object>(p)) : Value::null();
}

}  // namespace

// The event takes the property name as text, and listeners compare that text, so renaming a
// property here also means changing its listeners.
void OtherStageViewProxy::changed(std::string_view property, Value oldValue, Value newValue) {
    dispatcher_->dispatchEvent(
        PropertyChangeEvent::createUpdateEvent(this, Text(property), std::move(oldValue), std::move(newValue)));
}

void OtherStageViewProxy::dispose() {
    // Emptying the list reaches everyone who still shares it. The pointer is then dropped
    // directly, without a change event for "rooms".
    if (rooms_) rooms_->removeAll();
    rooms_.reset();
}

void OtherStageViewProxy::setRooms(std::shared_ptr<ArrayCollection> rooms) {
    // Pointers are compared, not contents: handing in the same collection after editing it raises
    // nothing.
    if (rooms == rooms_) return;
    auto old = std::exchange(rooms_, std::move(rooms));
    changed("rooms", boxed(old), boxed(rooms_));
}

void OtherStageViewProxy::setName(Text name) {
    if (strictEquals(Value(name), Value(name_))) return;
    auto old = std::exchange(name_, std::move(name));
    changed("name", Value(old), Value(name_));
}

void OtherStageViewProxy::setOwnerProfileId(int32_t id) {
    if (id == ownerProfileId_) return;
    const int32_t old = std::exchange(ownerProfileId_, id);
    changed("ownerProfileId", Value(old), Value(id));
}

void OtherStageViewProxy::setOwnerProfile(std::shared_ptr<IBaseProfileInfo> profile) {
    if (profile == ownerProfile_) return;
    auto old = std::exchange(ownerProfile_, std::move(profile));
    changed("ownerProfile", boxed(old), boxed(ownerProfile_));
}

void OwnStageViewProxy::initialize() {
    // A user given beforehand through setAuthUser() is kept.
    if (authUser_) return;
    if (auto user = Contexts::available(contexts::User)) authUser_ = user->as<IUserHost>().authUser();
}

void OwnStageViewProxy::dispose() {
    authUser_.reset();
    if (upcomingRooms_) upcomingRooms_->removeAll();
    upcomingRooms_.reset();
    // Goes through the setter, so listeners still hear that a waiting room has gone, unlike the
    // two lists.
    setWaitingRoomDescription(nullptr);
    OtherStageViewProxy::dispose();
}

int32_t OwnStageViewProxy::ownerProfileId() const {
    // Without a signed-in user the owner is 0, so setOwnerProfileId(0) is then the one call that
    // does not throw.
    return authUser_ ? authUser_->profileId() : 0;
}

void OwnStageViewProxy::setOwnerProfileId(int32_t id) {
    if (id != ownerProfileId()) throw IllegalOperationError("override of stageview owner not allowed");
}

void OwnStageViewProxy::setUpcomingRooms(std::shared_ptr<ArrayCollection> rooms) {
    if (rooms == upcomingRooms_) return;
    auto old = std::exchange(upcomingRooms_, std::move(rooms));
    changed("upcomingRooms", boxed(old), boxed(upcomingRooms_));
}

void OwnStageViewProxy::setWaitingRoomDescription(std::shared_ptr<BuildRoomDescription> room) {
    if (room == waitingRoom_) return;
    auto old = std::exchange(waitingRoom_, std::move(room));
    changed("waitingRoomDescription", boxed(old), boxed(waitingRoom_));
}

void OwnStageViewProxy::setRoomsLoaded(bool loaded) {
    if (loaded == roomsLoaded_) return;
    roomsLoaded_ = loaded;
    // The setter has already returned on an equal flag, so the old value must be the opposite of
    // the new one.
    changed("roomsLoaded", Value(!loaded), Value(loaded));
}

void OwnStageViewProxy::setIsAcceptInProgress(bool inProgress) {
    if (inProgress == isAcceptInProgress_) return;
    isAcceptInProgress_ = inProgress;
    changed("isAcceptInProgress", Value(!inProgress), Value(inProgress));
}

void OwnStageViewProxy::setAcceptingRoomDescription(std::shared_ptr<LayoutedPlainRoomDescription> room) {
    if (room == accepting_) return;
    auto old = std::exchange(accepting_, std::move(room));
    changed("acceptingRoomDescription", boxed(old), boxed(accepting_));
}

}  // namespace kalvo
