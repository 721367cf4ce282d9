/*
 * Drives a pet in a room: it poses, walks, looks for baskets, sleeps, eats and speaks. Commands
 * ask the ActionCreator for a list of actions and put it on the pet as its own queue; a null list
 * leaves the queue as it was. Poses go through act, which turns into a random walk when the pet
 * lies in a basket, and walks are checked by the room's path finder first. Eating and speaking
 * also send a message to the room. The pet model, profile record and path finder are fetched by
 * initialize and released by dispose, after which the commands find no pet to act on.
 */
#include "module/world2/avatar/controller/World2PetMediator.h"

#include <cmath>
#include <exception>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mapping/Mapping.h"
#include "core/profile/PetProfileData.h"
#include "core/profile/UserProfileData.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/Services.h"
#include "domain/Log.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/services/Services.gen.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/avatar/ActionCreator.h"
#include "module/world2/avatar/IAvatarRoom.h"
#include "module/world2/avatar/Vector2D.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/avatar/actions/AbstractAvatarOrPetAction.h"
#include "module/world2/avatar/view/PetAvatarMc.h"
#include "module/world2/objects/IWorld2ObjectMediator.h"
#include "module/world2/objects/World2AvatarContainerPartImpl.h"
#include "module/world2/objects/World2ChairObjectImpl.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IMediator.h"

namespace kalvo {

namespace {

constexpr std::string_view kLogClass = "com.kalvo.world2::World2PetMediator";

std::shared_ptr<IKalvoLogger> logger() {
    return LogUtil::getLogger(kLogClass);
}

double random01() {
    return platform::EventLoop::current().random().next();
}

// A whole number from 0 to n, the ends half as likely as the others.
double roundedRandom(double n) {
    return std::round(random01() * n);
}

// Gives the receiver a point of its own, apart from the pet's or the owner's live position. Null
// stays null.
std::shared_ptr<P2D> copyOf(const std::shared_ptr<P2D>& p) {
    if (!p) return nullptr;
    auto c = std::make_shared<P2D>();
    c->setX(p->x());
    c->setY(p->y());
    return c;
}

std::shared_ptr<ArrayCollection> typesOf(const std::shared_ptr<Array>& types) {
    // Null stays null and does not become an empty list, so moveAvatar can tell that no actions
    // were asked for.
    if (!types) return nullptr;
    auto list = std::make_shared<ArrayCollection>();
    for (const Value& t : types->items()) list->addItem(t);
    return list;
}

std::shared_ptr<Array> arrayOf(const std::vector<std::string_view>& types) {
    auto list = makeArray();
    for (auto t : types) list->push(Value(Text(t)));
    return list;
}

bool isOneOf(std::string_view type, std::initializer_list<std::string_view> types) {
    for (auto t : types)
        if (type == t) return true;
    return false;
}

// A wire record of the shared model, made by its alias so that it travels under it.
std::shared_ptr<Object> makeRecord(const platform::ClassRegistry& classes, std::string_view alias) {
    const ClassInfo* cls = classes.classForAlias(alias);
    // An unknown alias or a class that makes no object ends the send with an error. From eat it is
    // logged and thrown on; from say it goes straight to the caller.
    if (!cls) throw Error("no class for " + std::string(alias));
    auto record = cls->create();
    if (!record) throw Error("cannot make " + std::string(alias));
    return record;
}

}  // namespace

// Class info written by hand: it is named by its CLASS_NAME constant, which its code uses too.
const ClassInfo& World2PetMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = CLASS_NAME, .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<World2PetMediator>());
                                 }});
    return info;
}

std::vector<const InterfaceDesc*> World2PetMediator::listNotificationInterests() const {
    // The base's interests are not added here, unlike in the own avatar's mediator: the pet
    // listens for IPetActionProvider alone.
    return {&IPetActionProvider::desc};
}

std::shared_ptr<PetAvatarMc> World2PetMediator::petMC() const {
    // Null while there is no clip, or when the clip is of another kind, so callers test the
    // result.
    return std::dynamic_pointer_cast<PetAvatarMc>(avatarMC());
}

std::shared_ptr<World2Room> World2PetMediator::room() const {
    return pet_ ? avatarRoomOf(pet_->parent()) : nullptr;
}

std::shared_ptr<IContextFacade> World2PetMediator::roomContext() const {
    return contextOfModel(room().get());
}

bool World2PetMediator::roomEditing() const {
    auto context = roomContext();
    // Without a room context the room counts as not being edited.
    return context && context->currentState().view() == "editing";
}

