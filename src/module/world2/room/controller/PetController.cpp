/*
 * Keeps the pets of a room in step with the server's controller messages and with other clients,
 * and passes the user's requests on to the trick part. Messages enter through receiveEvent() and
 * are sorted by kind in receive(). A pet has to be registered before it can be controlled; an
 * assignment that comes too early waits under pet id and room until registerPet() replays it.
 * Updates run through applyUpdate(), which writes the values to the pet and its profile and, for a
 * controlled pet, also carries out the command and tells the room.
 */
#include "module/world2/room/controller/PetController.h"

#include <algorithm>
#include <cctype>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/MessagingManager.h"
#include "core/rpc/Services.h"
#include "domain/Core.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/RoomService.gen.h"
#include "domain/services/Services.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/avatar/Vector2D.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/room/controller/PetAvatarDirResetTool.h"
#include "module/world2/room/controller/PetCommands.h"
#include "module/world2/room/controller/PetEvents.h"
#include "module/world2/room/controller/PetMessages.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Swallow.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/util/ParseNumber.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/IKalvoLogger.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {

namespace {

using roommodel::itemsOf;
using roommodel::resultOf;

std::optional<IProfileHost::Stub> profileHost() {
    if (auto proxy = Contexts::available(contexts::ProfileManager)) return IProfileHost::Stub(proxy);
    return std::nullopt;
}

int32_t intOf(const Object& object, std::string_view field) {
    return platform::toInt32(object.get(field));
}

std::string textOf(const Object& object, std::string_view field) {
    const Value v = object.get(field);
    return v.isText() ? v.asText().str() : std::string();
}

// Two action types count as sleep, on the floor or in a pet chair; a pet without an action or type
// counts as awake. A stroke uses this to decide whether the pet has to stand up.
bool isSleeping(const World2PetAvatar& pet) {
    const auto& action = pet.currentAction();
    const auto& type = action ? action->type() : nullptr;
    if (!type) return false;
    const std::string_view t = type->val().view();
    return t == "SLEEP" || t == "PET_CHAIR_SLEEP";
}

// Own-pet names are keyed in the matcher's fold, so a chat line's name part finds its pets.
std::string lowerCased(std::string_view text) {
    return PetCommandMatcher::lower(text);
}

}  // namespace

PetController::PetController()
    : log_(LogUtil::getLogger("com.kalvo.world2.controller::PetController")),
      tricks_(std::make_shared<PetTricks>(*this)) {}

PetController::~PetController() = default;

// --- life cycle

void PetController::initialize() {
    running_ = true;
    // The signed-on user is read once, here. Later ownership checks compare a pet id's owner part
    // with this number and do not ask again.
    if (auto user = Contexts::available(contexts::User))
        if (auto signedOn = user->as<IUserHost>().authUser()) authUserId_ = signedOn->profileId();
    tickTimer_ = loop().setInterval(TICK_INTERVAL_MS, weakly(&PetController::tick));
    handlers_ = std::make_shared<Object>();
    // One function serves all seven message types, and receive() tells them apart by header. The
    // table is kept in handlers_ because dispose() has to hand the same object back to remove the
    // handlers.
    auto fn = std::make_shared<Function>(weakly(&PetController::receiveEvent));
    for (std::string_view type : {controllerUpdateType, controllerAssignedType, controllerReleasedType,
                                  strokeMessageType, petPlaySoundType, petUpdateBroadcastType, petActionType})
        handlers_->set(Text(type), Value(std::make_shared<MessageHandlerDescriptor>(fn)));
    if (auto rpc = available<IMessagingManager>(contexts::RPCManager)) rpc->addRoomHandlers(Text(), handlers_);
    tricks_->start();
    registerGenericTypes();
}

Value PetController::receiveEvent(Args args) {
    auto event = args.empty() ? nullptr : args[0].as<platform::MessageEvent>();
    auto message = event ? std::dynamic_pointer_cast<platform::AsyncMessage>(event->message) : nullptr;
    if (message) receive(message);
    return Value();
}

void PetController::registerGenericTypes() {
    // The factory may become available later, so the callback captures nothing of the controller.
    // Each class has its own try block: a refusal of the first must not keep the second from being
    // registered.
    Contexts::resolve({Text(contexts::GenericFactory)}, [](const std::vector<Value>& proxies) {
        auto proxy = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
        if (!proxy) return;
        IGenericFactory::Stub factory(proxy);
        for (const ClassInfo* cls : {&Vector2D::classInfoStatic(), &P2D::classInfoStatic()}) {
            try {
                factory.registerPrototype(std::make_shared<ClassObject>(*cls));
            } catch (const Error&) {
                swallow(*LogUtil::getLogger("com.kalvo.world2.controller::PetController"),
                        "registered before: the factory keeps the first registration");
            }
        }
    });
}

