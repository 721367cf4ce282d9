/*
 * Loads, shows and changes the rooms of a house: another user's for viewing, the own one with
 * creating, accepting, deleting and saving rooms. Both controllers work on data_, the proxy that
 * holds the room list; remote answers are unpacked, brought into shape and then written there. The
 * own controller extends the viewing one and overrides what differs, such as how a failed load
 * ends. Accepting a waiting room runs from acceptStartHandler through the world controller to a
 * result or fault handler, which updates the data and then answers the stored responder. The
 * coordinate and slot rules are shared functions without state.
 */
#include "module/stageView2/StageViewControllers.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <set>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/or/IReferenceResolver.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ResourceRefImpl.h"
#include "core/or/RoomPreviewSaver.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/content/IllegalOperationError.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/ProfileInfo.api.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/IKalvoRPCManager.h"
#include "domain/services/IKalvoService.h"
#include "domain/services/RoomManagementService.gen.h"
#include "module/stageView2/StageView.texts.h"
#include "module/stageView2/StageViewMediators.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/ContextFacade.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// What an answer carries: the result of a result event, else the answer itself.
std::shared_ptr<StageViewLayout> layoutOf(const Value& room) {
    // Null for a room of another class as well as for one without a layout, so callers need a
    // single test.
    auto layouted = room.as<LayoutedPlainRoomDescription>();
    return layouted ? layouted->layout() : nullptr;
}

// The last "-" separated part of a room id as a slot; none for text that is no whole number.
std::optional<uint32_t> slotOf(std::string_view isrn) {
    const auto dash = isrn.rfind('-');
    const std::string_view tail = dash == std::string_view::npos ? isrn : isrn.substr(dash + 1);
    uint32_t slot = 0;
    const auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), slot);
    // The whole tail has to be digits: "a-b-12" gives 12, while "a-b-", "a-b-1x" and a number too
    // large for 32 bits give none. Text without a dash is read as a whole.
    if (tail.empty() || error != std::errc() || end != tail.data() + tail.size()) return std::nullopt;
    return slot;
}

// The remote-call manager itself, which stores the new room's picture.
std::shared_ptr<IKalvoRPCManager> rpcManagerMember() {
    auto context = Contexts::getInstance().manager().findLive(contexts::RPCManager);
    auto facade = context ? context->facade() : nullptr;
    return facade ? std::dynamic_pointer_cast<IKalvoRPCManager>(facade->retrieveMediator(Text("RPCManager"))) : nullptr;
}

std::shared_ptr<Function> callback(std::function<void(Args)> fn) {
    // Function has to return a value, so the wrapped handler answers undefined.
    return std::make_shared<Function>([fn = std::move(fn)](Args args) {
        fn(args);
        return Value();
    });
}

// A callback that hands its first argument (or nothing) to `fn`.
std::shared_ptr<Function> withFirstArgument(std::function<void(const Value&)> fn) {
    // A call without arguments arrives as undefined, which firstRoomCreated tests for.
    return callback([fn = std::move(fn)](Args args) { fn(args.empty() ? Value() : args[0]); });
}

}  // namespace

// --- rules

bool StageViewRules::convertRoomCoordinates(const ArrayCollection& rooms) {
    // Repairs a loaded room list in place. Two things trigger a renumbering: a layout with y above
    // 1, which moves to y 0 among the user rooms, and an x used twice. A list with neither is left
    // as it is, gaps in x included. Rooms without a layout take no part.
    std::vector<std::shared_ptr<StageViewLayout>> layouts;
    std::set<int32_t> seen;
    bool changed = false;
    for (const Value& room : rooms.items()) {
        auto layout = layoutOf(room);
        if (!layout) continue;
        if (layout->y() > 1) {
            layout->setY(0);
            layout->setZ(RoomSortConsts::Z_USER_ROOM);
            changed = true;
        }
        // insert reports false for an x that is already taken.
        if (!seen.insert(layout->x()).second) changed = true;
        layouts.push_back(layout);
    }
    if (!changed) return false;
    // The list order breaks ties, so equal (z, x) keep their order from one load to the next.
    std::vector<std::size_t> order(layouts.size());
    // Positions are sorted instead of the layouts, so the list itself keeps its order and just the
    // x values change.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (layouts[a]->z() != layouts[b]->z()) return layouts[a]->z() < layouts[b]->z();
        return layouts[a]->x() < layouts[b]->x();
    });
    // After sorting, x is the rank from 0 without gaps or duplicates. With equal z and x values 4,
    // 1, 4 the rooms get 1, 0, 2.
    for (std::size_t i = 0; i < order.size(); ++i) layouts[order[i]]->setX(static_cast<int32_t>(i));
    return true;
}