std::shared_ptr<P2D> World2PetMediator::position() const {
    return pet_ ? copyOf(pet_->screenPosition()) : nullptr;
}

int32_t World2PetMediator::authUserId() {
    // 0 stands for no pet, and so for no known user.
    return pet_ ? pet_->authUserId() : 0;
}

double World2PetMediator::speed() const {
    auto context = facade();
    if (!context) return 1;
    const Value speed = context->getValue("speed");
    // The pet's context may set a speed; a missing, zero, negative or non-finite value falls back
    // to 1. So 2.5 is used as it is, while 0 or -2 gives 1.
    if (speed.isNullish()) return 1;
    const double value = platform::toNumber(speed);
    return std::isfinite(value) && value > 0 ? value : 1;
}

std::string_view World2PetMediator::currentType() const {
    const auto current = pet_ ? pet_->currentAction() : nullptr;
    const auto& type = current ? current->type() : nullptr;
    // The returned view does not own its text, so callers compare it before they put a new queue
    // on the pet. An empty view means no current action or no type.
    return type && !type->val().isNull() ? type->val().view() : std::string_view();
}

// --- lifecycle

void World2PetMediator::initialize() {
    actionCreator_ = &ActionCreator::getInstance();
    auto context = facade();
    // The cast also rejects a Model of another class. The mediator then stays without a pet, and
    // the steps below are skipped.
    pet_ =
        context ? std::dynamic_pointer_cast<World2PetAvatarImplImpl>(context->retrieveProxy(Text("Model"))) : nullptr;
    setAvatar(pet_);
    if (!pet_) return;
    auto profiles = Contexts::available(contexts::ProfileManager);
    if (profiles) petProfileData_ = profiles->as<IProfileHost>().getPetProfileData(pet_->profileId());
    // The test for 0 matters: a pet without an owner would otherwise count as the user's own when
    // the user id is 0 too.
    isOwnAvatar_ = pet_->owner() != 0 && pet_->owner() == authUserId();
    if (auto roomFacade = roomContext())
        pathFinder_ = std::dynamic_pointer_cast<IPathMediator>(roomFacade->retrieveMediator(Text("PathMediator")));
    // A pet in a room being edited is not handed to the pet controller. registered_ remembers the
    // outcome, so dispose does not take out a pet that was not put in.
    if (!roomEditing()) {
        if (auto controller = Contexts::available(PET_CONTROLLER)) {
            controller->as<IPetController>().registerPet(pet_);
            registered_ = true;
        }
    }
    if (!profiles) return;
    // The profile may not be at hand yet. The read is then left unfinished here, and
    // basePetProfileArrived takes the answer when it comes.
    readOrRetry([&] { pet_->setBaseProfile(profiles->as<IProfileHost>().getBasePetProfile(pet_->profileId())); },
                weakly(&World2PetMediator::basePetProfileArrived));
}

void World2PetMediator::basePetProfileArrived(const Value& answer) {
    // The answer can arrive after dispose while the mediator object is still alive, so being alive
    // is not enough of a test.
    if (disposed_) return;
    // The cache answers with the profile or with a result event that carries it.
    auto profile = answer.as<BasePetProfile>();
    if (auto event = answer.as<platform::ResultEvent>(); !profile && event)
        profile = event->result.as<BasePetProfile>();
    if (!profile || !pet_) return;
    pet_->setBaseProfile(profile);
    applyBaseProfile();
}

void World2PetMediator::applyBaseProfile() {
    // Without a clip nothing is lost: createMC reads the profile from the pet when it makes one.
    if (auto clip = petMC(); clip && pet_) clip->setBaseProfileInfo(pet_->baseProfile());
}

void World2PetMediator::createMC() {
    auto context = facade();
    // Without a context the clip is still made, but with no loading queue.
    auto clip = std::make_shared<PetAvatarMc>(pet_, context ? context->loadingQueue() : nullptr);
    if (pet_) clip->setBaseProfileInfo(pet_->baseProfile());
    // The pet's automation name: tools and tours find a pet on the stage by it.
    if (pet_ && !pet_->profileId().isNull()) clip->setName(Text("pet_" + pet_->profileId().str()));
    setAvatarMC(std::move(clip));
}

void World2PetMediator::actionChange(Event* event) {
    BaseAvatarMediator::actionChange(event);
    // The base handles the change first, so the clip is given the strategy that holds after it.
    if (auto clip = petMC()) clip->setCurrentActionStrategy(currentActionStrategy_);
}

