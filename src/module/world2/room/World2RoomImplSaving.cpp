// The room model's save: pictures, declarations and the commit of the room form, then what
// follows the server's answer (moved items, the trash, the cycle message and entering again).

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/or/ObjectPublisher.h"
#include "core/or/ObjectStoreDescription.h"
#include "core/or/ResourceRefImpl.h"
#include "core/persistence/PersistenceUtil.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/utils/UserTasks.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/content/AttachmentInterfaces.h"
#include "domain/content/Attachments.gen.h"
#include "domain/content/References.gen.h"
#include "domain/forms/FormEvent.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/ReadOnlyMyProfileInfo.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomMessages.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/services/RoomService.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/bubbles/HLOBubbleManager.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/World2.texts.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/objects/World2UserImageObjectImpl.h"
#include "module/world2/room/RoomViewMembers.h"
#include "module/world2/room/ShopTileOf.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/view/LineItemMoveInfoWindow.h"
#include "module/world2/room/view/RoomSaveReminder.h"
#include "platform/display/BitmapData.h"
#include "platform/events/Event.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/ServerLog.h"
#include "runtime/logging/Trazer.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {
namespace {

using roommodel::availableContext;
using roommodel::ignoring;
using roommodel::itemsOf;
using roommodel::remoteService;
using roommodel::resultOf;
using roommodel::signedOnProfileId;

// commitChanges appends the room's sku to this to find the template's picture, used when the room
// itself gives no snapshot.
constexpr const char* kFallBackPrefix = "resource:/RoomTemplates/Preview/";
constexpr const char* kSaving = "saving";

// Holds the picture loader once per runtime, not per room: setFallBackPictureLoader fills it and
// every room's commitChanges reads it.
struct FallBackLoaderHolder {
    World2RoomImpl::FallBackPictureLoader loader;
};

FallBackLoaderHolder& fallBackLoader() {
    return platform::perRuntime<FallBackLoaderHolder>();
}

void setRoomStatus(std::string_view status) {
    if (auto gui = availableContext(contexts::GuiManager)) gui->as<IGuiManager>().setRoomStatus(Text(status));
}

void unblockGui() {
    if (auto gui = availableContext(contexts::GuiManager)) gui->as<IGuiManager>().unblockGui();
}

void showError(int32_t level, const Text& text) {
    if (auto errors = availableContext(contexts::ErrorManager)) errors->as<IErrorManager>().showErrorText(level, text);
}

// Reaches the manager through the context of the RPC manager's entry. The result is null when the
// entry, its context or the mediator is missing, and onHighlightAndRemoveDone then stores no
// pictures.
std::shared_ptr<IRPCManager> rpcManager() {
    auto rpc = availableContext(contexts::RPCManager);
    if (!rpc) return nullptr;
    auto context = rpc->facade();
    return context ? std::dynamic_pointer_cast<IRPCManager>(context->retrieveMediator(Text("RPCManager"))) : nullptr;
}

std::shared_ptr<IMyProfileInfo> ownProfile() {
    auto user = availableContext(contexts::User);
    auto authUser = user ? user->as<IUserHost>().authUser() : nullptr;
    return authUser ? authUser->profile() : nullptr;
}

// The profile may come as a read-only view around the real one. The view is opened so that the
// write lands in the profile behind it; a profile of any other type stays as it is.
void clearFollowingPet(const std::shared_ptr<IMyProfileInfo>& profile) {
    if (auto view = std::dynamic_pointer_cast<ReadOnlyMyProfileInfo>(profile)) {
        if (const auto& own = view->profile()) own->setFollowingPet(Text());
    } else if (auto own = std::dynamic_pointer_cast<MyProfileInfo>(profile)) {
        own->setFollowingPet(Text());
    }
}

// Describes one picture for the form: its address is the room's base path plus the file, so base
// "a/b" and file "Thumb" give "resource:a/b/Thumb". Updates are allowed because each save writes
// to the same address again.
std::shared_ptr<ResourceAttachment> attachment(const Text& basePath, std::string_view file, std::string_view name,
                                               std::shared_ptr<ByteArray> data) {
    auto a = std::make_shared<ResourceAttachment>();
    a->setUri(Text("resource:" + basePath.str() + "/" + std::string(file)));
    a->setAllowUpdate(true);
    a->setManaged(false);
    a->setData(std::move(data));
    a->setName(Text(name));
    return a;
}

// An object has no line item id of its own; the id belongs to the container it stands in. The
// result is 0 if the object has no parent or the parent has no inventory info.
int32_t lineItemIdOf(const Value& object) {
    auto* persistable = object.asPtr<World2Object>();
    auto container = persistable ? persistable->parent() : nullptr;
    auto info = container ? container->inventoryInfo() : nullptr;
    return info ? info->lineItemId() : 0;
}

bool hasEntries(const std::shared_ptr<ArrayCollection>& list) {
    return list && list->length() > 0;
}

// The line item ids of the infos, but those in `skip`.
std::shared_ptr<Array> lineItemIdsOf(const std::shared_ptr<ArrayCollection>& infos,
                                     const std::set<int32_t>& skip = {}) {
    // The list must not be null. Both callers work on trash that hasEntries has accepted.
    auto ids = makeArray();
    for (const auto& item : infos->items()) {
        auto id = World2RoomImpl::mapInventoryInfoToLineItemId(item.as<InventoryInfo>());
        if (!skip.count(id->id())) ids->push(Value(std::static_pointer_cast<Object>(id)));
    }
    return ids;
}

}  // namespace

void World2RoomImpl::setFallBackPictureLoader(FallBackPictureLoader loader) {
    fallBackLoader().loader = std::move(loader);
}