uint32_t StageViewRules::nextFreeRoomSlot(const ArrayCollection* rooms) {
    // Finds the lowest slot that no room id ends in: slots 0, 1 and 3 give 2. Ids without a
    // readable slot are ignored, and a null or empty list gives 0.
    std::set<uint32_t> used;
    if (rooms)
        for (const Value& room : rooms->items())
            if (auto description = room.as<BaseRoomDescription>())
                if (auto slot = slotOf(description->isrn().view())) used.insert(*slot);
    uint32_t free = 0;
    while (used.contains(free)) ++free;
    return free;
}

int32_t StageViewRules::nextFreeX(const ArrayCollection* rooms) {
    // Goes one past the largest x and does not fill gaps: 0, 1 and 4 give 5. As the search starts
    // at 0, an empty or null list gives 1, not 0.
    int32_t largest = 0;
    if (rooms)
        for (const Value& room : rooms->items())
            if (auto layout = layoutOf(room)) largest = std::max(largest, layout->x());
    return largest + 1;
}

// --- another user's house

void OtherStageViewController::log(const char* level, std::string_view text,
                                   std::initializer_list<Value> params) const {
    const Logger& logger = *Log::instance().getLogger(loggerName());
    // The level is compared by its text, and whatever is not "warn" is logged as debug.
    if (std::string_view(level) == "warn")
        logger.warn(text, params);
    else
        logger.debug(text, params);
}

void OtherStageViewController::initialize() {
    log("debug", "initialize");
    // Creates the service stub early; later calls get the same one until dispose drops it.
    service();
    // The declaration adds the house's data before this member; a house opened in code hands it in.
    if (!data_)
        if (auto context = facade())
            if (auto data = std::dynamic_pointer_cast<IOtherStageViewData>(
                    context->retrieveProxy(Text(OtherStageViewProxy::NAME))))
                setStageViewData(data);
    // Has to come after the data is found, because without data_ it returns at once.
    takeOwnerProfile();
}

void OtherStageViewController::dispose() {
    log("debug", "dispose");
    service_.reset();
    data_.reset();
    pendingIconRequest_.reset();
}

std::shared_ptr<RoomManagementService> OtherStageViewController::service() {
    if (!service_) service_ = remote<RoomManagementService>(ROOM_SERVICE);
    return std::dynamic_pointer_cast<RoomManagementService>(service_);
}

void OtherStageViewController::setStageViewData(std::shared_ptr<IOtherStageViewData> data) {
    data_ = std::move(data);
    // An icon request that came before the data is sent now. The exchange empties the member
    // before the call, since retrieveRoomIconStates stores the ids again when the new data has no
    // rooms yet.
    if (data_ && pendingIconRequest_) retrieveRoomIconStates(std::exchange(pendingIconRequest_, nullptr));
}

void OtherStageViewController::saveStageView() {
    // The save operation exists here for the shared interface; OwnStageViewController overrides it
    // with a real one.
    throw IllegalOperationError("stage view of other user can not be changed");
}

void OtherStageViewController::loadStageView(int32_t profileId) {
    log("debug", "load stage view for userId: {0}", {Value(profileId)});
    auto stub = service();
    // Without a service the load ends the same way as a failed remote call.
    if (!stub) return stageViewFailed(profileId);
    stub->getStageView(
        responder(&OtherStageViewController::stageViewLoaded, &OtherStageViewController::stageViewFailed, profileId),
        profileId);
}

void OtherStageViewController::stageViewLoaded(int32_t, const Value& answer) {
    const Value result = resultOf(answer);
    log("debug", "stage view data result: {0}", {result});
    // The answer can arrive after dispose has dropped the data.
    if (!data_) return;
    auto description = result.as<StageViewDescription>();
    // An empty or null name in the answer does not overwrite the one already set.
    if (description && !description->name().isNull() && !description->name().view().empty())
        data_->setName(description->name());
    auto rooms = description ? description->rooms() : nullptr;
    // Coordinates are repaired before setRooms, so the data never receives this list with clashing
    // positions. Without a list an empty collection is set, which keeps "loaded but empty" apart
    // from the null of "not loaded".
    if (rooms)
        StageViewRules::convertRoomCoordinates(*rooms);
    else
        rooms = std::make_shared<ArrayCollection>();
    data_->setRooms(rooms);
}