void World2PetMediator::screenPositionChanged(Event* event) {
    // Published before the clip moves: the pet's overlay follows the record.
    if (petProfileData_ && pet_) petProfileData_->setAvatarScreenPosition(pet_->screenPosition());
    BaseAvatarMediator::screenPositionChanged(event);
}

void World2PetMediator::dispose() {
    // Set before the rest, so a profile answer that comes in during or after the cleanup is
    // ignored.
    disposed_ = true;
    // Unregistering needs both the pet and its room, so it comes before either is let go.
    if (registered_ && pet_ && !roomEditing())
        if (auto controller = Contexts::available(PET_CONTROLLER)) controller->as<IPetController>().unregisterPet(pet_);
    registered_ = false;
    BaseAvatarMediator::dispose();
    disposeStrategy();
    if (auto clip = petMC()) {
        clip->setBaseProfileInfo(nullptr);
        // The clip leaves the stage before it is disposed, and the mediator lets go of it last.
        if (auto parent = clip->parent()) parent->removeChild(clip);
        clip->dispose();
        setAvatarMC(nullptr);
    }
    // The model may be held elsewhere too, so its profile is cleared before this reference is
    // dropped.
    if (pet_) pet_->setBaseProfile(nullptr);
    pet_.reset();
    setAvatar(nullptr);
    pathFinder_.reset();
    actionCreator_ = nullptr;
    messagingManager_.reset();
    // The record comes from the profile manager and can outlive this mediator. Clearing the
    // position tells its readers that the pet is no longer on the screen.
    if (petProfileData_) petProfileData_->setAvatarScreenPosition(nullptr);
    petProfileData_.reset();
}

// --- acting

void World2PetMediator::act(const std::vector<std::string_view>& types) {
    act(arrayOf(types));
}

void World2PetMediator::act(const std::shared_ptr<Array>& types) {
    if (!pet_ || !actionCreator_) return;
    // A pet in its basket gets out by a walk and does the actions where it ends.
    if (isOneOf(currentType(), {"PET_CHAIR_LIE", "PET_CHAIR_SLEEP"})) {
        walkToRandom(types);
        return;
    }
    // The current strategy is passed along so the new actions can follow on from what the pet is
    // doing. If no list comes back, the pet carries on.
    if (auto list = actionCreator_->actAvatar(pet_, currentActionStrategy_.get(), typesOf(types)))
        pet_->setOwnActionQueue(list);
}

void World2PetMediator::idle() {
    act({"IDLE"});
}
void World2PetMediator::stand() {
    act({"STAND"});
}
void World2PetMediator::lie() {
    act({"PET_LIE"});
}
void World2PetMediator::sit() {
    act({"PET_SIT"});
}
void World2PetMediator::playDead() {
    act({"PET_PLAYDEAD"});
}
void World2PetMediator::dance() {
    act({"DANCE"});
}
void World2PetMediator::beg() {
    // The types are given in order: the pet begs first and then sits, so it does not stay in the
    // begging pose. A jump ends in standing the same way.
    act({"PET_BEG", "PET_SIT"});
}
void World2PetMediator::jump() {
    act({"PET_JUMP", "STAND"});
}

// --- walks

void World2PetMediator::walkToRandom(std::shared_ptr<Array> actions, int32_t step, int32_t distance) {
    double reach = distance;
    // The default distance also means "vary it": a random value of 0.5 adds 20 to it. Another
    // distance is used exactly as given.
    if (distance == DEFAULT_DISTANCE) reach = DEFAULT_DISTANCE + std::floor(random01() * 40);
    auto context = facade();
    if (!context || !pet_) return;
    // A cancelable event asks the context first. A listener that prevents it stops the walk, and
    // the actions meant for its end are not queued either.
    auto veto = std::make_shared<platform::Event>(Text(MOVE_RANDOM_OVERRIDE), true, true);
    context->dispatchEvent(veto);
    if (veto->isDefaultPrevented()) return;
    const auto at = pet_->screenPosition();
    if (!at) return;
    const Vector2D here(at->x(), at->y());

    std::shared_ptr<WorldBaseAvatar> owner;
    auto r = room();
    const auto& base = pet_->baseProfile();
    if (base && r && r->avatarsById()) {
        // The owner in the loaded profile goes first, and the model's own value fills in when that
        // is 0. An owner who is not in the room is simply not found, and the pet picks a random
        // direction.
        const int32_t ownerId = base->owner() != 0 ? base->owner() : pet_->owner();
        owner = r->avatarsById()->get("Avatar" + std::to_string(ownerId)).as<WorldBaseAvatar>();
    }
    std::shared_ptr<Vector2D> v;
    // Steps 0, 3 and 6 head for the owner, steps 1, 2, 4 and 5 for a random point, so the pet
    // stays loosely around its owner without following closely.
    if (owner && owner->screenPosition() && step % 3 == 0) {
        v = Vector2D::subtractVector(*Vector2D::fromPoint(*owner->screenPosition()), here);
        if (v->length() > DEFAULT_DISTANCE) {
            // Toward the owner, give or take.
            v->setLength(v->length() + roundedRandom(80) - 40);
            v->setW(v->w() + roundedRandom(10) - 5);
        } else {
            // Close by: on past the owner.
            v->setLength(reach);
        }
    } else {
        const double w = r ? r->w() : 0;
        const double h = r ? r->h() : 0;
        // The random point gives the direction alone, since the length is set to the reach
        // afterwards. The end may therefore lie outside the room, which is left to the path finder
        // in walkTo.
        const Vector2D point(roundedRandom(w), roundedRandom(h));
        v = Vector2D::subtractVector(point, here);
        v->setLength(reach);
    }
    walkTo(Vector2D::addVector(here, *v)->toPoint(), std::move(actions));
}