void World2RoomImpl::dispatchRoomEvent(std::string_view type) {
    if (const auto& context = facade()) context->dispatchEvent(std::make_shared<Event>(Text(type)));
}

// --- starting a save

void World2RoomImpl::commitChanges(bool useOptionalSavedTarget, bool suppressRoomStatus,
                                   std::shared_ptr<ArrayCollection> inventoryInfosToDelete) {
    if (!inRoomContext()) return;
    // The trash is kept in a member because it may be deleted only after the server has accepted
    // the save, several asynchronous steps later.
    inventoryInfosToDelete_ = std::move(inventoryInfosToDelete);
    std::shared_ptr<Function> callback;
    ValueList arguments;
    // Leaving the room can wait for the save: the reminder's callback and its arguments travel
    // along in the SaveStep and then in updateToken_ until doAfterCycleMessage uses them. They are
    // read before the leave window is removed below.
    if (saveReminder_ && useOptionalSavedTarget) {
        callback = saveReminder_->callback();
        arguments = saveReminder_->params();
        if (const auto& started = saveReminder_->callbackSaveStarted()) started->call({});
    }
    removeLeaveWindow();
    // An invalid room ends the attempt before saving_ is set. The member doubles as a guard, so
    // repeated attempts do not stack dialogs.
    if (!isValid()) {
        if (roomNotValidDialog_) return;
        roomNotValidDialog_ = std::make_shared<RoomSaveButNotValidReminder>();
        roomNotValidClose_ =
            roomNotValidDialog_->addEventListener(Text("close"), weakly(this, &World2RoomImpl::closeRoomNotValid));
        if (auto gui = availableContext(contexts::GuiManager)) {
            gui->as<IGuiManager>().addWindow(roomNotValidDialog_);
            gui->as<IGuiManager>().moveWindowIfCloseButtonHidden(roomNotValidDialog_);
        }
        return;
    }
    // Starts from a fresh step, so nothing of an earlier save leaks in. The member bridges the
    // wait for the fallback picture; commitFullSave then copies it and passes the copy from step
    // to step.
    continueChangeObjects_ = SaveStep{};
    continueChangeObjects_.useOptionalSavedTarget = useOptionalSavedTarget;
    continueChangeObjects_.delayedRoomChangeCallback = std::move(callback);
    continueChangeObjects_.delayedRoomChangeArguments = std::move(arguments);
    suppressRoomStatus_ = suppressRoomStatus;
    // Must be set before the picture test, since onImageTest drops any picture that arrives while
    // no save is running.
    saving_ = true;

    dispatchRoomEvent("hideVideoContent");
    auto view = facade()->retrieveMediator(Text(IRoomSnapShots::MEDIATOR_NAME));
    auto* snapshots = dynamic_cast<IRoomSnapShots*>(view.get());
    // A trial to learn whether the room can be drawn at all; the bitmap itself is not used. If it
    // works, the fallback is cleared and picture() takes real snapshots later on.
    auto test = snapshots ? snapshots->takeSnapShot(0.42, 400) : nullptr;
    if (test) {
        fallBackBitmap_.reset();
        continueWithChanges();
    } else {
        // onHighlightAndRemoveDone reads this flag and does not take new pictures for a room saved
        // with its template's picture.
        fallBackImageCreated_ = true;
        const Text uri(kFallBackPrefix + (roomInfo_ ? roomInfo_->sku().str() : std::string()));
        const auto& loader = fallBackLoader().loader;
        // Without a loader the missing picture is reported from the event loop, not at once, so
        // abandonSave runs after this method has finished, just as with a loader that answers
        // late.
        auto done = weakly(this, &World2RoomImpl::onImageTest);
        if (loader)
            loader(uri, done);
        else
            EventLoop::current().later([done]() mutable { done(nullptr); });
    }
    dispatchRoomEvent("showVideoContent");
}

void World2RoomImpl::onImageTest(std::shared_ptr<platform::BitmapData> picture) {
    // The save may have ended while the picture was loading; a late picture must not start it
    // again.
    if (!saving_) return;
    // A template picture that does not load leaves nothing to save the room with.
    if (!picture) return abandonSave("the fallback picture of " + isrn().str() + " did not load");
    fallBackBitmap_ = std::move(picture);
    continueWithChanges();
}

// The common way out when a step cannot go on. It frees saving_, takes the status back and shows
// the videos again, and it keeps the room marked as changed so that the owner's edits still count
// as unsaved.
void World2RoomImpl::abandonSave(const std::string& why) {
    Trazer::traze(Value(shared_from_this()), {Value(Text("room not saved: " + why))});
    saving_ = false;
    setRoomStatus("");
    dispatchRoomEvent("showVideoContent");
    setHasChanges(true);
}

void World2RoomImpl::continueWithChanges() {
    // Decides between the two kinds of save. The form alone is sent when the room content is
    // unchanged, the room has been saved before and the changed form is valid. A room at version
    // "0" takes the full save, even if the form is the one thing that changed.
    const bool formChanged = userRoomForm_ && !userRoomForm_->changedPropertyNames().empty();
    const bool savedBefore = roomInfo_ && roomInfo_->version().view() != "0";
    if (!hasChanges() && savedBefore && formChanged && userRoomForm_->validateForm()) return commitFormOnly();
    if (formChanged && !userRoomForm_->validateForm()) {
        // The form's validators show their messages in the panel.
        saving_ = false;
        return;
    }
    commitFullSave();
}

// Sends the form without new pictures, declarations or room template. The listeners are told that
// this is no full save, so the answer skips the reset of the declarations, which were not sent.
void World2RoomImpl::commitFormOnly() {
    repeatCount_ = 0;
    pendingLineItemMoveInfos_.clear();
    setRoomStatus(kSaving);
    userRoomForm_->setIsrn(isrn());
    // The listeners go on before the commit, so an answer cannot arrive unheard.
    listenToForm(false);
    if (!userRoomForm_->commitForm()) abandonSave("the room form of " + isrn().str() + " was not sent");
}