void PetController::dispose() {
    // The flag falls before anything is taken down, so a message, tick or profile answer that
    // still arrives finds it false and does not refill the maps cleared below.
    running_ = false;
    tricks_->stop();
    tickTimer_.reset();
    if (handlers_)
        if (auto rpc = Contexts::available(contexts::RPCManager))
            rpc->as<IMessagingManager>().removeRoomHandlers(Text(), handlers_);
    handlers_ = nullptr;
    currentRegisteredPets_.clear();
    currentControlledPets_.clear();
    petsWaitingForInitialization_.clear();
    cachedPetProfile_.clear();
    ownRegisteredPets_.clear();
    ownPetNames_.clear();
    watchesByPet_.clear();
    nameListeners_.clear();
}

// --- lookups

std::shared_ptr<World2PetAvatar> PetController::registered(std::string_view petId) const {
    auto it = currentRegisteredPets_.find(std::string(petId));
    return it == currentRegisteredPets_.end() ? nullptr : it->second;
}

std::shared_ptr<World2PetAvatar> PetController::controlled(std::string_view petId) const {
    // A pet gets into this map through handleAssignment(), which takes it from the registered
    // ones, and unregisterPet() removes it from both. A controlled pet is therefore a registered
    // one too.
    auto it = currentControlledPets_.find(std::string(petId));
    return it == currentControlledPets_.end() ? nullptr : it->second;
}

std::shared_ptr<PetProfile> PetController::cached(std::string_view petId) const {
    auto it = cachedPetProfile_.find(std::string(petId));
    return it == cachedPetProfile_.end() ? nullptr : it->second;
}

std::shared_ptr<World2PetAvatarImplImpl> PetController::registeredPet(const Text& petId) const {
    return std::dynamic_pointer_cast<World2PetAvatarImplImpl>(registered(petId.view()));
}

std::shared_ptr<World2PetAvatarImplImpl> PetController::controlledPet(const Text& petId) const {
    return std::dynamic_pointer_cast<World2PetAvatarImplImpl>(controlled(petId.view()));
}

std::shared_ptr<PetProfile> PetController::cachedPetProfile(const Text& petId) const {
    return cached(petId.view());
}

std::vector<std::shared_ptr<World2PetAvatarImplImpl>> PetController::ownRegisteredPets(std::string_view name) const {
    std::vector<std::shared_ptr<World2PetAvatarImplImpl>> out;
    if (auto it = ownRegisteredPets_.find(std::string(name)); it != ownRegisteredPets_.end())
        for (const auto& pet : it->second)
            if (auto model = std::dynamic_pointer_cast<World2PetAvatarImplImpl>(pet)) out.push_back(model);
    return out;
}

void PetController::handleUpdate(const Text& roomId, const std::shared_ptr<Object>& update, bool suppressCommand) {
    applyUpdate(update, roomId.str(), suppressCommand);
}

bool PetController::isPetRegistered(Text petId) {
    return registered(petId.view()) != nullptr;
}

int32_t PetController::ownerOf(std::string_view petId) {
    // The owner is the part before the first dash: "4711-2" belongs to user 4711. Without a dash
    // find() gives npos and the whole id is read as the number.
    return platform::toInt32(Value(Text(petId.substr(0, petId.find('-')))));
}

std::string PetController::roomOf(const World2PetAvatar& pet) {
    auto room = pet.parent();
    return room ? room->isrn().str() : std::string();
}

namespace {
// Tells whether the pet has been placed in a context of its own. Events such as the tick and the
// greeting are held back until then.
bool hasContext(const World2PetAvatar& pet) {
    const auto* member = dynamic_cast<const IProxy*>(&pet);
    return member && member->facade();
}
}  // namespace

// --- watches

void PetController::watchPet(Text petId, std::shared_ptr<Function> callback) {
    if (!callback) return;
    auto& list = watchesByPet_[petId.str()];
    // The same function is listed once per pet however often it is added, so a single unwatchPet()
    // is enough to take it off.
    if (std::find(list.begin(), list.end(), callback) == list.end()) list.push_back(std::move(callback));
}

void PetController::unwatchPet(Text petId, std::shared_ptr<Function> callback) {
    auto it = watchesByPet_.find(petId.str());
    if (it == watchesByPet_.end()) return;
    std::erase(it->second, callback);
    if (it->second.empty()) watchesByPet_.erase(it);
}

void PetController::callWatchers(const std::string& petId, bool registered) {
    auto it = watchesByPet_.find(petId);
    if (it == watchesByPet_.end()) return;
    // Because the round runs over the copy, a watcher that another one removes during the round is
    // still called this time.
    const auto snapshot = it->second;  // a watcher may unwatch itself
    for (const auto& callback : snapshot) {
        const Value args[] = {Value(Text(petId)), Value(registered)};
        callback->call(Args(args, 2));
    }
}

