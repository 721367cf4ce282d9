/*
 * Brings one avatar into the booth through a chain of steps, several of which may be answered
 * later: waitForProfile, loadAvatarDescription, useDescription, configArrived and extract, which
 * hands the configuration to the renderer. A step that gets no usable data calls
 * removeFromSnapshot, and the context then disposes the member. Answers can arrive after that, so
 * the callbacks check disposedHere_ or whether their subscription is still active. The name on the
 * label is loaded beside this chain and can fail without costing the avatar its place. In
 * parallel, the controls' position is bound to the view and their events are passed on to the
 * render view.
 */
#include "module/snapshot/SnapshotAvatarMediator.h"

#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/avatarStyles/AvatarDescriptionLoader.h"
#include "core/or/ObjectRefImpl.h"
#include "core/profile/UserProfileData.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/creatorAvatar/threeDee/DanceMoveManager.h"
#include "framework/creatorAvatar/view/AvatarPlayAnimationEvent.h"
#include "module/snapshot/ForeignAvatarConfigDelegate.h"
#include "module/snapshot/SnapshotAvatar.h"
#include "module/snapshot/SnapshotAvatarControlls.h"
#include "module/snapshot/SnapshotMediator.h"
#include "module/snapshot/SnapshotWindow.h"
#include "platform/events/EventDispatcher.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/binding/ChangeWatcher.h"
#include "platform/value/Pending.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo::snapshot {

// The name is fixed here, so profile 42 is registered as "SnapshotAvatarMediator-42" and still
// answers to that name after dispose has set profileId_ to 0. SnapshotMediator::avatarMemberName
// builds the same string to find out whether a profile is already in the booth, so the two must
// stay alike.
SnapshotAvatarMediator::SnapshotAvatarMediator(int32_t profileId, bool isOwn)
    : AvatarCreatorMediator(false),
      profileId_(profileId),
      isOwn_(isOwn),
      name_(std::string(NAME_PREFIX) + std::to_string(profileId)) {}

SnapshotAvatarMediator::~SnapshotAvatarMediator() = default;

void SnapshotAvatarMediator::initialize() {
    // Late answers are dropped while this flag is set, so it has to be cleared before anything is
    // requested.
    disposedHere_ = false;
    // 1. The creator view: render view, preloader, scene, the camera at height 0, renderer.
    AvatarCreatorMediator::initialize();
    // 2. The booth's controller.
    auto context = facade();
    auto parent =
        context ? std::dynamic_pointer_cast<SnapshotMediator>(context->retrieveMediator(Text(SnapshotMediator::NAME)))
                : nullptr;
    // Held weakly, as the booth's controller may go before its avatars. It may also be null from
    // the start, which is why later uses check it.
    parent_ = parent;
    auto window = parent ? parent->window() : nullptr;
    // 3. The avatar's view with the render view above its shadow.
    view_ = std::make_shared<SnapshotAvatar>();
    view_->setRenderView(getRenderView());
    viewComponent_ = Value(std::static_pointer_cast<Object>(view_));
    // 4. The controls: close removes the avatar, turns and animations go to the render view.
    controls_ = std::make_shared<SnapshotAvatarControlls>();
    // The subscriptions are kept in controlListeners_ and dropped in dispose, after the controls
    // have left the window.
    controlListeners_.push_back(controls_->addEventListener(Text(SnapshotAvatarControlls::CLOSE),
                                                            weakly(&SnapshotAvatarMediator::removeFromSnapshot)));
    for (const char* type : {SnapshotAvatarControlls::ROTATE_LEFT, SnapshotAvatarControlls::ROTATE_RIGHT,
                             SnapshotAvatarControlls::ROTATE_STOP, AvatarPlayAnimationEvent::PLAY})
        controlListeners_.push_back(controls_->addEventListener(Text(type), weakly(&SnapshotAvatarMediator::forward)));
    // 5. The view follows its controls wherever they go.
    std::weak_ptr<SnapshotAvatar> weakView = view_;
    // Dragging and putBack move only the controls; this binding and the next carry x and y over to
    // the view. The setter holds the view weakly, so the binding doesn't keep it alive, and a
    // value that isn't a number leaves the view where it is.
    changeWatchers_.push_back(BindingUtils::bindSetter(platform::weakly(weakView,
                                                                        [](SnapshotAvatar* view, const Value& v) {
                                                                            if (v.isNumber()) view->setX(v.asNumber());
                                                                        }),
                                                       controls_, "x", view_));
    changeWatchers_.push_back(BindingUtils::bindSetter(platform::weakly(weakView,
                                                                        [](SnapshotAvatar* view, const Value& v) {
                                                                            if (v.isNumber()) view->setY(v.asNumber());
                                                                        }),
                                                       controls_, "y", view_));
    // 6. The window places both.
    if (window) window->addAvatar(view_, controls_);
    // 7. The avatar turns only by its arrows.
    setBlockMouseRotation(true);
    // 8. Once the first render is done the avatar poses.
    renderingComplete_ =
        addEventListener(Text(IS_RENDERING_COMPLETE), weakly(&SnapshotAvatarMediator::renderingComplete));
    // 9. The full profile, then the avatar description.
    waitForProfile();
}

