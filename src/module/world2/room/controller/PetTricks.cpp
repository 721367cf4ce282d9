/*
 * Turns what a user asks of a pet, by chat line or by direct call, into requests to the room
 * service and applies the answers through the host. start reads the trick names and takes the
 * chat; a line that the matcher recognizes ends in playTrick, which checks room, owner and level
 * before it asks the server or switches the follow mode. The matcher is built from the own pet
 * names and the trick names, so a change of either rebuilds it. Callbacks that change state here
 * are bound with live and do nothing once running_ is false.
 */
#include "module/world2/room/controller/PetTricks.h"

#include <exception>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/profile/ReadOnlyMyProfileInfo.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/services/RoomService.gen.h"
#include "module/world2/World2.texts.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/room/controller/PetCommands.h"
#include "module/world2/room/controller/PetEvents.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

namespace {

constexpr std::string_view kStrokeCommandAlias = "com.kalvo.domain.PetStrokeCommand";

void debug(const std::string& line) {
    LogUtil::getLogger("com.kalvo.world2::PetController")->debug(line);
}

// The record an answer carries: the result of a result event, or the value itself.
std::shared_ptr<Object> answerOf(const Value& answer) {
    // A result event is decided here for good: if its result is no object the answer is null, and
    // the event itself is never taken for the record.
    if (auto event = answer.as<platform::ResultEvent>()) return event->result.as<Object>();
    return answer.as<Object>();
}

// A model without a parent room gives a null Text, which playTrick tests for before it goes on.
Text roomOf(const World2PetAvatarImplImpl& pet) {
    auto room = pet.parent();
    return room ? room->isrn() : Text();
}

std::shared_ptr<IMyProfileInfo> ownProfile() {
    auto user = Contexts::available(PetTricks::USER);
    auto me = user ? user->as<IUserHost>().authUser() : nullptr;
    return me ? me->profile() : nullptr;
}

// The profile may be a read-only view, and the write then goes to the profile behind it. Null or
// another class fits neither cast, and nothing is set. followMode passes Text() to record that no
// pet follows.
void setFollowingPet(const std::shared_ptr<IMyProfileInfo>& profile, const Text& petId) {
    if (auto view = std::dynamic_pointer_cast<ReadOnlyMyProfileInfo>(profile)) {
        if (const auto& own = view->profile()) own->setFollowingPet(petId);
    } else if (auto own = std::dynamic_pointer_cast<MyProfileInfo>(profile)) {
        own->setFollowingPet(petId);
    }
}

// The fault is delivered before feed or stroke returns, so the caller's responder runs inside the
// caller's own call. Without a responder nothing is built.
std::shared_ptr<IResponder> localFault(const Text& petId, const std::shared_ptr<IResponder>& responder) {
    if (responder) {
        auto fault = std::make_shared<platform::Fault>(Text(PetTricks::PET_NOT_FOUND),
                                                       Text("pet " + petId.str() + " is not shown in a room"));
        responder->fault(Value(std::make_shared<platform::FaultEvent>(fault, nullptr, nullptr)));
    }
    return responder;
}

// Compares the alias registered for the command's class instead of casting, so it holds for
// whichever class is registered under that name.
bool isStrokeCommand(const Object& command) {
    return platform::Runtime::current().classes().aliasForClass(command.classInfo()) == kStrokeCommandAlias;
}

}  // namespace

void IPetTrickHost::dispatchPetEvent(const std::shared_ptr<World2PetAvatarImplImpl>& pet, std::string_view type) {
    raisePetEvent(pet, type);
}

PetTricks::PetTricks(IPetTrickHost& host) : host_(host) {}

// Needed also when stop was not called: a listener left on the chat would outlive this object and
// go on answering true without reading a line.
PetTricks::~PetTricks() {
    detachChat();
}

// --- start and stop