// --- the full save

std::shared_ptr<ByteArray> World2RoomImpl::picture(bool thumbnail) {
    // With a fallback bitmap, thumbnail and preview are made from the same picture and the
    // argument makes no difference. Otherwise the live view is drawn, and the result is null when
    // there is no snapshot view.
    if (fallBackBitmap_) return std::make_shared<ByteArray>(resizeAndCompress(fallBackBitmap_, 1));
    auto view = facade() ? facade()->retrieveMediator(Text(IRoomSnapShots::MEDIATOR_NAME)) : nullptr;
    auto* snapshots = dynamic_cast<IRoomSnapShots*>(view.get());
    if (!snapshots) return nullptr;
    return thumbnail ? snapshots->takeSnapShotJPG()
                     : snapshots->takeSnapShotJPG(1, World2RoomImpl::PREVIEW_WIDTH, World2RoomImpl::PREVIEW_HEIGHT);
}

// First part of the full save. The work is cut into pieces with a timer between them: thumbnail
// here, preview in the next step, then lookup, form and commit. The event loop can run other work
// in between.
void World2RoomImpl::commitFullSave() {
    forgetDuplicateLineItemCheck(isrn());
    dispatchRoomEvent("hideVideoContent");
    if (!suppressRoomStatus_) setRoomStatus(kSaving);
    const Text basePath = roomInfo_ ? roomInfo_->roomBasePath() : Text();
    auto thumbnail = attachment(basePath, "Thumb", "thumb.jpg", picture(true));
    // Rebuilds the record from the room as it stands, so that the count below includes containers
    // added or removed since the last one.
    setConfig(std::static_pointer_cast<World2RoomCfg>(getConfig(nullptr)));
    const std::size_t containers = config() && config()->objects() ? config()->objects()->length() : 0;
    SaveStep step = continueChangeObjects_;
    // The score grows with the number of containers: 0 to 2 give 0, 3 to 5 give 1, and 6 or more
    // give 2.
    step.score = containers > 5 ? 2 : containers > 2 ? 1 : 0;
    step.attachments = makeArray();
    step.attachments->push(Value(std::static_pointer_cast<Object>(thumbnail)));
    if (auto inventory = availableContext(contexts::FunctionalItemInventory))
        inventory->as<IFunctionalItemInventoryController>().trashFunctionalItemSkusByIsrn(isrn());
    // The timer handle is kept in deferredSteps_ and the call holds the room weakly, so a step
    // that comes due after the room is gone does nothing.
    deferredSteps_.add(
        EventLoop::current().setTimeout(SAVE_STEP_MS, weakly(this, &World2RoomImpl::commitChangesContinuation1, step)));
}

void World2RoomImpl::commitChangesContinuation1(SaveStep step) {
    // The user may have left during the timer, and the snapshot needs the room's view. Each later
    // step that depends on the room checks this again.
    if (!inRoomContext()) return;
    // commitChanges shows the videos again as it returns, so they have to be hidden once more for
    // this second picture.
    dispatchRoomEvent("hideVideoContent");
    const Text basePath = roomInfo_ ? roomInfo_->roomBasePath() : Text();
    step.attachments->push(
        Value(std::static_pointer_cast<Object>(attachment(basePath, "Preview", "preview.jpg", picture(false)))));
    deferredSteps_.add(
        EventLoop::current().setTimeout(SAVE_STEP_MS, weakly(this, &World2RoomImpl::commitChangesContinuation2, step)));
}

void World2RoomImpl::commitChangesContinuation2(SaveStep step) {
    if (!inRoomContext()) return;
    // Before anything is declared, the shop is asked which of these objects still belong to a line
    // item of this room, because an item may have been moved elsewhere in the meantime.
    ValueList persistables = getObjectsOfType(World2PersistableObjectImpl::classInfoStatic());
    for (auto& image : getObjectsOfType(World2UserImageObjectImpl::classInfoStatic())) persistables.push_back(image);
    // Null means that no lookup was needed. That differs from an empty list, which says that the
    // shop confirmed none of the objects.
    if (persistables.empty()) return commitChangesContinuation2_1(std::move(step), nullptr);
    if (!shopService_) return abandonSave("no shop service to look up the line items of " + isrn().str());
    auto ids = makeArray();
    for (const auto& object : persistables) {
        auto id = std::make_shared<LineItemId>();
        // Several objects in one container give the same id several times; the answer is matched
        // back by id to each of them.
        id->setId(lineItemIdOf(object));
        id->setTag(Text("R" + isrn().str()));
        ids->push(Value(std::static_pointer_cast<Object>(id)));
    }
    shopService_->getLineItemsById(
        makeResponder(weakly(this, &World2RoomImpl::lineItemsLookedUp, std::move(step), std::move(persistables)),
                      weakly(this, &World2RoomImpl::lineItemLookupFailed)),
        ids);
}

// Keeps the objects whose line item came back with the tag of this room. Line items tagged
// otherwise are passed over, so their objects are not declared.
void World2RoomImpl::lineItemsLookedUp(SaveStep step, const ValueList& persistables, const Value& reply) {
    const std::string roomTag = "r" + isrn().str();
    ValueList taken;
    for (const auto& answered : itemsOf(resultOf(reply))) {
        auto lineItem = answered.as<LineItem>();
        if (!lineItem || lineItem->tag().view() != roomTag) continue;
        // One line item can cover several objects of the same container, so the loop goes on after
        // the first match.
        for (const auto& object : persistables)
            if (lineItemIdOf(object) == lineItem->id()) taken.push_back(object);
    }
    commitChangesContinuation2_1(std::move(step), &taken);
}