void OtherStageViewController::stageViewFailed(int32_t profileId) {
    log("warn", "could not load stageview for user: {0}", {Value(profileId)});
    // Another user's house has nothing to show without its rooms, so its whole context goes.
    if (auto context = facade()) context->deleteContext();
}

void OtherStageViewController::takeOwnerProfile() {
    // This method is also its own retry, so it looks up the data and the profile cache anew on
    // each run; dispose may have cleared data_ in between.
    if (!data_) return;
    auto cache = Contexts::available(contexts::ProfileManager);
    if (!cache) return;
    // A failed fetch is dropped: the house keeps its loaded name.
    readOrRetry(
        [&] {
            if (auto profile = cache->as<IProfileHost>().getBaseProfileInfo(data_->ownerProfileId()))
                ownerProfileArrived(profile);
        },
        weakly(&OtherStageViewController::takeOwnerProfile));
}

void OtherStageViewController::ownerProfileArrived(const std::shared_ptr<IBaseProfileInfo>& profile) {
    // Relies on the check of data_ in takeOwnerProfile, which calls it. The own house overrides
    // this step so that its name is not replaced by the title for other users.
    data_->setOwnerProfile(profile);
    data_->setName(texts::stageView::otherStageViewTitle(profile->name()));
}

void OtherStageViewController::retrieveRoomIconStates(std::shared_ptr<ArrayCollection> ids) {
    auto rooms = data_ ? data_->rooms() : nullptr;
    if (!rooms) {
        // Without rooms there is nothing to mark, so the ids wait for setStageViewData. A second
        // early request replaces the first.
        pendingIconRequest_ = std::move(ids);
        return;
    }
    // Old icons are cleared before the request, so a room the answer leaves out ends up with none.
    // Calling with null or empty ids therefore just clears the icons.
    for (const Value& room : rooms->items())
        if (auto plain = room.as<PlainRoomDescription>()) plain->setPrivateRoomIconTypes(nullptr);
    if (!ids || ids->length() == 0) return;
    auto stub = service();
    if (!stub) return;
    stub->getPrivateRoomIcons(
        responder(&OtherStageViewController::roomIconsArrived, &OtherStageViewController::roomIconsFailed), ids);
}

void OtherStageViewController::roomIconsArrived(const Value& answer) {
    auto icons = resultOf(answer).as<PrivateRoomIconResult>();
    // The rooms are read again, because the list may have been replaced or dropped while the
    // request was under way.
    auto rooms = data_ ? data_->rooms() : nullptr;
    if (!icons || !icons->result() || !rooms) return;
    for (const Value& room : rooms->items()) {
        auto plain = room.as<PlainRoomDescription>();
        if (!plain || plain->isrn().isNull()) continue;
        // The answer is a map from room id to icon types. A room without an entry, or with an
        // empty one, keeps the null set before the request.
        const Value* types = icons->result()->members().find(plain->isrn().view());
        if (!types) continue;
        // The types may come as a collection or a plain array; the array is wrapped so that the
        // room gets a collection in both cases.
        std::shared_ptr<ArrayCollection> list = types->as<ArrayCollection>();
        if (!list)
            if (auto array = types->as<Array>()) list = std::make_shared<ArrayCollection>(array);
        if (list && list->length() > 0) plain->setPrivateRoomIconTypes(list);
    }
}

void OtherStageViewController::roomIconsFailed() {
    log("warn", "Error retrieving icons via isrns for stage view !");
}

// --- the own house

void OwnStageViewController::initialize() {
    // The base runs first and finds the data. authUser_ is still unset during that call, and
    // ownProfileId then answers with the owner id of the data.
    OtherStageViewController::initialize();
    createdUserRooms_.clear();
    if (auto user = Contexts::available(contexts::User)) authUser_ = user->as<IUserHost>().authUser();
}

void OwnStageViewController::dispose() {
    authUser_.reset();
    acceptResponder_.reset();
    // The base comes last, as it drops the data and the service that the own house shares with it.
    OtherStageViewController::dispose();
}

std::shared_ptr<IOwnStageViewData> OwnStageViewController::ownData() const {
    // Null both without data and when the data is not that of an own house, so callers check the
    // result before using it.
    return std::dynamic_pointer_cast<IOwnStageViewData>(data_);
}