void PetTricks::start() {
    if (running_) return;
    // Set before anything below: attachChat refuses to work while this is false, and so do the
    // callbacks bound with live.
    running_ = true;
    localeChange_ =
        texts::resources().addEventListener(Text(platform::ResourceManager::CHANGE), live(&PetTricks::loadTrickNames));
    // Read before the chat is taken, so the first line heard already finds the trick names in the
    // matcher.
    loadTrickNames();
    if (auto chat = Contexts::available(CHAT)) {
        takeChat(chat);
        return;
    }
    Contexts::watch(CHAT, live(&PetTricks::chatAppeared));
}

// Looks the context up again and takes nothing if the chat is not available at this moment.
void PetTricks::chatAppeared() {
    if (auto chat = Contexts::available(CHAT)) takeChat(chat);
}

void PetTricks::stop() {
    // Must come before chat_ is reset, since the listener can only be removed through the chat it
    // was added to.
    detachChat();
    chat_.reset();
    localeChange_.reset();
    running_ = false;
}

void PetTricks::takeChat(const std::shared_ptr<CallProxy>& chat) {
    chat_ = chat;
    // Without own pets no line can mean a trick, so the chat is just kept; ownPetNamesChanged
    // attaches the listener when the first name arrives.
    if (!host_.ownPetNames().empty()) attachChat();
}

void PetTricks::attachChat() {
    // Makes the call repeatable: ownPetNamesChanged comes here after each change of names, and a
    // second listener would play each trick twice.
    if (chatAttached_ || !chat_ || !running_) return;
    // Made once and kept, because the removal has to pass the same function object that was added.
    if (!chatListener_) {
        // The chat hears true whether or not the line meant a trick.
        chatListener_ = std::make_shared<Function>([line = live(&PetTricks::chatLine)](Args args) mutable -> Value {
            if (!args.empty() && args[0].isText()) line(args[0].asText().view());
            return Value(true);
        });
    }
    chat_->as<IChat>().addChatMessageListener(Text(), chatListener_);
    chatAttached_ = true;
}

void PetTricks::detachChat() {
    if (!chatAttached_) return;
    chatAttached_ = false;
    if (chat_ && chatListener_) chat_->as<IChat>().removeMessageListener(Text(), chatListener_);
}

void PetTricks::ownPetNamesChanged() {
    // The matcher is renewed before the listener is attached, so no line is matched against the
    // old names.
    rebuildMatcher();
    if (host_.ownPetNames().empty())
        detachChat();
    else
        attachChat();
}

// --- trick names and chat lines

void PetTricks::loadTrickNames() {
    commandMatchList_.clear();
    commandIdDict_.clear();
    auto& resources = texts::resources();
    // The id is the number in the key, not the position in the list. With "Sit" at 0, an empty
    // text at 1, "Roll" at 2 and no key 3, the list becomes (sit, 0), (roll, 2): a skipped text
    // leaves a gap and shifts nothing.
    for (int32_t n = 0;; ++n) {
        const Text text =
            resources.getString(Text(texts::world::BUNDLE), Text(std::string(TRICK_KEY) + std::to_string(n)));
        if (text.isNull()) break;
        if (text.empty()) continue;
        const std::string name = PetCommandMatcher::lower(text.view());
        commandMatchList_.emplace_back(name, n);
        // Overwrites an earlier equal name. If "roll" is both 2 and 5, the list keeps both entries
        // while the dictionary says 5.
        commandIdDict_[name] = n;
    }
    rebuildMatcher();
}

// The lookup is exact, so the name must be lower-cased already. -1 cannot be mistaken for a trick,
// as the ids start at 0.
int32_t PetTricks::commandId(std::string_view name) const {
    auto it = commandIdDict_.find(std::string(name));
    return it == commandIdDict_.end() ? -1 : it->second;
}

void PetTricks::rebuildMatcher() {
    matcher_.rebuild(host_.ownPetNames(), commandMatchList_);
}