void World2RoomImpl::lineItemLookupFailed(const Value& fault) {
    // Without the answer the declarations cannot be told apart: the save ends here.
    abandonSave("line item lookup failed: " + toDisplayText(fault).str());
}

// Fills the form for the full save: declarations, pictures, microphones and a copy of the room as
// template. It then looks up missing addresses before the commit. A null taken means that every
// persistable object may be declared.
void World2RoomImpl::commitChangesContinuation2_1(SaveStep step, const ValueList* taken) {
    if (!inRoomContext()) return;
    collectBundles();
    // A room whose form was never opened still needs one to be sent, so an empty form is set up
    // here and kept for later saves.
    if (!userRoomForm_) {
        userRoomForm_ = std::make_shared<UserRoomUpdateForm>();
        userRoomForm_->initForm(Text(), nullptr, nullptr, nullptr, nullptr, nullptr, Text(), 0, Text(), Text(),
                                nullptr);
    }
    // From here on the delayed room change waits in the token. A fault clears it, so the user
    // stays in a room whose save failed.
    updateToken_ = UpdateToken{step.delayedRoomChangeCallback, step.delayedRoomChangeArguments};
    listenToForm(true);
    userRoomForm_->setScore(static_cast<uint32_t>(step.score));
    userRoomForm_->setIsrn(isrn());
    userRoomForm_->setSku(inventoryInfo() ? inventoryInfo()->sku() : Text());

    ValueList declared;
    if (taken) {
        // User images are left out here because all of them are added below, whatever the shop
        // answered; otherwise confirmed images would be declared twice.
        for (const auto& object : *taken)
            if (!object.as<World2UserImageObjectImpl>()) declared.push_back(object);
    } else {
        for (const auto& object : getObjectsOfType(World2PersistableObject::classInfoStatic()))
            declared.push_back(object);
    }
    for (auto& image : getObjectsOfType(World2UserImageObjectImpl::classInfoStatic())) declared.push_back(image);
    // Objects without a changed property have nothing to declare, so the server keeps its values
    // for them.
    std::erase_if(declared, [](const Value& object) {
        auto* persistable = object.asPtr<IPersistable>();
        return !persistable || !persistable->hasUpdatedProperty();
    });
    // Files belonging to user images travel with the form next to thumbnail and preview. All
    // images are asked, not just those declared above.
    for (const auto& image : getObjectsOfType(World2UserImageObjectImpl::classInfoStatic())) {
        auto* provider = image.asPtr<IAttachmentProvider>();
        if (!provider) continue;
        if (auto more = provider->getAttachments())
            for (const auto& a : more->items()) step.attachments->push(a);
    }
    if (persistenceUtil_) {
        persistenceUtil_->updatePersistables(declared);
        // Remembers exactly what this save declares. The marks are cleared when the server has
        // accepted it, so a failed save leaves them in place for the next attempt.
        rememberDeclaredMarks(declared);
        const auto& properties = persistenceUtil_->propertyDeclarations();
        // The form receives declarations only if at least one of the lists has an entry.
        if (properties &&
            (hasEntries(properties->add()) || hasEntries(properties->remove()) || hasEntries(properties->update())))
            userRoomForm_->setPropertyDeclarations(properties);
        const auto& pets = persistenceUtil_->petDeclarations();
        if (pets && (hasEntries(pets->add()) || hasEntries(pets->remove()))) userRoomForm_->setPetDeclarations(pets);
    }
    if (const auto& pets = userRoomForm_->petDeclarations(); pets && pets->remove()) {
        auto profile = ownProfile();
        for (const auto& entry : pets->remove()->items()) {
            // A pet that is being removed cannot go on following its owner. Removed pets other
            // than the followed one are skipped, and so is everything when no own profile is
            // there.
            auto removed = entry.as<RemovePetDeclaration>();
            if (!removed || !profile || profile->followingPet().isNull() || profile->followingPet() != removed->petId())
                continue;
            clearFollowingPet(profile);
            if (auto service = remoteService<RoomService>("RoomService(" + isrn().str() + ")")) {
                auto changes = makeObject();
                changes->set(Text("isFollowing"), Value(true));
                service->changePet(ignoring(), removed->petId(), changes);
            }
            if (auto user = availableContext(contexts::User)) user->as<IUserController>().updateOnlineState();
        }
    }
    userRoomForm_->setMicrophones(getServerMicrophones());
    userRoomForm_->setResources(step.attachments);
    setConfig(std::static_pointer_cast<World2RoomCfg>(getConfig(nullptr)));
    // The template is a copy, so the later changes to it, such as filled-in addresses or moved
    // containers taken out, do not touch the room on screen.
    auto copy = ObjectUtil::getInstance().copyObject(Value(shared_from_this())).as<World2Room>();
    userRoomForm_->setRoomTemplate(copy);
    userRoomForm_->setValidateOnlyChangedProperties(true);
    // The copy gets a record of its own, newly made from the room. This is the record that the
    // address lookup and removeRetaggedObjectContainers work on.
    if (copy) copy->setConfig(std::static_pointer_cast<World2RoomCfg>(getConfig(nullptr)));
    dispatchRoomEvent("showVideoContent");

    // Items known by SKU alone get the address of their product's implementation.
    InfosBySku bySku;
    auto skus = makeArray();
    ValueList infos;
    if (copy && copy->config())
        ObjectUtil::getInstance().collectObjectsByType(Value(std::static_pointer_cast<Object>(copy->config())),
                                                       InventoryInfo::classInfoStatic(), infos);
    for (const auto& item : infos) {
        auto info = item.as<InventoryInfo>();
        // Infos with an address are complete, and those without a sku cannot be looked up.
        if (!info || info->sku().empty() || !info->uri().empty()) continue;
        skus->push(Value(info->sku()));
        // Groups the infos by product: three chairs with the same sku form one group, and a single
        // answer fills the address of all three.
        auto group = std::find_if(bySku.begin(), bySku.end(), [&](const auto& g) { return g.first == info->sku(); });
        if (group == bySku.end()) group = bySku.insert(bySku.end(), {info->sku(), {}});
        group->second.push_back(info);
    }
    // With nothing to look up, or no service, the commit follows at once. A failed lookup also
    // leads to the commit, so missing addresses do not stop the save.
    if (skus->length() == 0 || !shopService_) return commitChangesContinuation3();
    shopService_->getProductsBySku(makeResponder(weakly(this, &World2RoomImpl::productsBySkuArrived, std::move(bySku)),
                                                 weakly(this, &World2RoomImpl::commitChangesContinuation3)),
                                   skus);
}