// --- registration

void PetController::registerPet(std::shared_ptr<World2PetAvatar> pet) {
    // The order matters here: an earlier model with the same id goes first, then the new one is
    // entered and the watchers hear of it, then an own pet's name is taken, and last the waiting
    // messages are replayed. The replay looks the pet up by id, so it would queue the messages
    // again if the pet were not entered yet.
    if (!pet || !running_) return;
    const std::string id = pet->profileId().str();
    auto cache = profileHost();
    // So that the pet's name and look are fetched again at the next frame.
    if (cache && cache->hasBasePetProfile(Text(id))) cache->invalidateBasePetProfiles(makeArray({Value(Text(id))}));
    // Removing the earlier model also ends its control and drops what waits under its room. The
    // new model starts uncontrolled, even when it is the same object registered twice, until an
    // assignment arrives.
    if (auto previous = registered(id)) unregisterPet(previous);
    currentRegisteredPets_[id] = pet;
    callWatchers(id, true);
    if (cache && ownerOf(id) == authUserId_) {
        try {
            // A profile that is at hand goes straight to takeOwnPetName(); one that comes later
            // takes the way through ownPetProfileCame(), which checks that the controller still
            // runs.
            readOrRetry(
                [&] {
                    if (auto profile = cache->getBasePetProfile(Text(id))) takeOwnPetName(pet, profile);
                },
                weakly(&PetController::ownPetProfileCame, pet));
        } catch (const std::exception& e) {
            log_->debug("PetController no compact profile of own pet {0}: {1}",
                        {Value(Text(id)), Value(Text(e.what()))});
        }
    }
    // The key joins pet id and room, as handleAssignment() builds it: pet "4711-2" in room "r1"
    // waits under "4711-2_r1". Messages for the same pet in another room stay where they are.
    const std::string key = id + "_" + roomOf(*pet);
    auto waiting = petsWaitingForInitialization_.find(key);
    if (waiting == petsWaitingForInitialization_.end()) return;
    // The queue is moved out and its entry erased before the replay, because the events raised
    // below may reach code that changes the map.
    const std::vector<Value> queued = std::move(waiting->second);
    petsWaitingForInitialization_.erase(waiting);
    log_->debug("PetController registerPet {0} found queued assignment messages", {Value(Text(key))});
    const std::string room = roomOf(*pet);
    // The first entry is a whole assignment message and the later ones are bare updates. Running
    // the assignment first gives the client control, so applyUpdate() then carries out the
    // commands of the updates that follow instead of just taking their values.
    if (auto assignment = queued.front().as<platform::AsyncMessage>())
        handleAssignment(itemsOf(assignment->body), room);
    for (std::size_t i = 1; i < queued.size(); ++i) applyUpdate(queued[i].asObject(), room);
}

void PetController::unregisterPet(std::shared_ptr<World2PetAvatar> pet) {
    if (!pet) return;
    const std::string id = pet->profileId().str();
    // When a new model has already taken over the id, the old one's late departure must not remove
    // it. A pet that is not registered at all passes this check, and any leftovers under its id
    // are cleared.
    if (auto current = registered(id); current && current != pet) {
        log_->debug("PetController skipping because instance is not same");
        return;
    }
    currentRegisteredPets_.erase(id);
    currentControlledPets_.erase(id);
    if (const std::string room = roomOf(*pet); !room.empty()) petsWaitingForInitialization_.erase(id + "_" + room);
    callWatchers(id, false);
    if (ownerOf(id) != authUserId_) return;
    auto cache = profileHost();
    if (!cache || !cache->hasBasePetProfile(Text(id))) return;
    try {
        auto profile = cache->getBasePetProfile(Text(id));
        if (!profile) return;
        nameListeners_.erase(id);
        removeOwnPet(pet, profile->name().str());
    } catch (const std::exception&) {
        swallow(*log_, "held but on its way again: the name is dropped when the pet registers anew");
    }
}

void PetController::takeOwnPetName(const std::shared_ptr<World2PetAvatar>& pet,
                                   const std::shared_ptr<BasePetProfile>& profile) {
    const std::string id = pet->profileId().str();
    // The profile can arrive after the pet has left or been replaced by another model with the
    // same id. Such an answer is dropped, so that no name is listed for a model that is gone.
    if (registered(id) != pet) return;
    // Storing the subscription under the pet id replaces an earlier one, which leaves one name
    // listener per pet. The callback holds the profile weakly, since a strong pointer inside the
    // profile's own listener would keep it alive in a circle.
    nameListeners_[id] = profile->addEventListener(
        Text("nameChanged"), weakly(&PetController::ownPetNameChanged, std::weak_ptr<BasePetProfile>(profile)));
    addOwnPet(pet, profile, profile->name().str());
}