void PetTricks::chatLine(std::string_view text) {
    const auto found = matcher_.match(text);
    if (!found) return;
    // Of two tricks with one name, the higher id is meant.
    const int32_t named = commandId(found->trick);
    // With "roll" at 2 and 5 the dictionary gives 5, whichever entry the matcher hit. The match's
    // own id serves if the dictionary does not know the name.
    const int32_t trickId = named >= 0 ? named : found->trickId;
    // Several own pets may share the name. playTrick checks each by itself, so a refusal for one
    // does not stop the others.
    for (const auto& pet : host_.ownRegisteredPets(found->name))
        if (pet) playTrick(pet->profileId(), trickId);
}

// --- tricks

int32_t PetTricks::getRequiredLevelForTrick(int32_t trickId) {
    return world2::PetCommands::requiredLevel(trickId);
}

// Uses the controller's cached profile if there is one and asks the profile manager otherwise. A
// missing manager, a running fetch and a failed one all count as not allowed, so the trick is
// refused now and can be asked for again.
bool PetTricks::isTrickAllowed(int32_t trickId, const Text& petId) {
    std::shared_ptr<PetProfile> profile = host_.cachedPetProfile(petId);
    if (!profile) {
        auto profiles = Contexts::available(contexts::ProfileManager);
        if (!profiles) return false;
        try {
            // While the fetch runs, a later attempt can pass.
            if (!readIfLoaded([&] { profile = profiles->as<IProfileHost>().getPetProfile(petId); })) return false;
        } catch (const std::exception& e) {
            debug("no profile of pet " + petId.str() + ": " + e.what());
            return false;
        }
    }
    // The level needed is itself enough: a trick that needs level 4 is refused at level 3 and
    // allowed at 4. A fetch that gave null refuses too.
    return profile && profile->level() >= getRequiredLevelForTrick(trickId);
}

std::shared_ptr<RoomService> PetTricks::roomService(const Text& roomId) const {
    return host_.roomService(roomId);
}

// Each check relies on the one before: the room is read from the registered model, and the service
// is looked up by that room. The caller gets no answer, so a refusal shows only in the debug log,
// and one for the level or a missing service not even there.
void PetTricks::playTrick(const Text& petId, int32_t trickId) {
    const std::string trick = std::to_string(trickId);
    auto pet = host_.registeredPet(petId);
    if (!pet) {
        debug("pet [" + petId.str() + "] not found to playTrick [" + trick + "]");
        return;
    }
    const Text room = roomOf(*pet);
    if (room.isNull()) {
        debug("missing room/parent at pet [" + petId.str() + "] unable to playTrick [" + trick + "]");
        return;
    }
    if (!running_ || !host_.running()) {
        debug("missing facade for pet [" + petId.str() + "] unable to playTrick [" + trick + "]");
        return;
    }
    // The lines from chatLine concern own pets already, but the method is public and can be called
    // with any pet id.
    if (pet->owner() != host_.authUserId()) {
        debug("playTrick [" + trick + "] on unowned pet [" + petId.str() + "]");
        return;
    }
    if (!isTrickAllowed(trickId, petId)) return;
    // Following is a lasting state of pet and profile, not a trick to be played, so it takes its
    // own path and never reaches the service's playTrick.
    if (trickId == world2::PetCommands::FOLLOW_ME || trickId == world2::PetCommands::DONT_FOLLOW) {
        followMode(petId, trickId);
        return;
    }
    auto service = roomService(room);
    if (!service) return;
    // Held weakly, so a request under way does not keep a model alive that has left the room.
    const std::weak_ptr<World2PetAvatarImplImpl> asked = pet;
    service->playTrick(
        makeResponder(live(&PetTricks::trickAnswered, asked, petId, room), live(&PetTricks::trickFaulted, petId)),
        petId, trickId);
}

// The answer counts only while the model that was asked is alive and still the one controlled
// under this id. A pet that left and came back has a new model, and an answer meant for the old
// one is dropped.
void PetTricks::trickAnswered(const std::weak_ptr<World2PetAvatarImplImpl>& asked, const Text& petId, const Text& room,
                              const Value& answer) {
    auto pet = asked.lock();
    if (!host_.running() || !pet) return;
    // Only the controlling client acts on the answer; the others hear the command.
    if (host_.controlledPet(petId) != pet) return;
    auto result = answerOf(answer);
    if (result && platform::toBoolean(result->get("status"))) {
        if (auto update = result->get("update").as<Object>()) host_.handleUpdate(room, update, false);
    } else {
        // Reached on a false or missing status and on an answer that is no record. A true status
        // without an update ends quietly above.
        host_.dispatchPetEvent(pet, REFUSE_TRICK);
    }
}