void SnapshotAvatarMediator::waitForProfile() {
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    auto bundle = cache ? cache->getUserProfileData(profileId_, facade()) : nullptr;
    // Without the cache or the profile's entry no event could ever announce the data, so the
    // avatar leaves at once.
    if (!bundle) return removeFromSnapshot();
    // A profile that can't be read yet counts as null here; the member then waits for
    // PROFILE_INFO_CHANGED below.
    if (platform::readOr([&] { return bundle->profileInfo(); }, nullptr)) return loadAvatarDescription();
    profileArrival_ = bundle->addEventListener(
        Text(UserProfileData::PROFILE_INFO_CHANGED),
        platform::weakly(weakSelf<SnapshotAvatarMediator>(), [](SnapshotAvatarMediator* self, platform::Event&) {
            // Only the first arrival counts. The subscription is ended before the next step
            // starts, so later changes of the profile don't load the avatar a second time.
            if (!self->profileArrival_.active()) return;
            self->profileArrival_.reset();
            self->loadAvatarDescription();
        }));
}

void SnapshotAvatarMediator::loadAvatarDescription() {
    auto weak = weakSelf<SnapshotAvatarMediator>();
    // One ending for three failures: an exception while asking, a failed or unusable later answer,
    // and an immediate answer without a description.
    auto fault = platform::weakly(weak, [](SnapshotAvatarMediator* self, const Value& answer) {
        if (self->disposedHere_) return;
        self->log().warn("AvatarDescription fault. Delete Context fault:\n{0}", {answer});
        self->removeFromSnapshot();
    });
    std::shared_ptr<AvatarDescription> description;
    bool ready = false;
    try {
        // Kept as a member because the answer may come after this method has returned.
        descriptionLoader_ = std::make_shared<AvatarDescriptionLoader>(profileId_);
        ready =
            platform::readOrRetry([&] { description = descriptionLoader_->getAvatarDescription(); },
                                  platform::weakly(weak,
                                                   [fault](SnapshotAvatarMediator* self, const Value& answer) mutable {
                                                       // The answer may come after the avatar was closed;
                                                       // there is then nothing left to fill or remove.
                                                       if (self->disposedHere_) return;
                                                       auto later = platform::resultOf(answer).as<AvatarDescription>();
                                                       if (!later) return fault(answer);
                                                       // An untrusted description removes the avatar silently.
                                                       if (!later->success()) return self->removeFromSnapshot();
                                                       self->useDescription(later);
                                                   }),
                                  fault);
    } catch (const std::exception& e) {
        return fault(Value(Text(e.what())));
    }
    // Asked for before the description is looked at, so the name is already on its way while the
    // description is pending. A description used at once may also end in removal, after which the
    // controls are no longer needed.
    loadName();
    if (!ready) return;
    if (!description) return fault(Value(Text("no avatar description")));
    useDescription(description);
}