void PetController::addOwnPet(const std::shared_ptr<World2PetAvatar>& pet,
                              const std::shared_ptr<BasePetProfile>& profile, const std::string& name) {
    if (!registered(pet->profileId().view())) return;
    const std::string key = lowerCased(name);
    // Several own pets can share a name: "Rex" and "REX" both land under "rex", as two models in
    // one list. The name is added to ownPetNames_, and the trick part told, only when its first
    // pet arrives.
    auto [entry, added] = ownRegisteredPets_.try_emplace(key);
    if (std::find(entry->second.begin(), entry->second.end(), pet) == entry->second.end()) entry->second.push_back(pet);
    if (added) {
        ownPetNames_.push_back(key);
        tricks_->ownPetNamesChanged();
    }
    checkPetAvatarDir(profile);
}

void PetController::removeOwnPet(const std::shared_ptr<World2PetAvatar>& pet, const std::string& name) {
    const std::string key = lowerCased(name);
    auto entry = ownRegisteredPets_.find(key);
    if (entry == ownRegisteredPets_.end()) return;
    auto& list = entry->second;
    auto at = std::find(list.begin(), list.end(), pet);
    if (at == list.end()) return;
    list.erase(at);
    // The name stays while another pet still bears it. When the last one goes, the map entry and
    // the listed name are removed together, and only then does the trick part hear of the change.
    if (!list.empty()) return;
    ownRegisteredPets_.erase(entry);
    std::erase(ownPetNames_, key);
    tricks_->ownPetNamesChanged();
}

void PetController::ownPetProfileCame(const std::shared_ptr<World2PetAvatar>& pet, const Value& answer) {
    auto profile = std::dynamic_pointer_cast<BasePetProfile>(resultOf(answer).asObject());
    if (running_ && profile) takeOwnPetName(pet, profile);
}

void PetController::ownPetNameChanged(const std::weak_ptr<BasePetProfile>& profile, Event& e) {
    auto changed = profile.lock();
    auto* change = dynamic_cast<platform::PropertyChangeEvent*>(&e);
    if (changed && change) ownPetRenamed(changed, change->oldValue(), change->newValue());
}

void PetController::petProfileCame(const std::string& petId, const Value& answer) {
    auto profile = std::dynamic_pointer_cast<PetProfile>(resultOf(answer).asObject());
    if (!running_ || !profile) return;
    // Strokes counted locally before the profile arrived are written into it before it is cached.
    // try_emplace keeps a profile that is already cached, so a second answer does not replace the
    // object others may be using.
    if (tricks_->hasStrokes(Text(petId))) profile->setLocalStrokeCount(tricks_->strokeCount(Text(petId)));
    cachedPetProfile_.try_emplace(petId, profile);
}

void PetController::ownPetRenamed(const std::shared_ptr<BasePetProfile>& profile, const Value& oldName,
                                  const Value& newName) {
    const std::string oldKey = lowerCased(oldName.isText() ? oldName.asText().view() : std::string_view());
    auto entry = ownRegisteredPets_.find(oldKey);
    if (entry == ownRegisteredPets_.end()) return;
    // The loop needs a copy, because removeOwnPet() erases from the list and, with the last pet,
    // destroys the list itself.
    const auto models = entry->second;
    const std::string next = newName.isText() ? newName.asText().str() : std::string();
    for (const auto& pet : models) {
        // Other pets that share the old name keep it. For the renamed pet removal comes before
        // adding, so a change from "Rex" to "REX", which have the same key, still leaves the pet
        // listed once.
        if (pet->profileId() != profile->profileId()) continue;
        removeOwnPet(pet, oldKey);
        addOwnPet(pet, profile, next);
    }
}

// --- look directories

bool PetController::isValidPetAvatarDir(std::string_view dir, int32_t ownerId) {
    // An empty directory and one under the shared templates suit any owner. Otherwise the path
    // must end in three groups of digits, "Pets" and one last part that is not looked at, and the
    // joined digits must be the owner's id. For example "s3:/1/234/567/Pets/7" splits into six
    // parts; the parts at 1 to 3 give 1234567, and the part at 4 is "Pets".
    if (dir.empty() || dir.find("/Shared/PetTemplates/") != std::string_view::npos) return true;
    std::vector<std::string_view> parts;
    // Empty parts are kept, as the positions are counted from the end: a path that closes with a
    // slash has an empty last part, which shifts "Pets" to the place where it is expected. The
    // final part has no slash after it and ends the loop.
    for (std::size_t at = 0;;) {
        const std::size_t slash = dir.find('/', at);
        parts.push_back(dir.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at));
        if (slash == std::string_view::npos) break;
        at = slash + 1;
    }
    const std::size_t n = parts.size();
    // Five parts are the least that the positions n - 5 to n - 1 need; with fewer, n - 5 would
    // wrap around, since the count is unsigned.
    if (n < 5) return false;
    std::string digits;
    for (std::size_t i = n - 5; i <= n - 3; ++i) {
        const std::string_view group = parts[i];
        if (group.empty() || !std::all_of(group.begin(), group.end(), [](unsigned char c) { return std::isdigit(c); }))
            return false;
        digits += group;
    }
    // Leading zeros do not count; more digits than a number can hold never match.
    const auto id = parseInteger<int64_t>(digits);
    return id && *id == ownerId && parts[n - 2] == "Pets";
}