// No model was bound to the fault, so whichever model is controlled under the id now shows the
// refusal.
void PetTricks::trickFaulted(const Text& petId) {
    if (!host_.running()) return;
    if (auto controlled = host_.controlledPet(petId)) host_.dispatchPetEvent(controlled, REFUSE_TRICK);
}

void PetTricks::followModeAgain(const Text& petId, int32_t trickId) {
    if (host_.running()) followMode(petId, trickId);
}

// --- follow mode

void PetTricks::followMode(const Text& petId, int32_t trickId) {
    // The profile holds the id of one following pet. FOLLOW_ME therefore releases the pet named
    // there before it records the new one; DONT_FOLLOW clears it. Each change is made in the
    // profile or on the model first and then sent to the service.
    auto profile = ownProfile();
    auto profiles = Contexts::available(contexts::ProfileManager);
    const Text following = profile ? profile->followingPet() : Text();
    const bool anyFollows = !following.isNull() && !following.empty();
    // The names of the following pet and of this one; a pending one starts the step again.
    bool pending = false;
    auto nameOf = [&](const Text& id) -> Text {
        if (!profiles) return Text();
        try {
            auto base = profiles->as<IProfileHost>().getBasePetProfile(id);
            return base ? base->name() : Text();
        } catch (ItemPendingError& wait) {
            // Both names may still be loading. The flag lets only the first of them add a
            // responder; with two, followMode would run again twice.
            if (!pending) {
                pending = true;
                wait.addResponder(makeResponder(live(&PetTricks::followModeAgain, petId, trickId)));
            }
            return Text();
        } catch (const std::exception& e) {
            debug("no name of pet " + id.str() + ": " + e.what());
            return Text();
        }
    };
    const Text followingName = anyFollows ? nameOf(following) : Text();
    const Text name = nameOf(petId);
    // Nothing has been changed up to here, so running the whole step again repeats no change.
    if (pending) return;
    auto pet = host_.registeredPet(petId);
    const Text room = pet ? roomOf(*pet) : Text();
    if (trickId == world2::PetCommands::FOLLOW_ME) {
        // A following pet with the same name counts as this one. The null test matters when both
        // names could not be read: two null names must not pass for a match, or the command would
        // be ignored.
        if (anyFollows && (following == petId || (!followingName.isNull() && followingName == name))) return;
        if (anyFollows) {
            auto previous = host_.registeredPet(following);
            if (previous) previous->setIsFollowing(false);
            // Without a view of the following pet, its room is unknown: the new pet's room hears it.
            changePet(previous ? roomOf(*previous) : room, following, false);
            updateOnlineState();
        }
        setFollowingPet(profile, petId);
        // The model may have left while a name was being fetched; the profile is updated all the
        // same.
        if (pet) pet->setIsFollowing(true);
        changePet(room, petId, true);
        updateOnlineState();
        return;
    }
    // Told to a pet that is not the follower, the command leaves the follower alone. If the
    // profile names none, the step still runs and clears the flag on the model.
    if (anyFollows && following != petId) return;
    setFollowingPet(profile, Text());
    if (pet) pet->setIsFollowing(false);
    changePet(room, petId, false);
    updateOnlineState();
}

void PetTricks::changePet(const Text& roomId, const Text& petId, bool following) {
    auto service = roomService(roomId);
    if (!service) return;
    auto changes = makeObject();
    changes->set(Text("isFollowing"), Value(following));
    // Nobody waits for the outcome: the local state was changed before, and a failure does not
    // turn it back.
    service->changePet(std::make_shared<FireAndForgetResponder>(), petId, changes);
}