int32_t OwnStageViewController::ownProfileId() const {
    // The signed-in user decides; the owner id of the data stands in until there is one, and 0
    // means neither is known.
    if (authUser_) return authUser_->profileId();
    return data_ ? data_->ownerProfileId() : 0;
}

void OwnStageViewController::ownerProfileArrived(const std::shared_ptr<IBaseProfileInfo>& profile) {
    data_->setOwnerProfile(profile);
}

void OwnStageViewController::loadStageView(int32_t profileId) {
    OtherStageViewController::loadStageView(profileId);
    // The flag goes up once the load has been asked for, not when the rooms arrive, so it alone
    // does not prove that data_ has rooms.
    if (auto data = ownData()) data->setRoomsLoaded(true);
}

void OwnStageViewController::stageViewLoaded(int32_t profileId, const Value& answer) {
    OtherStageViewController::stageViewLoaded(profileId, answer);
    auto rooms = data_ ? data_->rooms() : nullptr;
    // An empty house gets its first room. The base turns an answer without a room list into an
    // empty collection, so that case leads here too.
    if (rooms && rooms->length() == 0) createFirstRoom();
}

void OwnStageViewController::stageViewFailed(int32_t profileId) {
    // The own house lives for the session: it stays, and its next opening loads it again.
    log("warn", "could not load stageview for user: {0}", {Value(profileId)});
    // With the flag down the rooms count as not loaded, and the view is closed instead of its
    // context being deleted.
    if (auto data = ownData()) data->setRoomsLoaded(false);
    if (auto context = facade()) context->callProxy()->as<IStageViewUIController>().closeStageView();
}

void OwnStageViewController::createFirstRoom() {
    auto world = Contexts::available(contexts::World);
    if (!world) return;
    auto nothing = callback([](Args) {});
    auto result = withFirstArgument(weakly(&OwnStageViewController::firstRoomCreated));
    auto fault = callback(weakly(&OwnStageViewController::firstRoomFailed));
    // The first room has no line items and goes to slot 0 at x 0, so the search for a free place
    // is not needed. Progress is ignored, as no accept is running.
    world->as<IWorldController>().createAndJoinUserRoom(nullptr, nullptr, 0, 0, 0, false, nothing, result, fault);
}

void OwnStageViewController::firstRoomCreated(const Value& answer) {
    // Undefined means that the callback was called without an answer; there is no room to add
    // then.
    if (answer.isUndefined()) return;
    if (auto room = resultOf(answer).as<LayoutedPlainRoomDescription>()) {
        // The room keeps the layout it came with. The waiting room is cleared after the new one is
        // in the list.
        addRoomDescription(room, false);
        if (auto data = ownData()) data->setWaitingRoomDescription(nullptr);
    }
}

void OwnStageViewController::firstRoomFailed() {
    auto data = ownData();
    // Shows the hammer of the waiting room again, so that the user is not left with a room that
    // cannot be started.
    if (data && data->waitingRoomDescription()) data->waitingRoomDescription()->setIsHammerHidden(false);
}

void OwnStageViewController::saveStageView() {
    auto rooms = data_ ? data_->rooms() : nullptr;
    auto stub = service();
    if (!rooms || !stub) return;
    // Layouts are sent as a map from room id to layout, with an explicit null for a room that has
    // none. Rooms of other classes are left out.
    auto layouts = std::make_shared<Object>();
    for (const Value& room : rooms->items())
        if (auto layouted = room.as<LayoutedPlainRoomDescription>())
            layouts->members().set(layouted->isrn(), layouted->layout() ? Value(layouted->layout()) : Value::null());
    // Neither outcome is handled: the local layouts stay as they are whatever the server answers.
    stub->updateStageView(makeResponder(nullptr, nullptr), layouts);
}

void OwnStageViewController::loadUpcomingRoomList() {
    auto stub = service();
    if (!stub) return;
    stub->listUpcomingRooms(
        responder(&OwnStageViewController::upcomingRoomsArrived, &OwnStageViewController::upcomingRoomsFailed));
}