void PetController::checkPetAvatarDir(const std::shared_ptr<BasePetProfile>& profile) {
    // Profiles reach this point through addOwnPet(), so the signed-on user is the owner that the
    // path has to name.
    if (isValidPetAvatarDir(profile->avatarDir().view(), authUserId_)) return;
    PetAvatarDirResetTool::start(profile, authUserId_, remote<ProfileService>(Services::PROFILE),
                                 remote<EmailService>(Services::EMAIL));
}

// --- room messages

void PetController::receive(const std::shared_ptr<platform::AsyncMessage>& message) {
    if (!running_) return;
    const Text type = message->header("KalvoType").asText();
    const std::string_view kind = type.view();
    const Value stamp = message->header(MessagingManager::SENDER_HEADER);
    const bool stamped = !stamp.isUndefined() && !stamp.isNull();
    // These three kinds carry the server's decisions on who controls a pet. The remaining kinds
    // are published by clients, among them this one in sendPetMessage().
    const bool fromServer =
        kind == controllerAssignedType || kind == controllerUpdateType || kind == controllerReleasedType;
    // What a client published carries the broker's stamp: no client may act as the server, nor
    // speak for another user.
    if (stamped && fromServer) {
        log_->warn("dropped {0} from client {1}: only the servers send it", {Value(type), stamp});
        return;
    }
    auto body = message->body.asObject();
    if (stamped && !fromServer && kind != petPlaySoundType &&
        (!body || intOf(*body, "senderId") != platform::toInt32(stamp))) {
        log_->warn("dropped {0} from client {1}: its senderId is not its publisher", {Value(type), stamp});
        return;
    }
    const std::string subtopic = message->header(platform::AsyncMessage::SUBTOPIC_HEADER).isText()
                                     ? message->header(platform::AsyncMessage::SUBTOPIC_HEADER).asText().str()
                                     : std::string();
    // The room is what follows the first dot of the subtopic, so a room id may contain dots
    // itself: "x.a.b" gives "a.b". A missing or dotless subtopic gives an empty room.
    const std::size_t dot = subtopic.find('.');
    const std::string room = dot == std::string::npos ? std::string() : subtopic.substr(dot + 1);
    if (kind == controllerAssignedType) return handleAssignment(itemsOf(message->body), room);
    if (kind == controllerReleasedType) return handleRelease(itemsOf(message->body), room);
    if (kind == controllerUpdateType) {
        for (const Value& update : itemsOf(message->body))
            if (auto u = update.asObject()) applyUpdate(u, room);
        return;
    }
    if (!body) return;
    if (kind == strokeMessageType) return handleStrokeMessage(body);
    if (kind == petUpdateBroadcastType) return handleBroadcast(body);
    if (kind == petPlaySoundType) return handleSound(body);
    if (kind == petActionType) return handlePetAction(body);
}

// Each update names one pet. A pet registered in this very room is taken under control at once;
// any other, including one that is registered in a different room, has its update queued until it
// registers here.
void PetController::handleAssignment(const ValueList& updates, const std::string& roomId) {
    for (const Value& item : updates) {
        auto update = item.asObject();
        if (!update) continue;
        const std::string id = textOf(*update, "profileId");
        auto pet = registered(id);
        if (pet && roomOf(*pet) == roomId) {
            currentControlledPets_[id] = pet;
            pet->setIControl(true);
            // Sequence id 0 in the current action starts the pet's movement under this client's
            // control; with any other number, or without an action, the event is not raised.
            if (const auto& action = pet->currentAction(); action && action->sequenceId() == 0)
                raisePetEvent(pet, "initPetMove");
            if (pet->doGreet() && hasContext(*pet)) {
                // The wish to greet is used up before the draw, so a pet that draws no greeting
                // does not try again at the next assignment.
                pet->setDoGreet(false);
                if (loop().random().next() < GREET_PROBABILITY) raisePetEvent(pet, "greetUser");
            }
            // Control has to be set before this call: applyUpdate() looks the pet up among the
            // controlled ones and would otherwise skip the command that came with the assignment.
            applyUpdate(update, roomId);
            continue;
        }
        const std::string key = id + "_" + roomId;
        auto& waiting = petsWaitingForInitialization_[key];
        // The first message is wrapped as a complete assignment, with type and subtopic headers,
        // and later ones are added bare. registerPet() relies on this form when it treats the
        // front entry differently from the rest.
        if (waiting.empty()) {
            log_->debug("PetController not registered in current room queuing with key {0}", {Value(Text(key))});
            auto assignment = std::make_shared<platform::AsyncMessage>();
            assignment->body = Value(makeArray({Value(update)}));
            assignment->setHeader("KalvoType", Value(Text(controllerAssignedType)));
            assignment->setHeader(platform::AsyncMessage::SUBTOPIC_HEADER,
                                  Value(Text(std::string(Services::ROOM_SUBTOPIC_PREFIX) + roomId)));
            waiting.push_back(Value(std::static_pointer_cast<Object>(assignment)));
        } else {
            waiting.push_back(Value(update));
        }
    }
}

