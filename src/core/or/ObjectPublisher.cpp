/*
 * Turns a list of descriptions into one array of attachments and sends it as a single remote store
 * call. The static entry point builds first, then sends at once if no file bytes are missing, or
 * later from the byte callback that brings waiting_ down to zero. The answer ends in finish, which
 * commits or rolls back the refs in packaged_ and hands the event to the caller's responder. A
 * throw while building or from the store call goes through rollbackAll instead. Both endings set
 * done_, which makes later callbacks do nothing.
 */
#include "core/or/ObjectPublisher.h"

#include <cctype>

#include "core/or/InvalidUriError.h"
#include "core/or/ResourceAttachmentImpl.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/content/Attachments.gen.h"
#include "domain/content/SimpleUriValidator.h"
#include "domain/services/AccountingServices.gen.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/ErrorManagerText.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {

namespace {

constexpr std::string_view kLogger = "com.kalvo.core.or.ObjectPublisher";

// substr clamps its length to the text, so a text shorter than the prefix compares unequal rather
// than reading past the end.
bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// The cast matters: isalnum is undefined for negative values, which a plain char can hold for
// non-ASCII bytes. A dot is accepted here, in property names, though isSafeValue refuses it in the
// values.
bool isPlaceholderNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// Values from object data go into a path: nothing that could add a segment or step out of it.
bool isSafeValue(std::string_view v) {
    // An empty value would turn "/a/${id}/b" into "/a//b", so it counts as unusable and the
    // placeholder stays.
    if (v.empty()) return false;
    for (char c : v)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

}  // namespace

ObjectPublisher::ObjectPublisher(std::shared_ptr<IKalvoRPCManager> manager, std::shared_ptr<IResponder> responder,
                                 bool enforceConsistencyCheck)
    : manager_(std::move(manager)),
      responder_(std::move(responder)),
      enforceConsistencyCheck_(enforceConsistencyCheck),
      attachments_(std::make_shared<Array>()) {}

void ObjectPublisher::publish(const Descriptions& descriptions, std::shared_ptr<IKalvoRPCManager> manager,
                              std::shared_ptr<IResponder> responder, bool enforceConsistencyCheck) {
    auto publisher =
        std::make_shared<ObjectPublisher>(std::move(manager), std::move(responder), enforceConsistencyCheck);
    // build may throw after some files were already prepared for upload. Those are in packaged_,
    // so they are rolled back before the caller sees the exception.
    try {
        publisher->build(descriptions);
    } catch (...) {
        publisher->rollbackAll();
        throw;
    }
    // Who keeps the publisher alive depends on the branch. After send it is the responder given to
    // the manager; while bytes load, the attachment listeners hold it only weakly, so it must own
    // itself through self_ or it would vanish when this function returns.
    if (publisher->waiting_ == 0)
        publisher->send();
    else
        publisher->self_ = publisher;
}

// Replaces placeholders from left to right. With id = 42, "/a/${id}/x" has open = 3 and close = 7,
// becomes "/a/42/x", and the search goes on at 5, behind the inserted value, so inserted text is
// not scanned again. An unclosed "${" ends the search and stays in the path.
std::string ObjectPublisher::fillPlaceholders(std::string path, const Value& object, bool first,
                                              std::map<std::string, std::string>& remembered) {
    const auto* holder = object.isObject() ? object.asObject().get() : nullptr;
    std::size_t from = 0;
    while (true) {
        const auto open = path.find("${", from);
        if (open == std::string::npos) break;
        const auto close = path.find('}', open + 2);
        if (close == std::string::npos) break;
        const std::string name = path.substr(open + 2, close - open - 2);
        bool validName = !name.empty();
        for (char c : name) validName = validName && isPlaceholderNameChar(c);
        std::string value;
        bool found = false;
        // The object's own property wins over a remembered one, even when its value then proves
        // unusable. Only the first description's object fills the map, and only with names its own
        // path uses; later paths can reuse these, for example an id that their objects lack.
        if (validName && holder && holder->has(name)) {
            value = toDisplayText(holder->get(name)).str();
            found = true;
            if (first) remembered[name] = value;
        } else if (auto it = remembered.find(name); validName && it != remembered.end()) {
            value = it->second;
            found = true;
        }
        if (found && isSafeValue(value)) {
            path.replace(open, close - open + 1, value);
            from = open + value.size();
        } else {
            from = close + 1;  // stays, and the name check refuses it
        }
    }
    return path;
}

void ObjectPublisher::validate(const Text& uri) const {
    if (!SimpleUriValidator::validate(uri.view())) throw InvalidUriError("invalid uri " + uri.str());
}

// Works through the descriptions in order, since later paths may need values remembered from the
// first one. If the first entry is a file, nothing is remembered, because files skip the
// placeholder step. Any throw leaves the cleanup to publish.
void ObjectPublisher::build(const Descriptions& descriptions) {
    std::map<std::string, std::string> remembered;
    for (std::size_t index = 0; index < descriptions.size(); ++index) {
        const auto& d = descriptions[index];
        if (!d || d->object.isNullish()) {
            ErrorManagerText::show(ErrorLevel::WARNING,
                                   "assert object is null for " + (d ? d->path.str() : std::string("null")) +
                                       " - please tell the developer in charge",
                                   kLogger);
            throw Error("object is null");
        }
        // The scheme is added further down, so a path such as "object:/a" would end up as
        // "object:object:/a".
        if (startsWith(d->path.view(), "object:") || startsWith(d->path.view(), "resource:"))
            throw Error("uri in ObjectStoreDescriptions starts with schema");

        if (auto ref = d->object.as<ResourceRefImpl>()) {
            auto attachment = package(ref, d->path, d->allowUpdate, d->randomizeResourceName);
            validate(attachment->uri());
            // package marks every attachment as managed; for a file that is listed itself, the
            // description's own flag replaces that.
            attachment->setManaged(d->managed);
            attachments_->push(Value(std::static_pointer_cast<Object>(attachment)));
            continue;
        }

        const std::string path = fillPlaceholders(d->path.str(), d->object, index == 0, remembered);
        ValueList refs;
        ObjectUtil::getInstance().findResourceRefs(d->object, refs);
        // Files found inside the object go into the array ahead of it. They use the object's
        // filled path with a randomized name and no update allowed, whatever the description says.
        // Unchanged files are skipped, and so are those already packaged, so a file shared by two
        // objects is sent once.
        for (const Value& v : refs) {
            auto ref = v.as<ResourceRefImpl>();
            if (!ref || !ref->hasChanges() || packagedSet_.count(ref.get())) continue;
            auto attachment = package(ref, Text(path), false, true);
            validate(attachment->uri());
            attachments_->push(Value(std::static_pointer_cast<Object>(attachment)));
        }

        auto attachment = std::make_shared<ObjectAttachment>();
        attachment->setAllowUpdate(d->allowUpdate);
        attachment->setData(d->object);
        const Text uri("object:" + path);
        attachment->setUri(uri);
        d->processedUri = uri;
        attachment->setManaged(d->managed);
        validate(uri);
        attachments_->push(Value(std::static_pointer_cast<Object>(attachment)));
    }
}

std::shared_ptr<ResourceAttachmentImpl> ObjectPublisher::package(const std::shared_ptr<ResourceRefImpl>& ref,
                                                                 const Text& path, bool allowUpdate, bool randomize) {
    // Asked before the attachment is created, so it tells the state in which the ref came in.
    const bool hadAttachment = ref->attachment() != nullptr;
    auto attachment = ref->createResourceAttachment(path, randomize);
    // Registered before the checks below can throw, so that a rollback also covers this ref. A ref
    // that had its attachment and is already in the set is not added again, which would end its
    // upload twice.
    if (!hadAttachment || !packagedSet_.count(ref.get())) {
        packaged_.push_back(ref);
        packagedSet_.insert(ref.get());
    }
    attachment->setAllowUpdate(allowUpdate);
    attachment->setManaged(true);
    // Neither the ref nor the attachment has the bytes. If a load is running, the publisher counts
    // it and waits for its outcome; if none is, no callback would ever come, so it throws.
    if (!ref->hasAttachmentData() && !attachment->data()) {
        if (!attachment->isLoading()) throw Error("ioError ResourceUpdateAttachment " + ref->heldUrl().str());
        ++waiting_;
        attachmentListeners_.push_back(attachment->onComplete(weakly(this, &ObjectPublisher::onBytes)));
        attachmentListeners_.push_back(attachment->onFailed(weakly(this, &ObjectPublisher::onBytesFailed)));
    }
    return attachment;
}

// Counts one finished load: with two files outstanding, the first call leaves 1 and returns, the
// second reaches 0 and sends.
void ObjectPublisher::onBytes() {
    if (done_ || waiting_ == 0) return;
    if (--waiting_ != 0) return;
    // Moved to a local so the publisher lives through this call; from then on only the responder
    // made in send keeps it.
    auto keep = std::move(self_);
    try {
        send();
    } catch (const std::exception& e) {
        // Here in a loader's callback: the caller hears of it instead of the exception.
        auto responder = std::move(responder_);
        auto fault = std::make_shared<platform::Fault>(Text("Client.Store"), Text(e.what()));
        const Value event(std::static_pointer_cast<Object>(std::make_shared<FaultEvent>(fault, nullptr, nullptr)));
        if (responder)
            responder->fault(event);
        else
            ErrorManagerText::show(ErrorLevel::WARNING, "storeFault: " + std::string(e.what()), kLogger);
    }
}

void ObjectPublisher::onBytesFailed() {
    if (done_) return;
    // Without every file the store is not sent; the caller learns of it instead of waiting.
    auto fault = std::make_shared<platform::Fault>(Text("Client.Store"), Text("loading upload bytes failed"));
    finish(false, Value(std::static_pointer_cast<Object>(std::make_shared<FaultEvent>(fault, nullptr, nullptr))));
}

// Needs a publisher owned by a shared_ptr, because the responder captures one. It can run once:
// the manager is moved out, and a second call would find none and throw.
void ObjectPublisher::send() {
    auto self = shared_from_this();
    auto responder = makeResponder([self](const Value& event) { self->finish(true, event); },
                                   [self](const Value& event) { self->finish(false, event); });
    // The manager keeps the responder (and with it this publisher) until the answer; holding
    // the manager beyond the send would make a cycle.
    const std::shared_ptr<IKalvoRPCManager> manager = std::move(manager_);
    if (!manager) throw Error("ObjectPublisher: no remote-call manager");
    // This switch is shared by all refs, so it is on just for the duration of the call and both
    // ways out turn it off again.
    ResourceRefImpl::setDisablePrefix(true);
    try {
        // The checked variant passes a second argument, true, through the generic call; the plain
        // one uses the stub, which takes the attachments alone.
        if (enforceConsistencyCheck_) {
            const Value args[] = {Value(std::static_pointer_cast<Object>(attachments_)), Value(true)};
            manager->callRemoteMethod("ObjectRepository", "store", responder, Args(args));
        } else {
            auto stub = std::make_shared<ObjectRepository>();
            stub->setRPCManager(std::weak_ptr<IKalvoRPCManager>(manager));
            stub->store(responder, attachments_);
        }
    } catch (...) {
        ResourceRefImpl::setDisablePrefix(false);
        // Also sets done_, so an answer that still reaches the responder is ignored by finish.
        // responder_ is left in place, which lets onBytes report the failure to it.
        rollbackAll();
        throw;
    }
    ResourceRefImpl::setDisablePrefix(false);
}

// Ends the run with the first outcome; later ones return at once.
void ObjectPublisher::finish(bool ok, const Value& event) {
    if (done_) return;
    done_ = true;
    // Keeps the publisher from being destroyed by the release of self_ while the loop below still
    // uses its members.
    auto keep = std::move(self_);
    for (const auto& ref : packaged_) {
        // Fetched before the commit or rollback, so that it can be disposed of afterwards whatever
        // those do to the ref's own pointer.
        auto attachment = ref->attachment();
        if (ok)
            ref->commitUpload();
        else
            ref->rollbackUpload();
        if (attachment) attachment->dispose();
    }
    packaged_.clear();
    // The uploads are settled by now, so the caller's responder sees refs in their final state.
    // Without a responder the outcome is only logged.
    if (responder_) {
        if (ok)
            responder_->result(event);
        else
            responder_->fault(event);
    } else if (ok) {
        ErrorManagerText::show(ErrorLevel::INFO, "store successful ", kLogger);
    } else {
        auto fe = event.as<FaultEvent>();
        ErrorManagerText::show(ErrorLevel::WARNING,
                               "storeFault: " + (fe && fe->fault ? fe->fault->faultString.str() : std::string()),
                               kLogger);
    }
    responder_.reset();
}

// Ends the run without telling the responder; the callers rethrow the exception instead. Releasing
// self_ comes last, as it may drop the last owner.
void ObjectPublisher::rollbackAll() {
    done_ = true;
    for (const auto& ref : packaged_) ref->rollbackUpload();
    packaged_.clear();
    self_.reset();
}

}  // namespace kalvo
