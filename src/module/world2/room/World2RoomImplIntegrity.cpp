// The room model's integrity check and its answers to leaving an edited own room.

#include <cmath>
#include <cstdint>
#include <exception>
#include <map>
#include <set>
#include <string>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/mapping/Mapping.h"
#include "core/persistence/PersistenceUtil.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/forms/Forms.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/objects/IWorld2ObjectMediator.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/view/RoomSaveReminder.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/events/Event.h"
#include "platform/render/JpegCodec.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/ServerLog.h"
#include "runtime/logging/Trazer.h"

namespace kalvo {
namespace {

using roommodel::availableContext;
using roommodel::ignoring;
using roommodel::itemsOf;
using roommodel::resultOf;
using roommodel::signedOnProfileId;

// The room ids whose containers were examined for repeated line items in this client run.
struct CheckedRooms {
    std::set<std::string> isrns;
};

CheckedRooms& checkedIsrnsForDuplicateLineItemIds() {
    // One set serves every room model of the runtime, so a room entered again with a fresh model
    // is still known as examined. An id leaves it only through forgetDuplicateLineItemCheck.
    return platform::perRuntime<CheckedRooms>();
}

// "\nair version: " and the version, when it is known.
std::string airVersionLine() {
    const Text& version = Mapping::getInstance().runtimeVersion;
    // An empty text and the literal "unset" both count as unknown. The whole line is then left
    // out, its leading newline included, so callers can append the result unconditionally.
    if (version.empty() || version.view() == "unset") return {};
    return "\nair version: " + version.str();
}

// Null when the RPC manager is not available or what it hands back is not a RoomManagementService,
// so a caller has to test the result before using it.
std::shared_ptr<RoomManagementService> roomManagementService() {
    auto rpc = availableContext(contexts::RPCManager);
    if (!rpc) return nullptr;
    return std::dynamic_pointer_cast<RoomManagementService>(
        IRPCManager::Stub(rpc).getRemoteService(Text("RoomManagementService")));
}

}  // namespace

// --- integrity check

void World2RoomImpl::integrityCheck() {
    // These early returns come before the mark is set: a model that is being replaced or has no
    // configuration yet keeps its one check, and a later call can still run it.
    if (isReplacing_ || !config() || integrityCheckRan_) return;
    // Marked before the work starts, so a check that throws is logged once and not tried again by
    // this model.
    integrityCheckRan_ = true;
    try {
        collectBrokenPersistableObjects();
    } catch (const std::exception& e) {
        // An Error brings its own stack trace; any other exception has only its what() text for
        // the log. Neither travels on to the caller, so a failed check does not disturb the
        // loading of the room.
        const auto* error = dynamic_cast<const Error*>(&e);
        const std::string trace = error ? error->stackTrace() : std::string(e.what());
        sendTemplateLog("Exception while integrity check", "\nisrn: " + isrn().str() + "\n" + trace, "Warning",
                        "IllegalStage.IntegrityCheckFailed");
    }
}

void World2RoomImpl::sendTemplateLog(std::string_view shortMessage, const std::string& details,
                                     std::string_view severity, std::string_view faultCode) {
    const std::string message = std::string(shortMessage) +
                                "\nclass: [object World2RoomImpl]\nprofileId: " + std::to_string(signedOnProfileId()) +
                                airVersionLine() + details;
    // The entry takes the fault code before the severity, the reverse of this method's own
    // parameters. Both are texts, so swapping them would still compile.
    ServerLog::instance().send({Text(shortMessage), Text(message), Text(faultCode), Text(severity)});
}

// First half of the repair: it gathers the add declarations that PersistenceUtil finds missing and
// asks the shop about their line items. Nothing is declared here; lineItemResult does that with
// the answer. A room without an id ends at once, since the tag sent to the shop is built from that
// id.
void World2RoomImpl::collectBrokenPersistableObjects() {
    if (isrn().empty()) return;
    ValueList declarations;
    // The walk puts off the removal of containers refused while declarations are being made, so
    // objects does not change under the loop. They leave when the outermost walk ends.
    walkObjects([&] {
        for (const auto& object : getObjectsOfType(World2PersistableObjectImpl::classInfoStatic())) {
            auto persistable = object.as<World2PersistableObjectImpl>();
            for (auto& d : PersistenceUtil::checkStatusAndInjectAddDeclarationsIfMissing(persistable->ptype().view(),
                                                                                         persistable))
                declarations.push_back(std::move(d));
        }
    });
    if (declarations.empty()) return;
    // Reached only when something needs repair. Called from integrityCheck, this error ends as a
    // warning in the server log.
    if (!shopService_) throw Error(Text("no shop service to look up the line items of " + isrn().str()));
    auto ids = makeArray();
    for (const auto& item : declarations) {
        auto declaration = item.as<AddPropertyDeclaration>();
        auto id = std::make_shared<LineItemId>();
        // One id is sent per declaration, in the same order. An entry that is not an
        // AddPropertyDeclaration asks for id 0, and lineItemResult later passes over it.
        id->setId(declaration ? declaration->lineItemId() : 0);
        id->setTag(Text("R" + isrn().str()));
        ids->push(Value(std::static_pointer_cast<Object>(id)));
    }
    shopService_->getLineItemsById(makeResponder(weakly(this, &World2RoomImpl::lineItemResult, declarations),
                                                 [](const Value& fault) { lineItemFault(fault); }),
                                   ids);
}

// Second half of the repair. The declarations gathered before the lookup come back with the reply,
// and only those the shop confirms as standing in this room are sent on for fixing.
void World2RoomImpl::lineItemResult(const ValueList& declarations, const Value& reply) {
    // The model left its room while the shop answered.
    if (hadContext_ && !facade()) return;
    const ValueList items = itemsOf(resultOf(reply));
    // An empty answer confirms nothing, so no declaration is sent.
    if (items.empty()) return;
    // Line items placed in a room answer with the lower-case room tag.
    const std::string roomTag = "r" + isrn().str();
    auto kept = std::make_shared<ArrayCollection>();
    for (const auto& item : declarations) {
        auto declaration = item.as<AddPropertyDeclaration>();
        if (!declaration) continue;
        for (const auto& answered : items) {
            auto lineItem = answered.as<LineItem>();
            // Both the id and the tag must agree. For a room id "7-42" the lookup asked with
            // "R7-42" and a match carries "r7-42"; an item with the right id but another room's
            // tag is not declared here.
            if (lineItem && lineItem->id() == declaration->lineItemId() && lineItem->tag().view() == roomTag)
                kept->addItem(item);
        }
    }
    if (kept->length() == 0) return;
    auto service = roomManagementService();
    if (!service) {
        Trazer::traze(Value(shared_from_this()),
                      {Value(Text("declarations not repaired: no room management service"))});
        return;
    }
    auto repair = std::make_shared<PropertyDeclarations>();
    repair->setAdd(kept);
    // Remove and update go along as empty collections, so the repair can only add declarations.
    repair->setRemove(std::make_shared<ArrayCollection>());
    repair->setUpdate(std::make_shared<ArrayCollection>());
    service->fixPropertyDeclarations(ignoring(), repair, isrn());
}

void World2RoomImpl::logObjectContainersWithDuplicateIds() {
    auto& checked = checkedIsrnsForDuplicateLineItemIds().isrns;
    // The insert both tests and records the id: its second is false when the room was examined
    // before, and the method then ends without counting.
    if (!checked.insert(isrn().str()).second || !objects()) return;
    std::map<int32_t, int> counts;
    for (const auto& item : objects()->items()) {
        auto container = item.as<World2ObjectContainer>();
        const auto info = container ? container->inventoryInfo() : nullptr;
        // Containers without an owned item are left out. Otherwise several of them sharing id 0
        // would be reported as one repeated line item.
        if (info && info->lineItemId() > 0) ++counts[info->lineItemId()];
    }
    std::string list;
    // The map yields the ids in ascending order. Containers with line items 9, 5, 9 and 7 give the
    // counts 5:1, 7:1 and 9:2, and the list reads "9 (2x)".
    for (const auto& [id, count] : counts) {
        if (count < 2) continue;
        if (!list.empty()) list += ", ";
        list += std::to_string(id) + " (" + std::to_string(count) + "x)";
    }
    if (list.empty()) return;
    const Text sku = inventoryInfo() ? inventoryInfo()->sku() : Text();
    const std::string message = "User " + std::to_string(signedOnProfileId()) + " has duplicate LineItemIDs in room " +
                                isrn().str() + " (" + sku.str() + "): " + list + airVersionLine();
    ServerLog::instance().send({Text("Duplicate LineItemIDs in same room"), Text(message),
                                Text("RoomError.duplicateLineItemIDs"), Text("Error")});
}

void World2RoomImpl::forgetDuplicateLineItemCheck(const Text& isrn) {
    checkedIsrnsForDuplicateLineItemIds().isrns.erase(isrn.str());
}

// --- helpers of saving and adding products

std::vector<uint8_t> World2RoomImpl::resizeAndCompress(const std::shared_ptr<platform::BitmapData>& picture,
                                                       double factor) {
    if (!picture) throw Error(Text("no picture to compress"));
    // Rounding down keeps whole pixels: a picture of 801 by 600 at factor 0.5 becomes 400 by 300.
    // The drawing below still scales by the exact factor, not by the rounded sizes.
    const double width = std::floor(picture->width() * factor);
    const double height = std::floor(picture->height() * factor);
    // BitmapData refuses sizes outside its limits with a clear error.
    auto scaled = std::make_shared<platform::BitmapData>(static_cast<int>(width), static_cast<int>(height), false);
    platform::Bitmap source(picture, true);
    platform::Matrix scale;
    scale.scale(factor, factor);
    scaled->draw(source, scale, nullptr, platform::BlendMode::Normal, nullptr, true);
    return platform::JpegCodec::encode(*scaled, 50);
}

std::shared_ptr<LineItemId> World2RoomImpl::mapInventoryInfoToLineItemId(const std::shared_ptr<InventoryInfo>& info,
                                                                         int32_t, const Value&) {
    auto id = std::make_shared<LineItemId>();
    // Without an inventory information the result is still an object, with id 0, so a list mapped
    // through this method keeps its length.
    id->setId(info ? info->lineItemId() : 0);
    id->setTag(Text("room"));
    return id;
}

void World2RoomImpl::highlightAndRemoveObjectContainer(const std::shared_ptr<World2ObjectContainer>& container) {
    if (!container || !container->objects()) return;
    ColorTransform highlight;
    highlight.redOffset = 200;
    highlight.greenOffset = 1;
    highlight.blueOffset = 1;
    for (const auto& item : container->objects()->items()) {
        auto* member = item.asPtr<WorldModelMember>();
        const auto context = member ? member->facade() : nullptr;
        // Objects that are no model members, or that have no context, have no mediator to tint and
        // are passed over; the rest of the container is still highlighted.
        if (!context) continue;
        auto mediator = std::dynamic_pointer_cast<IWorld2ObjectMediator>(
            context->retrieveMediator(Text(IWorld2ObjectMediator::NAME)));
        if (mediator) mediator->setColorTransform(highlight, true);
    }
}

void World2RoomImpl::implFault(const Value& fault, const Value&) {
    auto errors = availableContext(contexts::ErrorManager);
    // Without an error manager the fault is dropped silently.
    if (!errors) return;
    errors->as<IErrorManager>().showErrorText(ErrorLevel::DEBUG, Text("implFault " + toDisplayText(fault).str()));
}

void World2RoomImpl::lineItemFault(const Value& fault, const Value&) {
    // The method is static, so the trace names the class by text where the instance methods pass
    // the model itself.
    Trazer::traze(Value(Text("World2RoomImpl")),
                  {Value(Text("line item lookup failed: " + toDisplayText(fault).str()))});
}

void World2RoomImpl::lineItemUpdateFault(const Value& fault, const Value&) {
    Trazer::traze(Value(Text("World2RoomImpl")),
                  {Value(Text("line item update failed: " + toDisplayText(fault).str()))});
}

// --- leaving an edited own room

void World2RoomImpl::showRoomSaveReminder(std::shared_ptr<Function> callback, ValueList params, bool suppressRoomStatus,
                                          std::shared_ptr<Function> callbackSaveStarted) {
    // While a reminder is open, a further refused operation is dropped together with its callback
    // and parameters; the open one keeps the operation it was shown for.
    if (saveReminder_) return;
    auto reminder = std::make_shared<RoomSaveReminder>();
    reminder->setRoomIsValid(isValid());
    reminder->setCallbackSaveStarted(std::move(callbackSaveStarted));
    reminder->setSuppressRoomStatus(suppressRoomStatus);
    reminder->setIsSticky(true);
    // Kept even when there is no GUI manager to show it, so later calls count the reminder as open
    // until removeLeaveWindow runs.
    saveReminder_ = reminder;
    if (auto gui = availableContext(contexts::GuiManager)) {
        gui->as<IGuiManager>().addModalDialog(reminder);
        if (auto* sm = platform::SystemManager::topLevel()) {
            // Centred on the screen: with a width of 1000 and a minimum width of 400, x becomes
            // 300. The horizontal place uses the minimum width, the vertical one the actual
            // height.
            reminder->setX((sm->screen().width - reminder->minWidth()) / 2);
            reminder->setY((sm->screen().height - reminder->height()) / 2);
        }
    }
    reminder->setParams(std::move(params));
    reminder->setCallback(std::move(callback));
    for (const char* event : {RoomSaveReminder::LEAVE_DIALOG_CANCEL, RoomSaveReminder::LEAVE_DIALOG_NO_SAVE,
                              RoomSaveReminder::LEAVE_DIALOG_SAVE})
        reminderAnswers_.push_back(reminder->addEventListener(
            Text(event), weakly(this, &World2RoomImpl::reminderAnswered, std::string(event))));
}

// Cancel only closes the reminder. Leaving without saving runs the refused operation and then
// closes it. Any other answer starts a save, which takes over the refused operation; the reminder
// is not closed here in that case.
void World2RoomImpl::reminderAnswered(const std::string& event) {
    if (!saveReminder_) return;
    if (event == RoomSaveReminder::LEAVE_DIALOG_CANCEL) return removeLeaveWindow();
    if (event == RoomSaveReminder::LEAVE_DIALOG_NO_SAVE) {
        // Cleared before the callback, so the refused operation runs with the room already counted
        // as unchanged.
        setHasChanges(false);
        // This copy keeps the reminder and its parameters alive during the call, even if the
        // callback itself leads to removeLeaveWindow. The call to it below then finds nothing left
        // to do.
        const auto reminder = saveReminder_;
        if (const auto& callback = reminder->callback()) callback->call(Args(reminder->params()));
        removeLeaveWindow();
        discardOnDispose_ = true;
        return;
    }
    try {
        // The first argument makes the save take over the operation held by the open reminder, so
        // the reminder must still be in place when this runs.
        commitChanges(true, saveReminder_->suppressRoomStatus());
    } catch (const Error& e) {
        // The reminder stays, so the owner can still cancel or leave without saving.
        Trazer::traze(Value(shared_from_this()), {Value(Text("saving did not start: " + std::string(e.what())))});
    }
}

void World2RoomImpl::removeLeaveWindow() {
    if (!saveReminder_) return;
    // The subscriptions go first, so closing the dialog cannot bring a further answer to this
    // model. The member is emptied before the GUI manager is called, so a nested call returns at
    // the guard above.
    reminderAnswers_.clear();
    const auto reminder = std::move(saveReminder_);
    saveReminder_.reset();
    if (auto gui = availableContext(contexts::GuiManager)) gui->as<IGuiManager>().removeModalDialog(reminder);
}

void World2RoomImpl::discardRoomChanges(bool reload) {
    if (shopService_) shopService_->clearEditTags(ignoring());
    // A rename lives in the form alone; the discarded form goes, so that no later save sends it.
    const bool formChanged = userRoomForm_ && !userRoomForm_->changedPropertyNames().empty();
    if (formChanged) userRoomForm_.reset();
    if (hasChanges() || formChanged) {
        auto bus = availableContext(contexts::WorldBus);
        // A changed room is requested again under its own id, which replaces the edited state.
        // With reload off nothing is requested, and only the marks are cleared.
        if (facade() && reload && bus) bus->as<IWorldController>().requestRoomChange(isrn(), true, true, false, true);
    } else if (facade()) {
        // With nothing changed there is no need to load the room again; it is enough to reset the
        // state of its context.
        facade()->setCurrentState(Text());
    }
    // Comes last because the choice between reloading and resetting the state reads this mark.
    setHasChanges(false);
}

}  // namespace kalvo