void PetController::handleRelease(const ValueList& petIds, const std::string& roomId) {
    for (const Value& item : petIds) {
        const std::string id = item.isText() ? item.asText().str() : std::string();
        auto pet = controlled(id);
        // A release for another room is passed over, since the pet may have moved on and be
        // controlled there. A released pet stays registered and goes on taking updates, but no
        // longer runs commands.
        if (!pet || roomOf(*pet) != roomId) continue;
        pet->setIControl(false);
        currentControlledPets_.erase(id);
    }
}

std::shared_ptr<RoomService> PetController::roomService(const Text& roomId) const {
    if (roomId.isNull() || roomId.empty()) return nullptr;
    // The room id is part of the service name, in brackets, so each room is addressed as a service
    // of its own. Without a room there is no service and callers skip the request.
    return remote<RoomService>(std::string(Services::ROOM2) + "(" + roomId.str() + ")");
}

void PetController::releasePets(Text roomId, std::shared_ptr<Array> petIds) {
    if (auto service = roomService(roomId)) service->releaseController(std::make_shared<FireAndForgetResponder>());
    if (!petIds) return;
    for (const Value& item : petIds->items()) {
        const std::string id = item.isText() ? item.asText().str() : std::string();
        if (auto pet = registered(id)) unregisterPet(pet);
        // unregisterPet() clears the queue only for a pet that is registered. This line also
        // covers pets that were assigned but have not appeared yet, whose messages would otherwise
        // be replayed when they register later.
        petsWaitingForInitialization_.erase(id + "_" + roomId.str());
    }
}

// --- updates

std::shared_ptr<PetProfile> PetController::profileForUpdate(const std::string& petId) {
    if (auto held = cached(petId)) return held;
    auto cache = profileHost();
    if (!cache) return nullptr;
    try {
        std::shared_ptr<PetProfile> profile;
        // A profile still on its way leaves the result null and is cached by petProfileCame() once
        // it arrives. The current update then reaches the pet model alone; later ones find the
        // cached profile.
        readOrRetry([&] { profile = cache->getPetProfile(Text(petId)); },
                    weakly(&PetController::petProfileCame, petId));
        return profile;
    } catch (const std::exception& e) {
        log_->debug("PetController no full profile of pet {0}: {1}", {Value(Text(petId)), Value(Text(e.what()))});
    }
    return nullptr;
}

// Values are taken for every registered pet, controlled or not. The command runs only for a
// controlled pet that has a room and when the caller does not suppress it; it is acknowledged to
// the server first and then turned into events on the pet.
void PetController::applyUpdate(const std::shared_ptr<Object>& update, const std::string& roomId,
                                bool suppressCommand) {
    (void)roomId;  // the pet's own room is where its answers go
    if (!running_ || !update) return;
    const std::string id = textOf(*update, "profileId");
    auto pet = controlled(id);
    const auto profile = profileForUpdate(id);
    const bool controlled = pet != nullptr;
    if (!pet) pet = registered(id);
    if (!pet) return;
    applyTransients(pet, profile, update, controlled);
    const std::string room = roomOf(*pet);
    auto command = update->get("command").asObject();
    if (!controlled || suppressCommand || room.empty() || !command) return;
    const int32_t sequenceId = intOf(*command, "sequenceId");
    if (auto service = roomService(Text(room)))
        service->acknowledgeCommand(std::make_shared<FireAndForgetResponder>(), Text(id), sequenceId);
    if (PetMessages::kindOf(command) == PetMessages::Command::Trick) {
        // Trick 7 raises "jump". The follow tricks 5 and 6 and unknown ids have an empty event
        // name and raise nothing, yet the new values still go out to the room.
        if (const auto event = world2::PetCommands::eventFor(intOf(*command, "trickId")); !event.empty())
            raisePetEvent(pet, event);
        broadcastState(*pet, update);
    } else if (PetMessages::kindOf(command) == PetMessages::Command::Feed) {
        raisePetEvent(pet, "eat", Value(command));
        broadcastState(*pet, update);
    } else if (PetMessages::kindOf(command) == PetMessages::Command::Stroke) {
        raisePetEvent(pet, "stroke", Value(command));
        // A stroke wakes a sleeping pet. Its ttw is set to 0 after applyTransients() has stored
        // the update's value, which this replaces.
        if (isSleeping(*pet)) {
            raisePetEvent(pet, "standUp");
            pet->setTtw(0);
        }
        // Unlike the broadcast for tricks and food, this message keeps the command, because
        // handleStrokeMessage() on the receiving side reads the total stroke count from it.
        sendPetMessage(room, strokeMessageType, PetMessages::updateBroadcast(Text(id), authUserId_, Value(update)));
    }
}