void OwnStageViewController::upcomingRoomsArrived(const Value& answer) {
    auto data = ownData();
    if (!data) return;
    const Value result = resultOf(answer);
    auto list = result.as<ArrayCollection>();
    if (!list)
        if (auto array = result.as<Array>()) list = std::make_shared<ArrayCollection>(array);
    // An answer of neither list kind still sets an empty list, so old upcoming rooms do not
    // linger.
    if (!list) list = std::make_shared<ArrayCollection>();
    for (const Value& room : list->items())
        if (auto upcoming = room.as<UpcomingRoomDescription>()) {
            // The z value needs a layout to sit on, so a missing one is created first.
            if (!upcoming->layout()) upcoming->setLayout(std::make_shared<StageViewLayout>());
            upcoming->layout()->setZ(RoomSortConsts::Z_UPCOMING_ROOM);
        }
    data->setUpcomingRooms(list);
}

void OwnStageViewController::upcomingRoomsFailed() {
    log("warn", "could not load upcomming rooms");
}

uint32_t OwnStageViewController::getNextFreeRoomSlot() {
    return StageViewRules::nextFreeRoomSlot(data_ ? data_->rooms().get() : nullptr);
}

void OwnStageViewController::deleteRoomAndSlot(std::shared_ptr<IStageViewBaseRoomDescription> room, int32_t slot) {
    auto stub = service();
    if (!stub || !room) return;
    // The room is bound to the responder, because the answer lists returned items and does not
    // name the room. A fault has no handler, and the list then stays unchanged.
    stub->deleteUserRoomAndSlot(responder(&OwnStageViewController::roomDeletedAnswer, nullptr, room), slot);
}

void OwnStageViewController::roomDeletedAnswer(const std::shared_ptr<IStageViewBaseRoomDescription>& room,
                                               const Value& answer) {
    roomDeleted(room, resultOf(answer));
}

void OwnStageViewController::acceptStarted() {
    if (auto data = ownData()) data->setIsAcceptInProgress(true);
}

void OwnStageViewController::roomDeleted(const std::shared_ptr<IStageViewBaseRoomDescription>& room,
                                         const Value& lineItems) {
    auto rooms = data_ ? data_->rooms() : nullptr;
    if (!rooms) return;
    auto object = std::dynamic_pointer_cast<Object>(room);
    const auto& items = rooms->items();
    // The room is found by identity, not by id. If it is no longer in the list nothing below runs,
    // so a repeated answer does not lower the slot count twice.
    const auto at = std::find_if(items.begin(), items.end(), [&](const Value& v) { return v.asObject() == object; });
    if (at == items.end()) return;
    // The room and its content are back in the inventory: the room's product and thumbnail
    // are fetched afresh when next used.
    ValueList returned;
    // The returned items come as a collection or an array; anything else leaves the list empty and
    // skips the product step.
    if (auto list = lineItems.as<ArrayCollection>()) returned = list->items();
    if (auto array = lineItems.as<Array>()) returned = array->items();
    for (const Value& v : returned) {
        auto item = std::dynamic_pointer_cast<ILineItem>(v.asObject());
        auto product = item ? item->product() : nullptr;
        if (!product || !product->type2() || !product->type2()->equals(Value(ProductType2::ROOM))) continue;
        if (auto impl = std::dynamic_pointer_cast<ObjectRefImpl>(product->productImpl())) impl->invalidate();
        // The first room product ends the search; the other returned items are the room's content.
        break;
    }
    if (auto plain = std::dynamic_pointer_cast<PlainRoomDescription>(object); plain && !plain->roomBasePath().isNull())
        if (auto resolver = ResourceRefImpl::resolver())
            resolver->invalidate(
                Text("resource:" + plain->roomBasePath().str() + "/" + std::string(ServerRoomDescription::PIC_THUMB)));
    rooms->removeItemAt(static_cast<std::size_t>(at - items.begin()));
    auto profile = authUser_ ? authUser_->profile() : nullptr;
    // Lowered together with the removal, so the profile's count follows the list. Without a
    // signed-in user there is no count to change.
    if (profile) profile->setRoomSlotCount(profile->roomSlotCount() - 1);
}

void OwnStageViewController::setWaitingRoomLineItem(std::shared_ptr<ILineItem> value) {
    // The line item is stored before the checks, because acceptStartHandler chooses its path by
    // it: with a line item a room is created, without one a level room is accepted.
    waitingRoomLineItem_ = std::move(value);
    auto data = ownData();
    if (!data) return;
    if (!waitingRoomLineItem_) {
        data->setWaitingRoomDescription(nullptr);
        return;
    }
    const auto rooms = data->rooms();
    const int32_t count = rooms ? static_cast<int32_t>(rooms->length()) : 0;
    // At the limit no new description is built and the present one stays.
    if (count >= StageViewConfig::TOTAL_ROOMSLOTS_LIMIT) return;
    auto waiting = std::make_shared<BuildRoomDescription>();
    auto layout = std::make_shared<StageViewLayout>();
    layout->setZ(RoomSortConsts::Z_WAITING_ROOM);
    waiting->setLayout(layout);
    // The name comes from the product's "title" attribute; without it the description has a sku
    // but no name.
    if (auto product = waitingRoomLineItem_->product()) {
        waiting->setSku(product->sku());
        if (auto attributes = product->attributes())
            if (const Value* title = attributes->members().find("title")) waiting->setName(coerceText(*title));
    }
    data->setWaitingRoomDescription(waiting);
}