void World2RoomImpl::productsBySkuArrived(const InfosBySku& bySku, const Value& reply) {
    for (const auto& item : itemsOf(resultOf(reply))) {
        auto* product = item.asPtr<IProduct>();
        if (!product) continue;
        const auto& impl = product->productImpl();
        // A product without an implementation has no address to give; its infos go out with the
        // sku alone.
        if (!impl) continue;
        for (const auto& [sku, group] : bySku)
            if (sku == product->sku())
                for (const auto& info : group) info->setUri(impl->uri());
    }
    commitChangesContinuation3();
}

// Sends the form. The counter and the list of moved items start anew here because the answer may
// lead to further commits, which must not inherit those of an earlier save.
void World2RoomImpl::commitChangesContinuation3() {
    repeatCount_ = 0;
    pendingLineItemMoveInfos_.clear();
    if (!userRoomForm_->commitForm()) return abandonSave("the room form of " + isrn().str() + " was not sent");
    setHasChanges(true);
    if (auto analytics = availableContext(contexts::Analytics))
        analytics->as<IAnalytics>().trackPage(Text("/Client/Userroom/Save"));
}

// --- the form's answers

void World2RoomImpl::listenToForm(bool fullSave) {
    // The kind of save is bound to both listeners, as the form's events themselves do not tell a
    // full save from a plain form commit.
    formListeners_.push_back(userRoomForm_->addEventListener(Text(FormEvent::COMMITED),
                                                             weakly(this, &World2RoomImpl::formCommitted, fullSave)));
    formListeners_.push_back(userRoomForm_->addEventListener(Text(FormEvent::COMMITFAULT),
                                                             weakly(this, &World2RoomImpl::formFaulted, fullSave)));
}

void World2RoomImpl::formCommitted(bool fullSave, Event& e) {
    // The result is held by value, since the handlers drop the form's listeners while it is still
    // in use.
    const Value result = static_cast<FormEvent&>(e).result;
    if (fullSave)
        handleUserRoomUpdate(result);
    else
        handleSimpleUserRoomUpdate(result);
}

void World2RoomImpl::formFaulted(bool fullSave, Event& e) {
    handleUserRoomUpdateFault(static_cast<FormEvent&>(e).result, fullSave);
}

void World2RoomImpl::stopListeningToForm() {
    formListeners_.clear();
}

// Ends a save that the server refused: the room stays changed, the delayed room change is dropped
// and the fallback picture released, so the next attempt starts clean.
void World2RoomImpl::handleUserRoomUpdateFault(const Value& fault, bool fullSave) {
    stopListeningToForm();
    saving_ = false;
    // The code decides what the owner sees. Illegal object properties get their own message after
    // either kind of save. After a full save, any other code gives the corrupted-room message, and
    // a room that was not found is logged as well. Other faults of a form-only save show nothing.
    const Text code = faultCodeOf(fault);
    if (code.view() == "IllegalState.IllegalObjectProperties")
        showError(ErrorLevel::WARNING, texts::toolbar::illegalObjectProperties());
    setHasChanges(true);
    discardOnDispose_ = false;
    setRoomStatus("");
    updateToken_.reset();
    fallBackBitmap_.reset();
    dispatchRoomEvent("showVideoContent");
    if (!fullSave) return;
    if (code.view() == "IllegalArgument.RoomNotFound") {
        auto profile = ownProfile();
        sendTemplateLog("Room not found",
                        "\nisrn: " + isrn().str() + "\nprofile isrn: " + (profile ? profile->isrn().str() : "") +
                            "\nbase profile isrn: baseProfileUnavailable",
                        "Warning", code.view());
    }
    if (code.view() != "IllegalState.IllegalObjectProperties")
        showError(ErrorLevel::WARNING, texts::world::corruptedRoom());
}

void World2RoomImpl::handleUserRoomUpdate(const Value& result) {
    auto answer = result.as<RoomUpdateResult>();
    // The user has left, so neither the template nor the declarations matter any more. The trash
    // is still handed on, because the save itself succeeded.
    if (!inRoomContext()) {
        stopListeningToForm();
        return deleteInventoryInfosToDelete(answer ? itemsOf(Value(answer->lineItemMoveInfos())) : ValueList{});
    }
    // The server now has the declarations. They are reset before the common part, which may commit
    // again because of moved items.
    if (persistenceUtil_) persistenceUtil_->reset();
    clearDeclaredMarks();
    handleSimpleUserRoomUpdate(result);
}

