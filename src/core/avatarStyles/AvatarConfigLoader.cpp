/*
 * Loads in two steps, first the avatar description, then the configuration its chosen style refers
 * to. Either may be at hand or pending, and both ways lead through descriptionArrived to answer.
 * The callbacks and the priority are members that belong to the latest request only. Each step
 * carries its request number, so a new load silences the older one: neither of its callbacks is
 * called any more.
 */
#include "core/avatarStyles/AvatarConfigLoader.h"

#include "core/or/ObjectRefImpl.h"
#include "domain/profile/Friends.gen.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Responder.h"

namespace kalvo {

namespace {

// Wraps an object in the same kind of event a remote answer has, so the callback need not know
// whether the object was at hand.
Value resultEvent(const Value& result) {
    return Value(std::static_pointer_cast<Object>(std::make_shared<ResultEvent>(result, nullptr, nullptr)));
}

Value faultEvent(Text code, Text text) {
    return Value(std::static_pointer_cast<Object>(std::make_shared<FaultEvent>(
        std::make_shared<platform::Fault>(std::move(code), std::move(text)), nullptr, nullptr)));
}

}  // namespace

AvatarConfigLoader::AvatarConfigLoader(int32_t profileId, uint32_t unused)
    : descriptionLoader_(std::make_shared<AvatarDescriptionLoader>(profileId, unused)) {}

void AvatarConfigLoader::loadSelectedAvatarConfig(Callback resultFunction, Callback faultFunction,
                                                  int32_t loadPriority) {
    // Raised before the callbacks are replaced; late answers to the former request then fail the
    // number check and cannot reach the new callbacks.
    const uint64_t request = ++request_;
    result_ = std::move(resultFunction);
    fault_ = std::move(faultFunction);
    loadPriority_ = loadPriority;
    std::shared_ptr<AvatarDescription> description;
    try {
        // Only the pending case is caught. The error thrown for a profile that is not loaded goes
        // to the caller, and no callback runs.
        description = descriptionLoader_->getAvatarDescription(loadPriority);
    } catch (ItemPendingError& pending) {
        auto weak = weakOf(this);
        pending.addResponder(makeResponder(
            weakly(weak,
                   [request](AvatarConfigLoader* self, const Value& event) {
                       auto result = event.as<ResultEvent>();
                       // An answer without a description is passed on as null, which
                       // descriptionArrived turns into a fault.
                       self->descriptionArrived(request, result ? result->result.as<AvatarDescription>() : nullptr);
                   }),
            weakly(this, &AvatarConfigLoader::answer, request, false)));
        return;
    }
    descriptionArrived(request, description);
}

void AvatarConfigLoader::descriptionArrived(uint64_t request, const std::shared_ptr<AvatarDescription>& description) {
    if (request != request_) return;
    std::shared_ptr<AvatarStyle> style;
    if (description && description->avatarStyles()) {
        const auto& styles = description->avatarStyles()->items();
        // An index beyond the styles counts as none selected.
        const int32_t selected = description->selectedIndex();
        // The sign is tested before the cast, which would turn -1 into a huge index. With three
        // styles, 5 and -1 both give 0; with no styles, 0 fails the next test and style stays
        // null.
        const std::size_t index = selected > -1 && static_cast<std::size_t>(selected) < styles.size() ? selected : 0;
        if (index < styles.size()) style = styles[index].as<AvatarStyle>();
    }
    if (!style || !style->avatarConfigRef() || style->avatarConfigRef()->uri().empty())
        return answer(request, false, faultEvent(Text("Client.NoAvatarStyle"), Text("the description has no style")));

    auto ref = std::make_shared<ObjectRefImpl>(style->avatarConfigRef()->uri());
    // Comes before getData, so the read asks for the configuration anew.
    ref->invalidate();
    ref->setPriority(loadPriority_);
    Value config;
    try {
        config = ref->getData();
    } catch (ItemPendingError& pending) {
        auto weak = weakOf(this);
        pending.addResponder(makeResponder(weakly(weak,
                                                  [request](AvatarConfigLoader* self, const Value& event) {
                                                      auto result = event.as<ResultEvent>();
                                                      self->answer(request, true,
                                                                   resultEvent(result ? result->result : Value()));
                                                  }),
                                           weakly(this, &AvatarConfigLoader::answer, request, false)));
        return;
    }
    answer(request, true, resultEvent(config));
}

void AvatarConfigLoader::answer(uint64_t request, bool ok, const Value& event) {
    if (request != request_) return;
    // Both are dropped before either runs, so a callback may start the next request.
    Callback result = std::move(result_);
    Callback fault = std::move(fault_);
    // A moved-from std::function has no specified content, so both are emptied explicitly. A
    // second answer to the same request then finds nothing to call.
    result_ = nullptr;
    fault_ = nullptr;
    if (ok && result) result(event);
    if (!ok && fault) fault(event);
}

}  // namespace kalvo