void PetTricks::updateOnlineState() {
    if (auto user = Contexts::available(USER)) user->as<IUserController>().updateOnlineState();
}

// --- feeding and stroking

void PetTricks::feed(const Text& petId, const std::shared_ptr<IProduct>& food,
                     const std::shared_ptr<IResponder>& responder) {
    auto pet = host_.registeredPet(petId);
    auto service = pet ? roomService(roomOf(*pet)) : nullptr;
    if (!pet || !service) {
        debug("PetController feeding not existing");
        localFault(petId, responder);
        return;
    }
    // The caller's responder goes to the service directly, so its answer does not depend on
    // running_. Missing food is sent as a null sku.
    service->feed(responder ? responder : std::make_shared<FireAndForgetResponder>(), petId,
                  food ? food->sku() : Text());
}

bool PetTricks::stroke(const Text& petId, const std::shared_ptr<IResponder>& responder) {
    auto pet = host_.registeredPet(petId);
    const Text room = pet ? roomOf(*pet) : Text();
    auto service = pet ? roomService(room) : nullptr;
    if (!pet || !service) {
        debug("PetController stroking not existing");
        localFault(petId, responder);
        return false;
    }
    // Counted as soon as the request is about to go out and not taken back on a refusal. With a
    // cached total of 41 the profile shows 42 before the server has answered.
    ++strokeCache_[petId.str()];
    if (auto cached = host_.cachedPetProfile(petId)) {
        cached->setLocalStrokeCount(cached->localStrokeCount() + 1);
        cached->setTotalStrokes(cached->totalStrokes() + 1);
    }
    // The model is held for the answer, and the caller hears it also when the pet's model has
    // left the room or the controller stopped meanwhile: its stroke button waits for it.
    auto update = live(&PetTricks::strokeAnswered, pet, petId, room);
    service->stroke(makeResponder(
                        [update, pet, responder](const Value& answer) mutable {
                            // The changes are applied first, so the caller finds them in place
                            // when its responder runs. After a stop update does nothing, and the
                            // caller is still answered.
                            update(answer);
                            if (responder) responder->result(Value(std::static_pointer_cast<Object>(pet)));
                        },
                        [responder](const Value& fault) {
                            if (responder) responder->fault(fault);
                        }),
                    petId);
    return true;
}

void PetTricks::strokeAnswered(const std::shared_ptr<World2PetAvatarImplImpl>& pet, const Text& petId, const Text& room,
                               const Value& answer) {
    if (!host_.running()) return;
    auto result = answerOf(answer);
    auto update = result ? result->get("update").as<Object>() : nullptr;
    // The model must still be the registered one to be changed or to show a refusal. The stroke
    // total further down belongs to the profile and is taken even if the model has gone.
    if (host_.registeredPet(petId) == pet) {
        if (result && platform::toBoolean(result->get("status"))) {
            if (update) host_.handleUpdate(room, update, true);
        } else {
            host_.dispatchPetEvent(pet, REFUSE_TRICK);
        }
    }
    auto command = update ? update->get("command").as<Object>() : nullptr;
    // The server's total is written only to a profile that is already there; asking first matters
    // because getPetProfile can throw while a profile is being fetched.
    if (command && isStrokeCommand(*command))
        if (auto profiles = Contexts::available(contexts::ProfileManager);
            profiles && profiles->as<IProfileHost>().hasPetProfile(petId))
            if (auto full = profiles->as<IProfileHost>().getPetProfile(petId))
                full->setTotalStrokes(platform::toInt32(command->get("totalStrokes")));
}

int32_t PetTricks::strokeCount(const Text& petId) const {
    // Looked up with find, because operator[] would add an entry for the pet and hasStrokes would
    // then answer true for it.
    auto it = strokeCache_.find(petId.str());
    return it == strokeCache_.end() ? 0 : it->second;
}

bool PetTricks::hasStrokes(const Text& petId) const {
    return strokeCache_.find(petId.str()) != strokeCache_.end();
}

}  // namespace kalvo