void World2RoomImpl::handleSimpleUserRoomUpdate(const Value& result) {
    auto answer = result.as<RoomUpdateResult>();
    const ValueList moved = answer ? itemsOf(Value(answer->lineItemMoveInfos())) : ValueList{};
    // The answer may name items that were moved to other rooms. They are taken out of the template
    // and the form is sent again, until an answer names none or MAX_MOVED_ITEMS_COMMITS repeats
    // are used up. The listeners stay on for the repeated answers.
    if (repeatCount_ < MAX_MOVED_ITEMS_COMMITS && !moved.empty()) {
        ++repeatCount_;
        // Each round's items are added up, so that the window at the end can show those of all
        // rounds together.
        pendingLineItemMoveInfos_.insert(pendingLineItemMoveInfos_.end(), moved.begin(), moved.end());
        removeRetaggedObjectContainers(moved);
        if (!userRoomForm_->commitForm()) abandonSave("the room form of " + isrn().str() + " was not sent again");
        return;
    }
    stopListeningToForm();
    if (answer) {
        // The stage learns the new version, so that its description of the room matches what the
        // server has stored.
        if (auto stageView = availableContext(contexts::StageView))
            stageView->as<IStageView>().updateRoomDescription(isrn(), Text("version"), Value(answer->version()));
    }
    deleteInventoryInfosToDelete(pendingLineItemMoveInfos_);
}

void World2RoomImpl::removeRetaggedObjectContainers(const ValueList& moved) {
    auto roomTemplate = userRoomForm_ ? userRoomForm_->roomTemplate() : nullptr;
    auto cfg = roomTemplate ? roomTemplate->config() : nullptr;
    // Works on the form's template alone; the containers on screen stay until the window with the
    // moved items has been closed.
    if (!cfg || !cfg->objects()) return;
    // By line item, not by product: unmoved copies of the same product stay in the room.
    std::set<int32_t> lineItems;
    for (const auto& item : moved)
        if (auto info = item.as<LineItemMoveInfo>()) lineItems.insert(info->lineItemId());
    auto& list = *cfg->objects();
    for (std::size_t i = 0; i < list.length();) {
        auto container = list.getItemAt(i).as<World2ObjectContainerCfg>();
        auto info = container ? container->inventoryInfo() : nullptr;
        // After a removal the next container slides to index i, so i moves on only when a
        // container is kept. With moved items 5 and 6 next to each other, both are caught.
        if (info && lineItems.count(info->lineItemId()))
            list.removeItemAt(i);
        else
            ++i;
    }
}

// --- the trash

void World2RoomImpl::deleteInventoryInfosToDelete(ValueList lineItemMoveInfos) {
    // The exchange empties the member, so the same trash is not sent for deletion again by a later
    // save. Without trash or without a shop service the flow goes straight on.
    const auto trash = std::exchange(inventoryInfosToDelete_, nullptr);
    if (!hasEntries(trash) || !shopService_) return afterTrash(std::move(lineItemMoveInfos));
    shopService_->deleteLineItems(makeResponder(weakly(this, &World2RoomImpl::trashDeleted, trash, lineItemMoveInfos),
                                                weakly(this, &World2RoomImpl::trashNotDeleted, lineItemMoveInfos)),
                                  lineItemIdsOf(trash));
}

void World2RoomImpl::trashDeleted(const std::shared_ptr<ArrayCollection>& trash, const ValueList& lineItemMoveInfos,
                                  const Value& reply) {
    ValueList shown;
    const ValueList reported = itemsOf(resultOf(reply));
    if (!reported.empty()) {
        // Line items that the answer reports as moved are left out of a second request for the
        // rest. With 11, 12 and 13 in the trash and 12 reported, the second request names 11 and
        // 13.
        std::set<int32_t> kept;
        for (const auto& item : reported) {
            shown.push_back(item);
            if (auto info = item.as<LineItemMoveInfo>()) kept.insert(info->lineItemId());
        }
        shopService_->deleteLineItems(ignoring(), lineItemIdsOf(trash, kept));
    }
    // The window gets the items reported for the trash first, followed by those found during the
    // save.
    shown.insert(shown.end(), lineItemMoveInfos.begin(), lineItemMoveInfos.end());
    if (inRoomContext()) {
        // The editor's bin is emptied after the shop has answered, and only while the room is
        // still open; otherwise there is no bin to look up.
        auto editor = facade()->retrieveMediator(Text(IRoomEditorTrash::MEDIATOR_NAME));
        if (auto* bin = dynamic_cast<IRoomEditorTrash*>(editor.get())) bin->removeAllTrashItems();
    }
    afterTrash(std::move(shown));
}

void World2RoomImpl::trashNotDeleted(const ValueList& lineItemMoveInfos, const Value& fault) {
    // The editor's bin keeps its items; the owner hears once that they stayed.
    showError(ErrorLevel::WARNING,
              Text("the items in the trash could not be deleted (" + faultCodeOf(fault).str() + ")"));
    afterTrash(lineItemMoveInfos);
}

void World2RoomImpl::afterTrash(ValueList moved) {
    // Moved items hold the cycle message back: it goes out after the window is closed and the
    // containers have been removed.
    if (moved.empty())
        sendCycleMessage();
    else
        showLineItemMoveInfoWindow(std::move(moved));
}

// --- the moved-items window

void World2RoomImpl::showLineItemMoveInfoWindow(ValueList moved) {
    auto window = std::make_shared<LineItemMoveInfoWindow>();
    window->setLineItemMoveInfos(std::move(moved));
    // The window is kept in a member because lineItemMoveInfoWindowClosed needs it to close the
    // dialog and to read the items back from it.
    lineItemMoveInfoWindow_ = window;
    windowListeners_.push_back(
        window->addEventListener(Text("close"), weakly(this, &World2RoomImpl::lineItemMoveInfoWindowClosed)));
    windowListeners_.push_back(window->addEventListener(Text(ShopItemEvent::SHOP_ITEM_ROLL_OVER),
                                                        weakly(this, &World2RoomImpl::movedItemPointedAt)));
    windowListeners_.push_back(window->addEventListener(Text(ShopItemEvent::SHOP_ITEM_ROLL_OUT),
                                                        weakly(this, &World2RoomImpl::movedItemLeft)));
    if (auto gui = availableContext(contexts::GuiManager)) gui->as<IGuiManager>().addModalDialog(window);
}