void PetController::broadcastState(const World2PetAvatar& pet, const std::shared_ptr<Object>& update) {
    // The command is emptied on a copy, so the caller's update remains whole while the other
    // clients receive values without an order to act on.
    auto copy = ObjectUtil::getInstance().copyObject(Value(update)).asObject();
    if (!copy) return;
    copy->set(Text("command"), Value::null());
    sendPetMessage(roomOf(pet), petUpdateBroadcastType,
                   PetMessages::updateBroadcast(pet.profileId(), authUserId_, Value(copy)));
}

void PetController::sendPetMessage(const std::string& roomId, std::string_view type,
                                   const std::shared_ptr<Object>& body) {
    auto rpc = Contexts::available(contexts::RPCManager);
    if (!rpc || roomId.empty()) return;
    auto message = std::make_shared<platform::AsyncMessage>();
    message->body = Value(body);
    message->setHeader("KalvoType", Value(Text(type)));
    rpc->as<IMessagingManager>().sendToRoom(Text(roomId), Text(std::string(Services::ROOM_SUBTOPIC_PREFIX) + roomId),
                                            message, std::make_shared<FireAndForgetResponder>());
}

// The pet model takes energy, happiness and ttw even without a profile. Everything after that
// compares the update with the profile's old values, so each comparison has to come before the
// setter that overwrites them.
void PetController::applyTransients(const std::shared_ptr<World2PetAvatar>& pet,
                                    const std::shared_ptr<PetProfile>& profile, const std::shared_ptr<Object>& update,
                                    bool controlled) {
    const int32_t energy = intOf(*update, "energy");
    const int32_t happiness = intOf(*update, "happiness");
    pet->setEnergy(energy);
    pet->setHappiness(happiness);
    pet->setTtw(intOf(*update, "ttw"));
    log_->debug("PetController updatePetTransients.ttw {0}", {Value(pet->ttw())});
    if (!profile) return;
    // The event marks the step to 100 from a value between 1 and 99: 80 to 100 raises it, while
    // 100 to 100 and 0 to 100 do not. If both values get there in one update, it is raised once.
    auto belowMax = [](int32_t v) { return v >= 1 && v <= 99; };
    if (hasContext(*pet) && controlled &&
        ((belowMax(profile->energy()) && energy == 100) || (belowMax(profile->happiness()) && happiness == 100)))
        raisePetEvent(pet, "autoReachingMax");
    profile->setEnergy(energy);
    profile->setHappiness(happiness);
    profile->setTotalStrokes(intOf(*update, "totalStrokes"));
    const int32_t level = intOf(*update, "level");
    const int32_t xp = intOf(*update, "xp");
    const bool levelChanged = profile->level() != level;
    if (levelChanged) profile->setLevel(level);
    const bool xpChanged = profile->xp() != xp;
    // The gain has to be taken before setXp(). From 200 to 250 it is 50; the unsigned subtraction
    // cannot overflow as a signed one could, but a fall from 200 to 190 wraps to 4294967286.
    const uint32_t gain = static_cast<uint32_t>(xp) - static_cast<uint32_t>(profile->xp());
    if (xpChanged) profile->setXp(xp);
    if (ownerOf(pet->profileId().view()) != authUserId_) return;
    // A new level takes precedence: when level and xp change in the same update, levelChanged is
    // reported and fameChanged is not.
    if (levelChanged)
        reportLevelUp(pet, level);
    else if (xpChanged)
        raisePetEvent(pet, "fameChanged", Value::fromUint(gain));
}