void SnapshotAvatarMediator::loadName() {
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    if (!cache || !controls_) return;
    // The later answer needs only the controls, so it holds them weakly and not the member. If no
    // name comes, the label stays empty and the avatar remains.
    std::weak_ptr<SnapshotAvatarControlls> controls = controls_;
    std::shared_ptr<IBaseProfileInfo> base;
    const bool ready = platform::readOrRetry([&] { base = cache->getBaseProfileInfo(profileId_, true); },
                                             platform::weakly(controls, [](auto* c, const Value& answer) {
                                                 auto later = platform::resultOf(answer).as<IBaseProfileInfo>();
                                                 if (later) c->setAvatarName(later->name());
                                             }));
    if (ready && base) controls_->setAvatarName(base->name());
}

void SnapshotAvatarMediator::useDescription(const std::shared_ptr<AvatarDescription>& description) {
    // Reached both directly and from a late answer, so the disposal is checked once more.
    if (disposedHere_ || !description) return;
    const auto& styles = description->avatarStyles();
    // A missing list counts as zero styles, which leads to the removal below.
    const int32_t count = styles ? static_cast<int32_t>(styles->length()) : 0;
    const int32_t selected = description->selectedIndex();
    if (renderer()) renderer()->setSpecialDanceMove(DanceMoveManager::getInstance().getSpecialDanceMove(selected));
    // The worn style; a selection beyond the styles takes the first.
    const int32_t index = selected >= 0 && selected < count ? selected : 0;
    // With 3 styles a selection of 2 takes the third, while 5 or -1 falls back to index 0. With no
    // styles at all the list isn't touched and style stays null.
    auto style = count > 0 ? styles->getItemAt(static_cast<std::size_t>(index)).as<AvatarStyle>() : nullptr;
    const auto& reference = style ? style->avatarConfigRef() : nullptr;
    if (!reference) {
        log().warn("could not get an item. Remove avatar from snapshot.");
        return removeFromSnapshot();
    }
    // A reference of its own, invalidated: the configuration is fetched anew, never a cached copy.
    configRef_ = std::make_shared<ObjectRefImpl>(reference->uri());
    configRef_->invalidate();
    // Copied into the callback, so an immediate and a later answer are treated alike.
    const bool foreign = !isOwn_;
    auto weak = weakSelf<SnapshotAvatarMediator>();
    try {
        Value data;
        // The read has four outcomes: ready data goes on below, a later answer goes to
        // configAnswered, a failed one removes the avatar, and an exception lands in the catch
        // with the same result.
        const bool ready = platform::readOrRetry(
            [&] { data = configRef_->getData(); }, weakly(&SnapshotAvatarMediator::configAnswered, foreign),
            platform::weakly(weak, [](SnapshotAvatarMediator* self, const Value&) {
                if (self->disposedHere_) return;
                self->log().warn("could not get a line item. Remove avatar from snapshot.");
                self->removeFromSnapshot();
            }));
        if (ready) configArrived(data, foreign);
    } catch (const std::exception&) {
        log().warn("could not get an item. Remove avatar from snapshot.");
        removeFromSnapshot();
    }
}

void SnapshotAvatarMediator::configAnswered(bool foreign, const Value& answer) {
    configArrived(platform::resultOf(answer), foreign);
}

void SnapshotAvatarMediator::configArrived(const Value& data, bool foreign) {
    if (disposedHere_) return;
    auto config = data.isObject() ? data.asObject() : nullptr;
    // Checked here for both ways in, so extract can cast to IRenderConfig without testing the
    // result.
    if (!std::dynamic_pointer_cast<IRenderConfig>(config)) {
        log().warn("could not get a line item. Remove avatar from snapshot.");
        return removeFromSnapshot();
    }
    extract(config, foreign);
}