void World2RoomImpl::movedItemPointedAt(Event& e) {
    // The pointer event is fully handled here and must not reach listeners further up.
    e.stopPropagation();
    const ShopTileOf shown(e);
    // A bubble needs a tile to stand at and a product to describe; without either one nothing is
    // shown.
    if (!hloBubbleManager_ || !shown.tile || !shown.product) return;
    hloBubbleManager_->showBubbleIfHLO(shown.tile, shown.product, MOVED_ITEM_BUBBLE_DELAY_MS,
                                       Text(features::on(features::mobile) ? "bubbleNoPointer" : "auto"));
}

void World2RoomImpl::movedItemLeft(Event& e) {
    e.stopPropagation();
    if (hloBubbleManager_) hloBubbleManager_->removeBubble();
}

void World2RoomImpl::lineItemMoveInfoWindowClosed() {
    windowListeners_.clear();
    if (hloBubbleManager_) hloBubbleManager_->removeBubble();
    // The exchange makes a second close event harmless, and the local pointer keeps the window
    // alive until its items have been read below.
    const auto window = std::exchange(lineItemMoveInfoWindow_, nullptr);
    if (!window) return;
    if (auto gui = availableContext(contexts::GuiManager)) gui->as<IGuiManager>().removeModalDialog(window);
    // The flow goes on from here to highlight, removal and cycle message, provided the room is
    // still open.
    if (inRoomContext()) highlightRetaggedObjectContainers(window->lineItemMoveInfos());
}

// --- highlight and removal

void World2RoomImpl::highlightRetaggedObjectContainers(const ValueList& moved) {
    // Holds the containers themselves rather than their positions, since the object list can
    // change before the timer fires. The shared pointers keep them alive until then.
    std::vector<std::shared_ptr<World2ObjectContainer>> taken;
    for (const auto& item : moved) {
        auto info = item.as<LineItemMoveInfo>();
        if (!info || !objects()) continue;
        for (const auto& held : objects()->items()) {
            auto container = held.as<World2ObjectContainer>();
            auto inventory = container ? container->inventoryInfo() : nullptr;
            // The moved line item alone; another copy of the product stays.
            if (!inventory || inventory->lineItemId() != info->lineItemId()) continue;
            highlightAndRemoveObjectContainer(container);
            taken.push_back(container);
        }
    }
    // None of the moved items stands in this room, for example when all of them came from the
    // trash, so there is nothing to wait for.
    if (taken.empty()) return sendCycleMessage();
    setRoomStatus("");
    if (auto gui = availableContext(contexts::GuiManager)) gui->as<IGuiManager>().blockGui();
    // The blocked GUI is unblocked even when the room is gone by then, so the timer outlives
    // the room: it holds the room weakly and reaches the GUI through the runtime.
    EventLoop::current()
        .setTimeout(HIGHLIGHT_REMOVE_MS,
                    [room = platform::weakOf(this), taken] {
                        if (auto self = room.lock())
                            self->onHighlightAndRemoveDone(taken);
                        else
                            unblockGui();
                    })
        .detach();
}

// Runs when the highlight is over. It takes the containers out of the room, stores new pictures
// without them and sends the cycle message.
void World2RoomImpl::onHighlightAndRemoveDone(std::vector<std::shared_ptr<World2ObjectContainer>> taken) {
    for (const auto& container : taken) {
        if (!objects()) break;
        // A container that has left the list meanwhile is simply not found. After a hit the loop
        // stops, because the indexes have shifted.
        const auto& items = objects()->items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].asObject().get() == container.get()) {
                // The server has moved the item to another room already.
                takeOutKeepingLineItem(i);
                break;
            }
        }
    }
    // The pictures sent with the form still show the moved items. New ones are taken unless the
    // room was saved with the template's picture, which does not show the content anyway.
    if (inRoomContext() && !fallBackImageCreated_) {
        dispatchRoomEvent("hideVideoContent");
        const Text basePath = roomInfo_ ? roomInfo_->roomBasePath() : Text();
        auto thumbnail = picture(true);
        auto preview = picture(false);
        auto manager = std::dynamic_pointer_cast<IKalvoRPCManager>(rpcManager());
        if (thumbnail && preview && manager) {
            ObjectPublisher::Descriptions pictures;
            // Both pictures go to the addresses used by the save, base path plus "Thumb" and
            // "Preview", and replace what was stored there.
            for (const auto& [name, bytes] : {std::pair{"Thumb", thumbnail}, std::pair{"Preview", preview}}) {
                auto ref = std::make_shared<ResourceRefImpl>();
                ref->setAttachmentData(bytes);
                pictures.push_back(std::make_shared<ObjectStoreDescription>(
                    Text(basePath.str() + "/" + name), Value(std::static_pointer_cast<Object>(ref)), true, false,
                    false));
            }
            // New pictures are an extra: a failure is traced and the cycle message still goes out,
            // so the GUI does not stay blocked.
            try {
                ObjectPublisher::publish(pictures, manager, std::make_shared<FireAndForgetResponder>());
            } catch (const std::exception& e) {
                Trazer::traze(Value(shared_from_this()),
                              {Value(Text("new room pictures not stored: " + std::string(e.what())))});
            }
        }
        dispatchRoomEvent("showVideoContent");
    }
    // The argument is true because highlightRetaggedObjectContainers has blocked the GUI, and the
    // message's answer has to release it.
    sendCycleMessage(true);
}