void World2PetMediator::walkTo(std::shared_ptr<P2D> target, std::shared_ptr<Array> actions) {
    if (!pet_ || !actionCreator_ || !target) return;
    const auto at = position();
    // With no path finder, no position or no acceptable target, the destination is null.
    // moveAvatar is still asked, and if it returns no list the attempt ends in the debug line
    // below.
    auto destination = pathFinder_ && at ? pathFinder_->validateDestination(copyOf(at), target) : nullptr;
    auto list = actionCreator_->moveAvatar(pathFinder_.get(), pet_, currentActionStrategy_.get(), destination, speed(),
                                           nullptr, false, typesOf(actions), false, false, false);
    if (list) {
        pet_->setOwnActionQueue(list);
        return;
    }
    auto text = [](double n) { return platform::toDisplayText(Value(n)).str(); };
    logger()->debug("no path found screen " + (at ? text(at->x()) + "/" + text(at->y()) : std::string("null")) + " > " +
                    text(target->x()) + "/" + text(target->y()));
}

void World2PetMediator::comeHere() {
    if (!pet_ || !actionCreator_) return;
    auto profiles = Contexts::available(contexts::ProfileManager);
    if (!profiles) return;
    auto owner = profiles->as<IProfileHost>().getUserProfileData(pet_->owner());
    // Without the owner in the room there is nowhere to come to.
    auto target = owner ? copyOf(owner->avatarScreenPosition()) : nullptr;
    const auto at = position();
    if (!target || !at || !pathFinder_) return;
    auto destination = pathFinder_->validateDestination(copyOf(at), target);
    // Standing is the action for the end of the walk, so the pet waits beside its owner.
    auto list = actionCreator_->moveAvatar(pathFinder_.get(), pet_, currentActionStrategy_.get(), destination, speed(),
                                           nullptr, false, typesOf(arrayOf({"STAND"})), false, false, false);
    if (list) pet_->setOwnActionQueue(list);
}

// --- baskets

std::shared_ptr<IWorld2AvatarContainerPart> World2PetMediator::findFreeBasket() const {
    auto r = room();
    if (!r || !r->children()) return nullptr;
    std::vector<std::shared_ptr<IWorld2AvatarContainerPart>> free;
    // Looks two levels deep: chairs are taken from the containers directly in the room. A chair
    // counts when its type is the basket type and nobody sits in it.
    for (const auto& [uid, item] : r->children()->members().entries()) {
        auto container = item.as<World2ObjectContainer>();
        if (!container || !container->children()) continue;
        for (const auto& [objectUid, value] : container->children()->members().entries()) {
            auto basket = value.as<World2ChairObjectImpl>();
            if (!basket || basket->type().view() != BASKET_TYPE || basket->sitter()) continue;
            // A basket whose part lacks a position (room files are checked only on save) takes no pet.
            auto part = basket->getAvatarContainerPart();
            if (part && part->sitPosition() && part->standPosition()) free.push_back(part);
        }
    }
    if (free.empty()) return nullptr;
    // Picks one at random: with three baskets, 0.5 gives index 1. The cap on the next line covers
    // a random value of exactly 1, which would give index 3, past the end.
    auto index = static_cast<std::size_t>(std::floor(random01() * static_cast<double>(free.size())));
    return free[std::min(index, free.size() - 1)];
}