std::shared_ptr<NotificationEnvelope> OwnStageViewController::waitingRoomNotification() const {
    auto alert = Contexts::available(contexts::Alert);
    if (!alert) return nullptr;
    // One notice per user, keyed by profile id: for profile 7 the key is "WR_7". acceptResult
    // removes it under the same key.
    return alert->as<IMessagingPostOffice>().retrieveNotificationEnvelope(Text("WR_" + std::to_string(ownProfileId())));
}

void OwnStageViewController::displayWaitingRoom() {
    // Clearing the line item also clears the waiting description, so a missing notice leaves no
    // old room on display. It makes a later accept take the level path as well.
    setWaitingRoomLineItem(nullptr);
    interiorLineItems_.reset();
    auto data = ownData();
    if (!data) return;
    auto envelope = waitingRoomNotification();
    auto message = envelope ? envelope->content().as<WaitingRoomMessage>() : nullptr;
    if (!message) return;
    auto waiting = std::make_shared<BuildRoomDescription>();
    auto layout = std::make_shared<StageViewLayout>();
    layout->setZ(RoomSortConsts::Z_WAITING_ROOM);
    waiting->setLayout(layout);
    waiting->setAchievedLevelAt(message->achievedAtLevel());
    waiting->setName(message->name());
    data->setWaitingRoomDescription(waiting);
}

void OwnStageViewController::acceptStartHandler(std::shared_ptr<IResponder> responder, bool repeated) {
    auto data = ownData();
    // Answers the responder given to this call, not the stored one. The lambda refers to the
    // parameter, so it must not be used after the parameter is moved into acceptResponder_.
    auto refuse = [&responder](const char* text) {
        if (responder)
            responder->fault(Value(std::make_shared<FaultEvent>(
                std::make_shared<Fault>(Text("invalid setup"), Text(text)), nullptr, nullptr)));
    };
    if (!data || !data->rooms() || !data->waitingRoomDescription())
        return refuse("unable to accept the waiting room, due to missing members");
    auto world = Contexts::available(contexts::World);
    if (!world) return refuse("unable to accept the waiting room, due to missing members");
    // A level room is accepted for the level its notice names; with the notice gone there is
    // nothing to accept.
    std::shared_ptr<WaitingRoomMessage> notice;
    if (!waitingRoomLineItem_) {
        auto envelope = waitingRoomNotification();
        notice = envelope ? envelope->content().as<WaitingRoomMessage>() : nullptr;
        if (!notice) return refuse("unable to accept the waiting room, the level notice is gone");
    }
    // From here on the attempt counts as started. The checks above come first so that a refusal
    // changes neither the data nor the stored responder.
    data->waitingRoomDescription()->setIsHammerHidden(true);
    acceptResponder_ = std::move(responder);
    // -1 stands for "no level room" and stays so while a room is created from a line item.
    currentAcceptingRoomLevel_ = -1;
    // Place and slot are worked out from the present list on each attempt, a repeat included.
    // Rooms at x 0, 1 and 3 in slots 0, 1 and 2 give x 4 and slot 3.
    const int32_t x = StageViewRules::nextFreeX(data->rooms().get());
    const uint32_t slot = getNextFreeRoomSlot();
    auto started = callback(weakly(&OwnStageViewController::acceptStarted));
    auto controller = world->as<IWorldController>();
    if (waitingRoomLineItem_) {
        // Records whether this is the repeat, which createFault reads to allow one automatic retry
        // and no more.
        hasRepeatedCreateAndJoin_ = repeated;
        auto result = withFirstArgument(weakly(&OwnStageViewController::createResult));
        auto fault = withFirstArgument(weakly(&OwnStageViewController::createFault));
        controller.createAndJoinUserRoom(waitingRoomLineItem_, interiorLineItems_, slot, x, 0, false, started, result,
                                         fault, true);
    } else {
        // The level is kept for acceptResult, since the notice can change before the answer
        // arrives.
        currentAcceptingRoomLevel_ = notice->achievedAtLevel();
        auto result = withFirstArgument(weakly(&OwnStageViewController::acceptResult));
        auto fault = withFirstArgument(weakly(&OwnStageViewController::acceptFault));
        controller.acceptUserRoom(slot, x, 0, false, started, result, fault, true);
    }
    if (auto tracker = Contexts::available(contexts::FenloTracker))
        tracker->as<IFenloTracker>().track(Text("onRoomCreated"));
}