// --- the cycle message

void World2RoomImpl::sendCycleMessage(bool unblock) {
    // The save counts as finished here, before the message is answered. When the room has already
    // been left, no message is sent, but a blocked GUI is still released.
    saving_ = false;
    if (!inRoomContext()) {
        if (unblock) unblockGui();
        return;
    }
    auto event = std::make_shared<KalvoVMDataEvent>(Text(RoomMessages::SEND_MESSAGE),
                                                    Value(RoomMessages::cycleMessage(isrn(), signedOnProfileId())));
    // The GUI is unblocked even when the room is gone before the answer.
    event->responder = makeResponder(
        [after = platform::weakly(this, &World2RoomImpl::doAfterCycleMessage), unblock](const Value&) mutable {
            // After success the room change is requested first and the GUI released afterwards. On
            // a fault the GUI is released first, so it is free whatever the fault handler does.
            after();
            if (unblock) unblockGui();
        },
        [failed = platform::weakly(this, &World2RoomImpl::onSendCycleMessageFault),
         unblock](const Value& fault) mutable {
            if (unblock) unblockGui();
            failed(fault);
        });
    facade()->dispatchEvent(event);
}

// A fault is logged and then treated like an answer, because the room is already saved and the
// user still has to move on or enter again.
void World2RoomImpl::onSendCycleMessageFault(const Value& fault) {
    auto profile = ownProfile();
    sendTemplateLog("the client tried to send a cycle message to a userroom but the user is not in the room",
                    "\nisrn: " + isrn().str() + "\nprofile isrn: " + (profile ? profile->isrn().str() : "") +
                        "\nbase profile isrn: baseProfileUnavailable",
                    "Warning", faultCodeOf(fault).view());
    doAfterCycleMessage();
}

void World2RoomImpl::doAfterCycleMessage() {
    // The token is taken out, so the delayed change happens once. It counts as a move elsewhere if
    // its first argument, read as text, differs from this room's isrn; no token or no arguments
    // means staying.
    const auto token = std::exchange(updateToken_, std::nullopt);
    const bool elsewhere = token && !token->delayedRoomChangeArguments.empty() &&
                           toDisplayText(token->delayedRoomChangeArguments.front()) != isrn();
    if (elsewhere) {
        // The flag is lowered before the callback runs, so the saved room does not count as
        // changed while the user is leaving it.
        setHasChanges(false);
        if (token->delayedRoomChangeCallback)
            token->delayedRoomChangeCallback->call(Args(token->delayedRoomChangeArguments));
    } else if (auto bus = availableContext(contexts::WorldBus)) {
        auto user = availableContext(contexts::User);
        auto authUser = user ? user->as<IUserHost>().authUser() : nullptr;
        // Staying means entering again, so that the saved room is loaded afresh. The room that the
        // user is signed on to is taken, and this room's isrn stands in when there is no user or
        // that entry is empty.
        const Text current = authUser ? authUser->currentRoom() : isrn();
        bus->as<IWorldController>().requestRoomChange(current.empty() ? isrn() : current, true, true, false, true);
    }
    afterCycleTasks();
}

void World2RoomImpl::afterCycleTasks() {
    // Reporting the edit to the user tasks needs their manager; without it the step is left out.
    if (!Contexts::has(contexts::UserTaskManager)) return;
    reportUserTasks({"triggerEditUserroom", "triggerFIRSTUserRoomEdit"}, "World2RoomImpl");
}

// --- not valid

void World2RoomImpl::closeRoomNotValid() {
    roomNotValidClose_.reset();
    // Emptying the member lets commitChanges show the dialog again at the next attempt with an
    // invalid room.
    const auto dialog = std::exchange(roomNotValidDialog_, nullptr);
    if (!dialog) return;
    if (auto gui = availableContext(contexts::GuiManager)) gui->as<IGuiManager>().removeWindow(dialog);
}

// --- bundles

void World2RoomImpl::collectBundles() {
    // Finds the names of the text bundles that the room's texts refer to and stores each name
    // once, in the order found. Every text value reachable from the room is read.
    ValueList texts;
    ObjectUtil::getInstance().collectObjectsByType(
        Value(shared_from_this()), [](const Value& v) { return v.isText(); }, texts);
    auto names = std::make_shared<ArrayCollection>();
    std::set<std::string> seen;
    // The cast matters: std::isalnum is undefined for negative values, which a plain char holds
    // for non-ASCII bytes on many platforms.
    const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (const auto& text : texts) {
        const std::string_view s = text.asText().view();
        // "%{" word "." word "}": the first word names a bundle.
        for (std::size_t at = s.find("%{"); at != std::string_view::npos; at = s.find("%{", at + 2)) {
            std::size_t i = at + 2;
            const std::size_t bundleStart = i;
            while (i < s.size() && isWord(s[i])) ++i;
            const std::size_t bundleEnd = i;
            // An empty first word or a missing dot is no reference; the search goes on two
            // characters after the "%{" just seen.
            if (bundleEnd == bundleStart || i >= s.size() || s[i] != '.') continue;
            const std::size_t keyStart = ++i;
            while (i < s.size() && isWord(s[i])) ++i;
            // The second word must not be empty and must end at the brace. "%{shop.title}" gives
            // "shop", while "%{shop.}" and "%{shop.title" give nothing.
            if (i == keyStart || i >= s.size() || s[i] != '}') continue;
            const std::string bundle(s.substr(bundleStart, bundleEnd - bundleStart));
            // insert reports whether the name is new, so "%{shop.title}" and "%{shop.price}"
            // together add "shop" once.
            if (seen.insert(bundle).second) names->addItem(Value(Text(bundle)));
        }
    }
    setBundles(names);
}

}  // namespace kalvo