void PetController::reportLevelUp(const std::shared_ptr<World2PetAvatar>& pet, int32_t level) {
    raisePetEvent(pet, "levelChanged", Value(level));
    // Id and class are copied because the task manager may answer later, and the bubble should not
    // depend on the pet still being there. The level before is taken as level - 1, so reaching 5
    // is shown as a step from 4.
    const Text petId = pet->profileId();
    const Text petClass = pet->petClass();
    Contexts::resolve({Text(contexts::UserTaskManager)}, [level, petId, petClass](const std::vector<Value>& proxies) {
        if (auto proxy = proxies.empty() ? nullptr : proxies[0].as<CallProxy>())
            proxy->as<ITasksUi>().showPetLevelUpBubble(level, level - 1, petId, petClass);
    });
    auto facebook = Contexts::available(contexts::FacebookController);
    // The view is counted only where the connect offer is available; without it the method ends
    // after the event and the bubble.
    if (!facebook || !facebook->as<IFacebookController>().isConnectAvailable()) return;
    if (auto analytics = Contexts::available(contexts::Analytics))
        analytics->as<IAnalytics>().trackGenlog(TrackUserActionType::VIRAL_HOOK_VIEW, petClass, Text("petLevelUp"));
}

// --- messages of other clients

void PetController::handleStrokeMessage(const std::shared_ptr<Object>& body) {
    const std::string id = textOf(*body, "petId");
    auto update = body->get("update").asObject();
    auto pet = registered(id);
    auto profile = cached(id);
    if (pet) {
        // A controlled pet has already taken these values from the server's own update. The stroke
        // itself is shown in either case.
        if (profile && update && !controlled(id)) applyTransients(pet, profile, update, false);
        raisePetEvent(pet, "showStroke");
    }
    auto command = update ? update->get("command").asObject() : nullptr;
    // The count in the command comes last and so overrides the one applied from the update. It is
    // stored even when the pet is not registered, as long as its profile is cached.
    if (profile && command) profile->setTotalStrokes(intOf(*command, "totalStrokes"));
}

void PetController::handleBroadcast(const std::shared_ptr<Object>& body) {
    const std::string id = textOf(*body, "petId");
    auto pet = registered(id);
    auto profile = cached(id);
    auto update = body->get("update").asObject();
    // The values are applied only for pets that another client controls, and only once the full
    // profile is cached; until then the broadcast is passed over.
    if (!pet || !profile || !update || controlled(id)) return;
    applyTransients(pet, profile, update, false);
}

void PetController::handleSound(const std::shared_ptr<Object>& body) {
    if (!PetMessages::isSoundMessage(body)) return;
    if (auto pet = registered(textOf(*body, "petId")))
        raisePetEvent(pet, "playSoundImpl", Value(intOf(*body, "soundKey")));
}

void PetController::handlePetAction(const std::shared_ptr<Object>& body) {
    auto pet = registered(textOf(*body, "petId"));
    if (!pet || textOf(*body, "action") != SHOW_FEED) return;
    // The request is not raised as an event but called by name in the pet's own context, through
    // the facade. A pet without a context ignores it.
    const auto* member = dynamic_cast<const IProxy*>(pet.get());
    auto facade = member ? member->facade() : nullptr;
    if (auto proxy = facade ? facade->callProxy() : nullptr) proxy->call(Text(SHOW_FEED), {});
}

void PetController::tick() {
    if (!running_) return;
    const auto snapshot = currentControlledPets_;  // a handler may change control
    // A pet that loses control during this round still gets its tick, since the round runs over
    // the copy.
    for (const auto& [id, pet] : snapshot)
        if (hasContext(*pet)) raisePetEvent(pet, "tick");
}

// --- profiles

void PetController::updateLocalStrokeCount(std::shared_ptr<PetProfile> profile) {
    if (!profile) return;
    const std::string id = profile->profileId().str();
    // Works like petProfileCame() for a profile that the caller already holds: local strokes go in
    // first, and a profile cached earlier stays in place. The given profile gets its stroke count
    // even then.
    if (tricks_->hasStrokes(Text(id))) profile->setLocalStrokeCount(tricks_->strokeCount(Text(id)));
    cachedPetProfile_.try_emplace(id, profile);
}

// --- requests of users

void PetController::feed(Text petId, std::shared_ptr<IProduct> food, std::shared_ptr<IResponder> responder) {
    tricks_->feed(petId, food, responder);
}

bool PetController::stroke(Text petId, std::shared_ptr<IResponder> responder) {
    return tricks_->stroke(petId, responder);
}

void PetController::playTrick(Text petId, int32_t trickId) {
    tricks_->playTrick(petId, trickId);
}

bool PetController::isTrickAllowed(int32_t trickId, Text petId) {
    return tricks_->isTrickAllowed(trickId, petId);
}

int32_t PetController::getRequiredLevelForTrick(int32_t trickId) {
    // The level depends on the trick alone, so no pet id is needed here, whereas isTrickAllowed()
    // also asks for the pet.
    return PetTricks::getRequiredLevelForTrick(trickId);
}

}  // namespace kalvo