std::shared_ptr<P2D> World2PetMediator::basketDestination(
    const std::shared_ptr<IWorld2AvatarContainerPart>& part) const {
    // The part's interface is left for its Object side, because the basket is reached by the
    // property "parent". From there the basket's own context leads to the mediator that knows the
    // stand point. A break in this chain gives null.
    auto* partObject = dynamic_cast<Object*>(part.get());
    if (!partObject) return nullptr;
    auto basket = partObject->get("parent").as<World2Object>();
    if (!basket) return nullptr;
    auto context = contextOfModel(basket.get());
    auto mediator = context ? std::dynamic_pointer_cast<IWorld2ObjectMediator>(
                                  context->retrieveMediator(Text(IWorld2ObjectMediator::NAME)))
                            : nullptr;
    return mediator ? mediator->standPoint(*part) : nullptr;
}

void World2PetMediator::basket() {
    if (!pet_ || !actionCreator_) return;
    // A pet already lying in a basket stays there and does not walk to another.
    if (currentType() == "PET_CHAIR_LIE") return;
    auto part = findFreeBasket();
    // With no free basket the pet lies down where it is.
    if (!part) {
        act({"PET_LIE"});
        return;
    }
    auto list = actionCreator_->moveAvatar(pathFinder_.get(), pet_, currentActionStrategy_.get(),
                                           basketDestination(part), speed(), part, false, nullptr, false, false, false);
    if (list) pet_->setOwnActionQueue(list);
}

void World2PetMediator::sleep() {
    if (!pet_ || !actionCreator_) return;
    const std::string_view type = currentType();
    // A pet that is asleep keeps its queue, and its time to wake is not started again.
    if (isOneOf(type, {"SLEEP", "PET_CHAIR_SLEEP"})) return;
    if (type == "PET_CHAIR_LIE") {
        // Falls asleep where it lies, and stays: a sleeping pet does not go basket hunting.
        const auto& current = currentActionStrategy_ ? currentActionStrategy_->action() : pet_->currentAction();
        auto* positioned = dynamic_cast<IAvatarPositionAction*>(current.get());
        auto* from = dynamic_cast<Object*>(current.get());
        auto lie = std::make_shared<AvatarLieAction>();
        lie->setType(std::make_shared<AvatarActionType>(Text("PET_CHAIR_SLEEP")));
        // The sleep follows directly on the current action: after sequence id 7 it gets 8, or 0
        // when there is no current action.
        lie->setSequenceId(current ? current->sequenceId() + 1 : 0);
        if (positioned) {
            // Position and attitude are carried over so that the pet does not shift or turn as it
            // falls asleep.
            lie->setPosition(copyOf(positioned->position()));
            lie->setAttitude(positioned->attitude());
        }
        if (from) {
            // Stand position and bed are read by property name and kept in the new action. Without
            // them the sleep would lose its link to the basket and the place to stand beside it.
            if (auto stand = from->get("standPos").as<P2D>()) lie->setStandPos(copyOf(stand));
            lie->setBed(from->get("bed"));
        }
        auto list = std::make_shared<ArrayCollection>();
        list->addItem(Value(std::static_pointer_cast<Object>(lie)));
        // The list goes on the pet directly, without the action creator, as there is no way to
        // walk.
        pet_->setOwnActionQueue(list);
        // Written after the queue, for the same reason as at the end of this method.
        pet_->setTtw(SLEEP_TTW);
        return;
    }
    if (auto part = findFreeBasket()) {
        // The call matches the one in basket except for the last flag but one, which is true here:
        // the walk is to end in sleep and not just in lying down.
        auto list =
            actionCreator_->moveAvatar(pathFinder_.get(), pet_, currentActionStrategy_.get(), basketDestination(part),
                                       speed(), part, false, nullptr, false, true, false);
        if (!list) return;
        pet_->setOwnActionQueue(list);
        pet_->setTtw(SLEEP_TTW);
        return;
    }
    // Sleeps on the spot. The basket branch in act cannot take over here, because both basket
    // types have been dealt with above.
    act({"SLEEP"});
    // Sending resets the time to wake; the sleep's own is written after it.
    pet_->setTtw(SLEEP_TTW);
}

// --- messages