void OwnStageViewController::roomBuilt(const std::shared_ptr<LayoutedPlainRoomDescription>& room) {
    auto data = ownData();
    if (!data) return;
    // Shared end of both paths. The finished room enters the list before the waiting one goes, and
    // progress ends last, when the data is complete.
    addRoomDescription(room, false);
    data->setWaitingRoomDescription(nullptr);
    // One room at a time is marked as fresh, so the previously accepted one loses the mark before
    // the new one takes its place.
    if (auto previous = data->acceptingRoomDescription()) previous->setFreshCreated(false);
    data->setAcceptingRoomDescription(room);
    data->setIsAcceptInProgress(false);
    const std::string id = room->isrn().str();
    // Each id is kept once, so getAndDeleteCreatedUserRoom answers true a single time for it.
    if (std::find(createdUserRooms_.begin(), createdUserRooms_.end(), id) == createdUserRooms_.end())
        createdUserRooms_.push_back(id);
}

void OwnStageViewController::answerAcceptResponder(const Value& answer, bool fault) {
    // The local copy keeps the responder alive if its handler starts another accept and so
    // replaces the member.
    auto responder = acceptResponder_;
    if (!responder) return;
    if (fault)
        responder->fault(answer);
    else
        responder->result(answer);
}

void OwnStageViewController::createResult(const Value& answer) {
    auto room = resultOf(answer).as<LayoutedPlainRoomDescription>();
    // An answer without a room is treated as a fault without a code.
    if (!room) return createFault(Value::null());
    roomBuilt(room);
    answerAcceptResponder(answer, false);
    // The picture is saved after the responder has its answer, so the accept does not wait for it.
    if (auto rpc = rpcManagerMember()) RoomPreviewSaver::save(*room, rpc);
}

void OwnStageViewController::createFault(const Value& fault) {
    const Text code = faultCodeOf(fault);
    // The first INVALID_TAG starts the whole accept again with the same responder, which hears
    // nothing yet. If the repeat fails with the same code, the flag is set and the fault is
    // reported below.
    if (code.view() == INVALID_TAG && !hasRepeatedCreateAndJoin_) {
        acceptStartHandler(acceptResponder_, true);
        return;
    }
    auto data = ownData();
    // These two codes warn the user and take the waiting room away. Other faults leave it in
    // place, so it can be tried again.
    if (code.view() == INVALID_TAG || code.view() == INVALID_ROOM_TAG) {
        if (auto errors = Contexts::available(contexts::ErrorManager))
            errors->as<IErrorManager>().showErrorText(ErrorLevel::WARNING, texts::world::createRoomInvalidTag());
        if (data) data->setWaitingRoomDescription(nullptr);
    }
    if (data) data->setIsAcceptInProgress(false);
    answerAcceptResponder(fault, true);
}

void OwnStageViewController::acceptResult(const Value& answer) {
    auto accepted = resultOf(answer).as<AcceptRoomResult>();
    auto room = accepted ? accepted->roomDescription() : nullptr;
    // An answer without a room ends like a fault, before the notice or the upcoming list is
    // touched.
    if (!room) return acceptFault(Value::null());
    roomBuilt(room);
    auto data = ownData();
    if (auto envelope = waitingRoomNotification()) {
        auto notice = envelope->content().as<WaitingRoomMessage>();
        // The notice goes only if it still names the accepted level. If level 5 was accepted and
        // the notice now names level 6, it stays for the next room.
        if (notice && notice->achievedAtLevel() == currentAcceptingRoomLevel_)
            if (auto alert = Contexts::available(contexts::Alert))
                alert->as<IMessagingPostOffice>().removeNotificationEnvelope(
                    Text("WR_" + std::to_string(ownProfileId())));
    }
    if (auto upcoming = data ? data->upcomingRooms() : nullptr) {
        for (std::size_t i = 0; i < upcoming->length(); ++i) {
            auto entry = upcoming->getItemAt(i).as<UpcomingRoomDescription>();
            // Upcoming rooms are matched by name. The loop stops at the first match, because
            // removing an entry shifts the ones after it.
            if (entry && strictEquals(Value(entry->name()), Value(room->name()))) {
                upcoming->removeItemAt(i);
                break;
            }
        }
    }
    answerAcceptResponder(answer, false);
    if (auto rpc = rpcManagerMember()) RoomPreviewSaver::save(*room, rpc);
}