void SnapshotAvatarMediator::extract(const std::shared_ptr<Object>& config, bool foreign) {
    auto avatarConfig = std::dynamic_pointer_cast<AvatarConfigImpl>(config);
    if (!avatarConfig) {
        // Nothing to resolve: the configuration goes to the renderer as it is.
        setAvatarConfig(std::dynamic_pointer_cast<IRenderConfig>(config));
        return;
    }
    // A friend's configuration gets its delegate before extract is called, because the extraction
    // is what resolves the products. The own one keeps the delegate it has.
    if (foreign)
        AvatarConfigImpl::kalvo_internal::setDelegate(
            *avatarConfig, std::make_shared<ForeignAvatarConfigDelegate>(profileId_, remote<ShopService>()));
    config_ = config;
    // The listener and config_ are set before extract runs, as EXTRACTED may be dispatched during
    // that very call.
    extracted_ = avatarConfig->addEventListener(
        Text(AvatarConfigImpl::EXTRACTED),
        platform::weakly(weakSelf<SnapshotAvatarMediator>(), [](SnapshotAvatarMediator* self, platform::Event&) {
            // The first EXTRACTED hands the configuration over; the subscription is then ended so
            // that a repeated event doesn't set it again.
            if (self->disposedHere_ || !self->extracted_.active()) return;
            self->extracted_.reset();
            self->setAvatarConfig(std::dynamic_pointer_cast<IRenderConfig>(self->config_));
        }));
    try {
        avatarConfig->extract(false);
    } catch (const std::exception& e) {
        log().warn("could not get an item. Remove avatar from snapshot.");
        removeFromSnapshot();
    }
}

void SnapshotAvatarMediator::renderingComplete() {
    // Works once: with the subscription ended, later renders neither touch the preloading state
    // nor interrupt an animation the user has chosen.
    if (!renderingComplete_.active()) return;
    renderingComplete_.reset();
    if (view_) view_->preloading = false;
    // From now on the controls may show their panel; until here they stay hidden even under the
    // pointer.
    if (controls_) controls_->setPreloading(false);
    if (auto view = getRenderView())
        view->dispatchEvent(
            std::make_shared<AvatarPlayAnimationEvent>(Text(AvatarPlayAnimationEvent::PLAY), Text("still")));
}

void SnapshotAvatarMediator::forward(platform::Event& e) {
    if (auto parent = parent_.lock())
        if (auto window = parent->window()) window->commitChanged();
    // A copy is sent because the event is still being dispatched on the controls. Its type stays
    // the same, so the render view gets the very names the controls use.
    if (auto view = getRenderView()) view->dispatchEvent(e.clone());
}

void SnapshotAvatarMediator::removeFromSnapshot() {
    // The removal can dispose this member before the call returns, so callers return straight
    // after it and touch no more state.
    if (auto context = facade()) context->removeMediator(getMediatorName());
}

void SnapshotAvatarMediator::dispose() {
    if (disposedHere_) return;
    // Set before anything is taken apart, so that a second call returns at once and answers
    // arriving meanwhile are ignored.
    disposedHere_ = true;
    // 1. The position bindings.
    for (const auto& watcher : changeWatchers_) watcher->unwatch();
    changeWatchers_.clear();
    // 2. The view leaves the avatar layer; no more waiting for its render or its data.
    auto parent = parent_.lock();
    // The strong pointer keeps the window alive until the controls are taken out of it further
    // down.
    auto window = parent ? parent->window() : nullptr;
    // View and controls are removed in two calls, with null for the part that isn't meant. The
    // view goes first, while the creator view beneath it is still whole.
    if (window) window->removeAvatar(view_, nullptr);
    renderingComplete_.reset();
    profileArrival_.reset();
    extracted_.reset();
    // 3. The creator view's own disposal.
    AvatarCreatorMediator::dispose();
    // 4. The controls let go of the pointer and leave their layer.
    if (controls_) {
        // The stage listeners must go before the controls leave the window, or pointer moves would
        // still reach controls that are no longer shown.
        controls_->discard();
        if (window) window->removeAvatar(nullptr, controls_);
    }
    controlListeners_.clear();
    // 5. The controller counts the avatar out a moment later.
    if (parent) parent->scheduleAvatarRemoved();
    // Forget the controller; the member names no profile any more.
    parent_.reset();
    profileId_ = 0;
}

}  // namespace kalvo::snapshot
