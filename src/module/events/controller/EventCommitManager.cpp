#include "module/events/controller/EventCommitManager.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/forms/FormBase.h"
#include "domain/forms/FormEvent.h"
#include "domain/forms/Forms.gen.h"
#include "domain/services/Services.gen.h"
#include "module/events/Events.texts.h"
#include "module/events/events/EventCommitEvent.h"
#include "platform/remoting/Fault.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"

namespace kalvo {

namespace {

void warn(const Text& text) {
    auto errors = Contexts::available(contexts::ErrorManager);
    if (!errors) return;
    errors->as<IErrorManager>().showErrorText(ErrorLevel::WARNING, text);
}

// A fault of these kinds is the server's answer that it did not run the commit.
bool refusedByTheServer(const Text& code) {
    for (std::string_view kind : {FaultCodes::FORMERROR, FaultCodes::ILLEGALSTATE, FaultCodes::ILLEGALARGUMENT})
        if (code.view().starts_with(std::string(kind) + ".")) return true;
    return false;
}

}  // namespace

void EventCommitManager::handleCommitEvent(const EventCommitEvent& event) {
    creation_ = event.type() == EventCommitEvent::CREATE_NEW_EVENT;
    stopListening();
    form_ = event.form;
    if (!form_) {
        dispatchEvent(std::make_shared<platform::Event>(Text(FORM_INVALID)));
        dispose();
        return;
    }
    formListening_.push_back(
        form_->addEventListener(Text(FormEvent::COMMITED), platform::weakly(this, &EventCommitManager::commitResult)));
    formListening_.push_back(form_->addEventListener(Text(FormEvent::COMMITFAULT),
                                                     platform::weakly(this, &EventCommitManager::commitFault)));
    const auto& images = event.images;
    const bool pictures = images && images->size() == 3;
    if (auto creation = std::dynamic_pointer_cast<EventCreationForm>(form_)) {
        creation->setOwnerProfileId(ownProfileId_);
        if (pictures) {
            creation->setPictureL((*images)[0]);
            creation->setPictureM((*images)[1]);
            creation->setPictureS((*images)[2]);
        }
    } else if (auto update = std::dynamic_pointer_cast<EventUpdateForm>(form_)) {
        eventId_ = update->id();
        // Without new pictures the form's picture fields stay as they are: the event keeps its own.
        if (pictures) {
            update->setPictureL((*images)[0]);
            update->setPictureM((*images)[1]);
            update->setPictureS((*images)[2]);
        }
    }
    // A manager may be dropped by its listeners while it reports: it stays alive to the end.
    auto self = platform::weakOf(this).lock();
    if (!form_->commitForm()) {
        dispatchEvent(std::make_shared<platform::Event>(Text(FORM_INVALID)));
        dispose();
    }
}

void EventCommitManager::commitResult(platform::Event& event) {
    auto self = platform::weakOf(this).lock();
    if (creation_ && eventId_ == 0) {
        auto* answer = dynamic_cast<FormEvent*>(&event);
        eventId_ = answer ? platform::toInt32(answer->result) : 0;
    }
    // Whatever picture version a view shows, the next display loads the stored files anew.
    for (const auto& ref : PathBuilder::eventImageReferences(eventId_)) ref->invalidate();
    if (creation_)
        dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(EVENT_CREATION_COMPLETE), Value(eventId_)));
    else
        dispatchEvent(std::make_shared<platform::Event>(Text(EVENT_UPDATE_COMPLETE)));
    dispose();
}

void EventCommitManager::commitFault(platform::Event& event) {
    auto self = platform::weakOf(this).lock();
    auto* answer = dynamic_cast<FormEvent*>(&event);
    auto fault = answer ? answer->result.as<platform::Fault>() : nullptr;
    const Text code = fault ? fault->faultCode : Text();
    dispatchEvent(std::make_shared<platform::Event>(Text(FORM_COMMIT_ERROR)));
    if (code == ROOM_NOT_FOUND) {
        warn(texts::events::createInInvalidRoom());
    } else if (code == EVENT_LIMIT_EXCEEDED) {
        warn(texts::events::eventLimitExceeded());
    } else if (fault && answer->extendedData.isNullish() && !refusedByTheServer(code)) {
        // A commit whose answer failed may have been made or not, and a creation is never sent
        // again: the user hears of it. A refusal made nothing; the form shows field messages itself.
        warn(fault->faultString.empty() ? code : fault->faultString);
    }
    dispose();
}

void EventCommitManager::stopListening() {
    formListening_.clear();
}

void EventCommitManager::dispose() {
    stopListening();
    form_.reset();
    eventId_ = 0;
}

}  // namespace kalvo