void World2PetMediator::sendToRoom(std::string_view subtopicPrefix, std::string_view type,
                                   const std::shared_ptr<Object>& body) {
    auto r = room();
    // Failures are thrown and not skipped, so the caller learns that the room heard nothing.
    if (!r || r->isrn().isNull()) throw Error(Text("the pet is in no room"));
    // Fetched at the first message and kept until dispose, so a pet that sends nothing does not
    // need the manager.
    if (!messagingManager_) messagingManager_ = Contexts::available(contexts::RPCManager);
    if (!messagingManager_) throw Error(Text("no messaging manager"));
    auto message = std::make_shared<platform::AsyncMessage>();
    message->body = Value(body);
    // The header names the kind of message, so a receiver can tell what the body is before reading
    // it.
    message->setHeader("KalvoType", Value(Text(type)));
    messagingManager_->as<IMessagingManager>().sendToRoom(r->isrn(),
                                                          Text(std::string(subtopicPrefix) + r->isrn().str()), message,
                                                          std::make_shared<FireAndForgetResponder>());
}

void World2PetMediator::eat() {
    // Marks how far the method got, for the failure log: 0 is the action itself, 1 the making of
    // the record, 2 the sending.
    int step = 0;
    try {
        // The pet starts eating before the room is told, so a failed message does not take back
        // the action shown here.
        act({"PET_EAT"});
        step = 1;
        auto notice = makeRecord(runtime().classes(), "com.kalvo.domain.PetActionMessage");
        notice->set(Text("petId"), Value(pet_ ? pet_->profileId() : Text()));
        notice->set(Text("senderId"), Value(authUserId()));
        notice->set(Text("action"), Value(Text(SHOW_FEED)));
        step = 2;
        sendToRoom(Services::ROOM_SUBTOPIC_PREFIX, PET_ACTION_TYPE, notice);
        step = 3;
    } catch (const std::exception& e) {
        logEatFailure(e.what(), step);
        // Logging does not settle the failure: the caller still receives the original exception.
        throw;
    }
}

void World2PetMediator::logEatFailure(const std::string& what, int step) {
    // Has its own try so that a problem while logging cannot take the place of the exception that
    // eat is about to throw on.
    try {
        std::string text = "Investigate WORLD-13446";
        // The value labelled profileId is the signed-in user's id; the pet's own id follows under
        // petId.
        std::string message =
            text + "\n" + what + "\nclass: " + toString().str() + "\nprofileId: " + std::to_string(authUserId());
        const Text& version = Mapping::getInstance().runtimeVersion;
        // The version line is left out when the version has not been set.
        if (!version.isNull() && !version.empty() && version != "unset") message += "\nair version: " + version.str();
        message += "\npetId: " + (petProfileData_ ? petProfileData_->profileId().str() : std::string("null")) +
                   "\nstopping a p == " + std::to_string(step);
        auto entry = std::make_shared<LogMessage>();
        entry->setShortMessage(Text(text));
        entry->setMessage(Text(message));
        entry->setFaultCode(Text("Error.PetEat"));
        entry->setLogSeverity(std::make_shared<LogSeverity>(Text(LogSeverity::Notice_VALUE)));
        auto rpc = Contexts::available(contexts::RPCManager);
        auto email = rpc ? std::dynamic_pointer_cast<EmailService>(
                               rpc->as<IRPCManager>().getRemoteService(Text(Services::EMAIL)))
                         : nullptr;
        // Without the email service the entry is dropped. The responder expects no answer, so
        // nothing waits on the log.
        if (email) email->log(std::make_shared<FireAndForgetResponder>(), entry);
    } catch (const std::exception& e) {
        logger()->warn("the eat failure was not logged: " + std::string(e.what()));
    }
}

void World2PetMediator::say(Text localeBundle, Text localeKey, std::shared_ptr<Array> keyParameters) {
    // The line travels as bundle, key and parameters and not as finished text, so the wording is
    // looked up where it is shown. Unlike eat, a failure here goes to the caller without being
    // logged.
    auto line = makeRecord(runtime().classes(), "com.kalvo.domain.PetChatMessage");
    line->set(Text("bundle"), Value(localeBundle));
    line->set(Text("resource"), Value(localeKey));
    // Missing parameters are written as an explicit null, so the field is set on the record either
    // way.
    line->set(Text("parameters"),
              keyParameters ? Value(std::static_pointer_cast<Object>(keyParameters)) : Value::null());
    line->set(Text("senderId"), Value(authUserId()));
    line->set(Text("profileId"), Value(pet_ ? pet_->profileId() : Text()));
    sendToRoom(Services::CHAT_SUBTOPIC_PREFIX, PET_CHAT_TYPE, line);
}

}  // namespace kalvo