void OwnStageViewController::acceptFault(const Value& fault) {
    // The waiting description is kept, unlike after an invalid tag in createFault.
    if (auto data = ownData()) data->setIsAcceptInProgress(false);
    answerAcceptResponder(fault, true);
}

Text OwnStageViewController::otherStageViewName(int32_t profileId) const {
    auto context = facade();
    // The name is built from the own context's address, or from CONTEXT without one. For profile
    // 42 it ends in "::StageView_42", so each user has one house context.
    const std::string uri = context ? context->getContextUri().str() : std::string(CONTEXT);
    return Text(uri + "::StageView_" + std::to_string(profileId));
}

void OwnStageViewController::openStageView(int32_t profileId, bool addingBelow, bool closeButtonEnabled) {
    log("debug", "open stage view for profileId: {0},\nisAddingBelow:{1}", {Value(profileId), Value(addingBelow)});
    auto context = facade();
    if (!context) return;
    // Profile 0 means the own house, as does the user's own id.
    if (profileId != 0 && profileId != ownProfileId()) {
        const Text name = otherStageViewName(profileId);
        // A house that is already open is left alone, so a second request does not build it twice.
        if (context->contextExists(name)) return;
        auto data = std::make_shared<OtherStageViewProxy>();
        // The owner id goes in before the house opens, because takeOwnerProfile reads it from the
        // data.
        data->setOwnerProfileId(profileId);
        openOtherStageView(*context, name, data);
        return;
    }
    // The options become part of the event type, with "Below" before "Noclose". Listeners match
    // the whole text, so the order matters.
    std::string type(OPEN_EVENT);
    if (addingBelow) type += "Below";
    if (!closeButtonEnabled) type += "Noclose";
    context->dispatchEvent(std::make_shared<Event>(Text(type)));
}

void OwnStageViewController::addRoomDescription(std::shared_ptr<LayoutedPlainRoomDescription> room,
                                                bool atNextFreePlace) {
    auto rooms = data_ ? data_->rooms() : nullptr;
    if (!room || !rooms) return;
    // Without atNextFreePlace the room keeps its own layout, which may be null. With it the place
    // is set before the room is added, so it does not count itself and listeners to the list see
    // it placed.
    if (atNextFreePlace) {
        if (!room->layout()) room->setLayout(std::make_shared<StageViewLayout>());
        room->layout()->setX(StageViewRules::nextFreeX(rooms.get()));
        room->layout()->setY(0);
        room->layout()->setZ(RoomSortConsts::Z_USER_ROOM);
    }
    rooms->addItem(Value(room));
}

void OwnStageViewController::updateRoomDescription(Text roomId, Text field, Value value) {
    auto rooms = data_ ? data_->rooms() : nullptr;
    if (!rooms) return;
    for (const Value& item : rooms->items()) {
        auto room = item.as<PlainRoomDescription>();
        // Ids are compared strictly, and the first room that matches is the one changed.
        if (!room || !strictEquals(Value(room->isrn()), Value(roomId))) continue;
        const PropertyInfo* property = room->classInfo().findProperty(field.view());
        // The field is set by name through the class information; an unknown or read-only name is
        // ignored without an error.
        if (property && property->writable()) property->setter(*room, value);
        return;
    }
}

void OwnStageViewController::invalidateStageView() {
    auto data = ownData();
    // Just the flag is lowered: the present rooms stay in the data until a new load replaces them.
    if (data && data->rooms()) data->setRoomsLoaded(false);
}

bool OwnStageViewController::getAndDeleteCreatedUserRoom(Text roomId) {
    // Asking uses the entry up: the first call for a room built in this session gives true, the
    // next one false.
    auto it = std::find(createdUserRooms_.begin(), createdUserRooms_.end(), roomId.str());
    if (it == createdUserRooms_.end()) return false;
    createdUserRooms_.erase(it);
    return true;
}

}  // namespace kalvo
