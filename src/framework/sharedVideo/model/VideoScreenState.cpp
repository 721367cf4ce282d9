/*
 * Holds one video screen's state and announces changes to it. The setters pass through change(),
 * which boxes the old and new values, drops equal ones, stores the new one and then dispatches.
 * Listeners therefore run synchronously inside the setter and already read the new value.
 */
#include "framework/sharedVideo/model/VideoScreenState.h"

#include <type_traits>

#include "domain/room/VideoScreens.gen.h"
#include "platform/events/PropertyChangeEvent.h"

namespace kalvo {

namespace {

Value asValue(const Text& v) {
    return Value(v);
}
Value asValue(bool v) {
    return Value(v);
}
Value asValue(int32_t v) {
    return Value(v);
}
Value asValue(double v) {
    return Value(v);
}
// A null pointer becomes the null Value, so replacing null with null compares equal and sends
// nothing.
template <class T>
Value asValue(const std::shared_ptr<T>& v) {
    return v ? Value(std::static_pointer_cast<Object>(v)) : Value::null();
}

}  // namespace

VideoScreenState::VideoScreenState() : allowedTypes_(makeArray()) {}

template <class T>
bool VideoScreenState::change(T& field, T value, const char* name) {
    // Both values are boxed before the move below empties the argument; the event needs them
    // afterwards.
    const Value before = asValue(field);
    const Value after = asValue(value);
    if (strictEquals(before, after)) return false;
    // NaN is unequal to itself: a second NaN is no change either.
    if constexpr (std::is_same_v<T, double>)
        if (field != field && value != value) return false;
    field = std::move(value);
    // Without a listener the event is never built, but the field is stored and the result is still
    // true.
    if (hasEventListener(PropertyChangeEvent::PROPERTY_CHANGE))
        dispatchEvent(PropertyChangeEvent::createUpdateEvent(this, Text(name), before, after));
    return true;
}

void VideoScreenState::setVideoState(Text value) {
    change(videoState_, std::move(value), "videoState");
}
void VideoScreenState::setVideoInfo(std::shared_ptr<sharedvideo::VideoInfo> value) {
    change(videoInfo_, std::move(value), "videoInfo");
}
void VideoScreenState::setVideoId(double value) {
    change(videoId_, value, "videoId");
}
// Only replacing the array is announced; entries added to the array already held raise no event.
void VideoScreenState::setAllowedTypes(std::shared_ptr<Array> value) {
    change(allowedTypes_, std::move(value), "allowedTypes");
}
void VideoScreenState::setVideoScreenMode(std::shared_ptr<VideoScreenMode> value) {
    change(videoScreenMode_, std::move(value), "videoScreenMode");
}
void VideoScreenState::setIsPaused(bool value) {
    change(isPaused_, value, "isPaused");
}
void VideoScreenState::setIsTemplateLocked(bool value) {
    change(isTemplateLocked_, value, "isTemplateLocked");
}
void VideoScreenState::setIsModerated(bool value) {
    change(isModerated_, value, "isModerated");
}
void VideoScreenState::setModerator(Text value) {
    change(moderator_, std::move(value), "moderator");
}
void VideoScreenState::setModeratorProfileId(int32_t value) {
    change(moderatorProfileId_, value, "moderatorProfileId");
}
void VideoScreenState::setIsUrlEnabled(bool value) {
    change(isUrlEnabled_, value, "isUrlEnabled");
}
// Setting true again returns early and leaves the queue fields alone. Switching on with a queued
// video at index 3 announces userQueuedVideo, then queuedVideoIndex (3 to 0), then masterMode;
// listeners to the first two still read masterMode() as false.
void VideoScreenState::setMasterMode(bool value) {
    if (value == masterMode_) return;
    if (value) {
        // The template variants know no per-instance queue: the user's place there is void.
        setUserQueuedVideo(false);
        setQueuedVideoIndex(0);
    }
    change(masterMode_, value, "masterMode");
}
void VideoScreenState::setUserQueuedVideo(bool value) {
    change(userQueuedVideo_, value, "userQueuedVideo");
}
void VideoScreenState::setQueuedVideoIndex(int32_t value) {
    change(queuedVideoIndex_, value, "queuedVideoIndex");
}
void VideoScreenState::setQueuedVideoTitle(Text value) {
    change(queuedVideoTitle_, std::move(value), "queuedVideoTitle");
}

// Entries that are not a VideoType are skipped, and after dispose() the answer is false for every
// name.
bool VideoScreenState::hasAllowedType(std::string_view name) const {
    if (!allowedTypes_) return false;
    for (const Value& entry : allowedTypes_->items())
        if (auto type = entry.as<VideoType>(); type && type->val().view() == name) return true;
    return false;
}

// Assigns the fields directly instead of through the setters, so listeners hear nothing of the
// release.
void VideoScreenState::dispose() {
    allowedTypes_ = nullptr;
    videoInfo_ = nullptr;
    videoClientUserData = nullptr;
}

}  // namespace kalvo
