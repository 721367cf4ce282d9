/*
 * Shows an avatar's figure from animation files loaded per action and direction, and keeps it in
 * line with the display data. A new directory or new display data give a file name; loadAvatarMC
 * shows that file from the map or requests it, and swfLoaded later stores its flags and shows it
 * if it is still of use. Showing puts the animation in the current holder and derives height,
 * width and the host's frontier from it. The file map is the shared state behind all this: an
 * arrival counts only if the map still holds its loader, and without a map nothing loads.
 */
#include "module/world2/avatar/view/BaseAvatarMC.h"

#include <cmath>

#include "core/avatar/AvatarSwfTag.h"
#include "core/avatar/AvatarViewUtils.h"
#include "core/external/ExternalAvatarDirection.h"
#include "core/loader/QueuedURLLoader.h"
#include "core/mapping/Mapping.h"
#include "core/queue/Queue.h"
#include "domain/room/Geometry.gen.h"
#include "framework/creatorAvatar/utils/swf/IDisplayMovie.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/avatar/AvatarDirectionFiles.h"
#include "module/world2/avatar/SWFHeaderReader.h"
#include "module/world2/avatar/events/AvatarMouseEvent.h"
#include "module/world2/avatar/view/BaseAvatarManipulationContainer.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Swallow.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/logging/ServerLog.h"

namespace kalvo {

namespace {

const std::shared_ptr<IKalvoLogger>& logger() {
    static const auto log = LogUtil::getLogger("com.kalvo.world2.avatar::BaseAvatarMC");
    return log;
}

// The four directions besides south that a generated moving animation has files of.
constexpr const char* kOtherDirections[] = {"southwest", "west", "northwest", "north"};

// The animation a file name with direction belongs to.
std::string animationOf(const std::string& fileWithDirection) {
    // Only a known direction after the last underscore is cut off: "walk_west" gives "walk", while
    // "walk_fast" stays whole.
    const auto cut = fileWithDirection.rfind('_');
    if (cut == std::string::npos) return fileWithDirection;
    const std::string_view direction = std::string_view(fileWithDirection).substr(cut + 1);
    for (const char* other : kOtherDirections)
        if (direction == other) return fileWithDirection.substr(0, cut);
    return fileWithDirection;
}

// A type of its own, because perRuntime is asked by type and a bare set of strings would not say
// whose it is.
struct SeparateDirectionDirs {
    std::set<std::string> dirs;
};

}  // namespace

// storeMetadata fills this set and getFileWithDirection reads it, so a flag found by one clip
// changes the file names of other clips with the same directory.
std::set<std::string>& BaseAvatarMC::avatarDirsWithSeparateDirectionFiles() {
    return platform::perRuntime<SeparateDirectionDirs>().dirs;
}

bool avatarDirHasSeparateDirectionFiles(std::string_view avatarDir) {
    return BaseAvatarMC::avatarDirsWithSeparateDirectionFiles().count(std::string(avatarDir)) > 0;
}

BaseAvatarMC::BaseAvatarMC(std::shared_ptr<IDepthSortable> host, std::shared_ptr<Queue> loadingQueue)
    : loadingQueue_(std::move(loadingQueue)),
      host_(std::move(host)),
      mcByFileWithDirection_(std::make_unique<FileMap>()) {
    // The clip owns these registrations, so they may name it directly.
    pointerListeners_.push_back(
        addEventListener(Text(MouseEvent::MOUSE_OVER), [this](Event& e) { pointerEvent(e, AvatarMouseEvent::OVER); }));
    pointerListeners_.push_back(
        addEventListener(Text(MouseEvent::MOUSE_OUT), [this](Event& e) { pointerEvent(e, AvatarMouseEvent::OUT); }));
    pointerListeners_.push_back(
        addEventListener(Text(MouseEvent::CLICK), [this](Event& e) { pointerEvent(e, AvatarMouseEvent::CLICK); }));
}

BaseAvatarMC::~BaseAvatarMC() = default;

// The host is fixed at construction; a later call throws, even with the same host.
void BaseAvatarMC::setHost(std::shared_ptr<IDepthSortable>) {
    throw Error(kHostResetText);
}

// The figure's parent: the manipulation container while there is one, else the clip itself. Code
// that replaces the figure must ask here each time, as the answer changes.
DisplayObjectContainer& BaseAvatarMC::mcContainer() {
    if (manipulationContainer_) return *manipulationContainer_;
    return *this;
}

// --- directory, appearance and display data

void BaseAvatarMC::setAvatarDir(Text dir) {
    // Compared before the assignment below. Clearing the directory or setting the same one again
    // announces nothing.
    if (!dir.isNull() && !dir.empty() && dir != avatarDir_) dispatchNewAvatarDirOrAppearance();
    avatarDir_ = std::move(dir);
    // Loads of the former directory run on; their entries are gone, so they are never shown.
    retireFiles();
    // A fresh map even for an unchanged directory, so setting it again loads its file anew.
    mcByFileWithDirection_ = std::make_unique<FileMap>();
    swfMetaDataByFileWithoutDirection_.clear();
    // Asked after the assignment, because the new directory decides whether the name carries a
    // direction. Without display data it is null and the load waits for setActionDisplayData.
    const Text file = getFileWithDirection();
    if (!avatarDir_.isNull() && !avatarDir_.empty() && !file.isNull()) loadAvatarMC(file.str());
}

void BaseAvatarMC::setAppearanceEffectSku(Text sku) {
    // Unlike the directory, a change to null or empty is announced here too. No file is requested.
    if (sku != appearanceEffectSku_) dispatchNewAvatarDirOrAppearance();
    appearanceEffectSku_ = std::move(sku);
}

void BaseAvatarMC::dispatchNewAvatarDirOrAppearance() {
    // Several changes before the timer fires give one announcement.
    if (willDispatchNewAvatarDirOrAppearance_) return;
    willDispatchNewAvatarDirOrAppearance_ = true;
    // Bound weakly, so a timer that outlives the clip does not call into it.
    announceTimer_ =
        EventLoop::current().setTimeout(1, platform::weakly(this, &BaseAvatarMC::announceNewAvatarDirOrAppearance));
}

void BaseAvatarMC::announceNewAvatarDirOrAppearance() {
    announceTimer_ = {};
    dispatchEvent(std::make_shared<Event>(Text(NEW_AVATAR_DIR_OR_APPEARANCE)));
    // Cleared after the dispatch: a change that a listener makes during it starts no second timer.
    willDispatchNewAvatarDirOrAppearance_ = false;
}

void BaseAvatarMC::setActionDisplayData(std::shared_ptr<ActionDisplayData> data) {
    // The name is taken before the data are replaced, since the comparison decides between a load
    // and a mere change of frame. Null data leave the present figure as it is.
    const Text before = getFileWithDirection();
    actionDisplayData_ = std::move(data);
    if (actionDisplayData_) applyActionDisplayData(before != getFileWithDirection());
}

Text BaseAvatarMC::animationName() const {
    return actionDisplayData_ ? actionDisplayData_->file() : Text();
}

// For "walk" facing west this gives "walk_west" if the directory is known to have separate
// direction files, else "walk", whose west frames are then found by label. South uses the bare
// name in both cases.
Text BaseAvatarMC::getFileWithDirection() const {
    const Text file = animationName();
    if (file.isNull() || file.empty()) return Text();
    const Text& direction = actionDisplayData_->direction();
    if (direction.isNull() || direction.empty() || direction == AvatarDirection::SOUTH) return file;
    if (!avatarDirsWithSeparateDirectionFiles().count(avatarDir_.str())) return file;
    return Text(file.str() + "_" + direction.str());
}

// With a changed file, the cached case comes back here through loadAvatarMC with false, so the
// recursion ends after one level. In shadow mode the code goes on below and also turns the figure
// that is on show now.
void BaseAvatarMC::applyActionDisplayData(bool fileChanged) {
    if (fileChanged) {
        const Text file = getFileWithDirection();
        if (!file.isNull()) loadAvatarMC(file.str());
        // The arrival or the cache applies direction and mirroring.
        if (!isShadow()) return;
    }
    const Text& direction = actionDisplayData_ ? actionDisplayData_->direction() : Text();
    setMcToFrame(direction.isNull() || direction.empty() ? AvatarDirection::SOUTH : direction.view());
    if (!mc_) return;
    // A scale of -1 mirrors the figure. Zero would make it vanish, so zero, NaN and infinity all
    // become 1.
    const double scale = actionDisplayData_ ? actionDisplayData_->scaleX() : 0;
    mc_->setScaleX(std::isfinite(scale) && scale != 0 ? scale : 1);
}

bool BaseAvatarMC::mcHasLabel(std::string_view label) const {
    if (!mc_) return false;
    for (const auto& l : mc_->currentLabels())
        if (l.name == label) return true;
    return false;
}

void BaseAvatarMC::setMcToFrame(std::string_view label) {
    // A label the animation lacks leaves it on its present frame.
    if (mcHasLabel(label)) mc_->gotoAndStop(label);
}

// An unknown file and an unset flag both give null, so a comparison with "1" treats them alike.
// The key is the name without direction.
Text BaseAvatarMC::getMetaData(std::string_view file, std::string_view flag) const {
    auto it = swfMetaDataByFileWithoutDirection_.find(std::string(file));
    if (it == swfMetaDataByFileWithoutDirection_.end()) return Text();
    auto value = it->second.find(std::string(flag));
    return value == it->second.end() ? Text() : Text(value->second);
}

// --- files

std::string BaseAvatarMC::fileUrl(const std::string& fileWithDirection) const {
    return filesFolder() + "/" + fileWithDirection + ".swf";
}

// True from the request on, also while the file is loading or after it failed; isLoaded is the
// test for an animation that can be shown.
bool BaseAvatarMC::hasFile(const std::string& fileWithDirection) const {
    return mcByFileWithDirection_ && mcByFileWithDirection_->count(fileWithDirection) != 0;
}

bool BaseAvatarMC::isLoaded(const std::string& fileWithDirection) const {
    if (!mcByFileWithDirection_) return false;
    auto it = mcByFileWithDirection_->find(fileWithDirection);
    return it != mcByFileWithDirection_->end() && loadedAnimation(it->second) != nullptr;
}

MovieClipPtr BaseAvatarMC::loadedAnimation(const LoadedFile& entry) const {
    // Null while there is no content yet, and also for content that is not a MovieClip.
    return entry.loader ? std::dynamic_pointer_cast<MovieClip>(entry.loader->content()) : nullptr;
}

// Each file is requested once per map: its entry is filed right away and stays after a failed
// load, so a repeated call sends no second request. With cacheOnly a file is fetched ahead of
// need, and one already filed is left alone.
void BaseAvatarMC::loadAvatarMC(const std::string& fileWithDirection, bool cacheOnly) {
    if (avatarDir_.isNull() || avatarDir_.empty() || !mcByFileWithDirection_) return;
    FileMap& files = *mcByFileWithDirection_;
    auto found = files.find(fileWithDirection);
    if (found == files.end()) {
        const std::string url = fileUrl(fileWithDirection);
        auto request = std::make_shared<QueuedURLLoader>(loadingQueue_);
        request->setQueuePriority(queuePriority_);
        LoadedFile entry;
        entry.movie = IDisplayMovie::create(false, request);
        try {
            entry.loader = entry.movie->loadAsAvm2(URLRequest(url));
        } catch (const std::exception& e) {
            // No entry has been filed at this point, so a later call for the same file tries
            // again.
            logger()->error(std::string(kLoadFailedText) + url + ": " + e.what());
            return;
        }
        const auto& info = entry.loader->contentLoaderInfo();
        // Used only to tell this load from another of the same name, and not dereferenced in
        // swfLoaded.
        const Loader* key = entry.loader.get();
        entry.subscriptions.push_back(info->addEventListener(
            Text(Event::COMPLETE),
            [this, fileWithDirection, key, cacheOnly](Event&) { swfLoaded(fileWithDirection, key, cacheOnly); }));
        for (const char* failure : {IOErrorEvent::IO_ERROR, "securityError"})
            entry.subscriptions.push_back(
                info->addEventListener(Text(failure), [this, url](Event&) { swfIOError(url); }));
        // The newest request, preloads included. Arrivals are compared with it to tell a current
        // load from an overtaken one.
        fileWithDirectionAtLoading_ = Text(fileWithDirection);
        mcLoaderByFileWithDirection_[fileWithDirection] = request;
        files.emplace(fileWithDirection, std::move(entry));
        return;
    }
    if (cacheOnly) return;
    // Still loading, or failed: nothing to show yet.
    if (auto animation = loadedAnimation(found->second)) {
        // The figure must be in place first: direction and mirroring are applied to mc_, which
        // until then is the former animation.
        showAnimation(animation);
        applyActionDisplayData(false);
    }
}

void BaseAvatarMC::swfLoaded(const std::string& file, const Loader* loader, bool cacheOnly) {
    if (!mcByFileWithDirection_) return;
    auto it = mcByFileWithDirection_->find(file);
    // The name alone is not enough: after a change of directory the new map may hold "walk" too,
    // with another loader, and the old "walk" must not be taken for it.
    if (it == mcByFileWithDirection_->end() || it->second.loader.get() != loader) return;
    // A copy: showing may file new requests in the map.
    const LoadedFile entry{it->second.movie, it->second.loader, {}};
    auto animation = loadedAnimation(entry);
    if (!animation) return;  // not an animation: as if it never arrived
    // A file that the display data ask for now is shown, however it was requested: a turn
    // while the direction's file was still on its way shows it once it is there.
    if (!cacheOnly || Text(file) == getFileWithDirection()) {
        swfLoadedStoreMetadataAndCacheAndDisplay(file, entry);
        return;
    }
    swfLoadedStoreMetadataAndCache(file, entry);
    // nextFrame does the stepping, so a cached animation is kept from running by itself.
    animation->stop();
}

// Shows an arrival that is either the newest request or the file wanted now. Either one suffices:
// a preload may have become the newest request while the wanted file was still loading.
void BaseAvatarMC::swfLoadedStoreMetadataAndCacheAndDisplay(const std::string& file, const LoadedFile& entry) {
    auto animation = loadedAnimation(entry);
    const bool wanted = Text(file) == getFileWithDirection();
    if (Text(file) != fileWithDirectionAtLoading_ && !wanted) {
        // A preloaded file, or one of an earlier action: kept, not shown.
        animation->stop();
        return;
    }
    // The request is done, so dispose no longer has to close it.
    mcLoaderByFileWithDirection_.erase(file);
    // Must come before applyActionDisplayData below, as the flags can change the wanted name. If
    // "walk" arrives while the avatar faces west and is flagged as generated, its directory joins
    // the set, the wanted file becomes "walk_west", and that one is requested next.
    storeMetadata(file, entry);
    // Runs before the animation is shown, because the check moves it through its frames and leaves
    // it on the first.
    if (swfCheckUp_) checkContent(animation);
    // Stopped on its present frame (entering it shows that frame's figure).
    animation->gotoAndStop(animation->currentFrame());
    showAnimation(animation);
    const Text movement = getMetaData(animationName().view(), AvatarSwfTag::IS_MOVEMENT);
    // The action may have changed while the file was loading: then the new file is requested.
    applyActionDisplayData(Text(file) != getFileWithDirection());
    // A movement gets all its files ahead of the turns: for "walk" these are walk, walk_southwest,
    // walk_west, walk_northwest and walk_north. Those already in the map are skipped.
    if (movement != "1") return;
    const std::string name = animationName().str();
    loadAvatarMC(name, true);
    for (const char* direction : kOtherDirections) loadAvatarMC(name + "_" + direction, true);
}

void BaseAvatarMC::swfLoadedStoreMetadataAndCache(const std::string& file, const LoadedFile& entry) {
    // An earlier load that arrives after a newer one was started is only cached.
    if (Text(file) != fileWithDirectionAtLoading_) return;
    mcLoaderByFileWithDirection_.erase(file);
    storeMetadata(file, entry);
    if (swfCheckUp_) {
        if (auto animation = loadedAnimation(entry)) checkContent(animation);
    }
}

void BaseAvatarMC::storeMetadata(const std::string& file, const LoadedFile& entry) {
    if (!entry.movie) return;
    // Filed under the file's own animation: the action may have changed while it loaded.
    const std::string name = animationOf(file);
    auto& flags = swfMetaDataByFileWithoutDirection_[name];
    // Flags of several direction files merge under one name: a later file overwrites equal keys
    // and leaves the others.
    for (auto& [key, value] : SWFHeaderReader::readFlags(entry.movie->getSWF(true))) flags[key] = value;
    if (getMetaData(name, AvatarSwfTag::GENERATED_SWF) == "1")
        avatarDirsWithSeparateDirectionFiles().insert(avatarDir_.str());
}

void BaseAvatarMC::swfIOError(const std::string& url) {
    // The figure on show stays, and the entry stays in the map without an animation.
    logger()->error(std::string(kLoadFailedText) + url);
}

// --- showing

void BaseAvatarMC::showAnimation(const MovieClipPtr& animation) {
    DisplayObjectContainer& holder = mcContainer();
    // The overlays stay: only the figure is replaced.
    for (int i = holder.numChildren() - 1; i >= 0; --i) {
        const DisplayObjectPtr child = holder.getChildAt(i);
        // Going from the last index down keeps the remaining indices valid after a removal.
        if (child != overlayForeground_ && child != overlayBackground_) holder.removeChildAt(i);
    }
    setMc(animation);
    holder.addChild(animation);
    // The foreground may sit in the manipulation container instead, and setChildIndex needs a
    // child of this clip.
    if (overlayForeground_ && overlayForeground_->parentRaw() == this)
        setChildIndex(overlayForeground_, numChildren() - 1);
}

void BaseAvatarMC::setMc(MovieClipPtr value) {
    mc_ = std::move(value);
    if (!mc_) return;
    // With a figure present again, the next time one is missing is worth an error entry of its
    // own.
    missingMcReported_ = false;
    // Measured in the animation's own coordinates, so its mirroring does not matter. The height is
    // what lies above the origin: a top edge at y = -90 gives 90.
    const Rectangle bounds = mc_->getBounds(mc_.get());
    setMcHeight(std::abs(bounds.y));
    if (bounds.width != mcWidth_) {
        const double before = mcWidth_;
        // Assigned before the dispatch, so a listener that reads the width gets the new one.
        mcWidth_ = bounds.width;
        dispatchEvent(PropertyChangeEvent::createUpdateEvent(this, Text("mcWidth"), Value(before), Value(mcWidth_)));
    }
    // Needs the new width, hence after the update above.
    buildFrontier();
    dispatchEvent(std::make_shared<Event>(Text("displayInvalidated")));
}

void BaseAvatarMC::setMcHeight(double height) {
    const double before = mcHeight_;
    mcHeight_ = height;
    if (before != mcHeight_)
        dispatchEvent(PropertyChangeEvent::createUpdateEvent(this, Text("mcHeight"), Value(before), Value(mcHeight_)));
    // Overlays have their origin at the head, so they follow each change of figure.
    if (overlayForeground_) overlayForeground_->setY(-mcHeight_);
    if (overlayBackground_) overlayBackground_->setY(-mcHeight_);
}

void BaseAvatarMC::buildFrontier() {
    if (!host_) return;
    const double half = (mcWidth_ + 20) / 2;
    auto frontier = std::make_shared<ArrayCollection>();
    for (double x : {-half, half}) {
        auto point = std::make_shared<P2D>();
        point->setX(x);
        point->setY(5);
        frontier->addItem(Value(point));
    }
    host_->setFrontier(std::move(frontier));
}

void BaseAvatarMC::nextFrame() {
    if (!mc_) {
        // Error-level entries also reach the server's log: one report per wait, not one per step,
        // or a look that never loads would send a dozen a second for as long as the avatar stays.
        // A clip in shadow mode shows its placeholder while its look is on the way: nothing is
        // missing yet.
        if (missingMcReported_ || isShadow()) {
            logger()->debug(kMissingMcError);
        } else {
            missingMcReported_ = true;
            logger()->error(kMissingMcError);
        }
        return;
    }
    // In shadow mode only a walk goes on.
    if (isShadow() && animationName() != "walk") return;
    // The label is remembered before the step, since it marks the stretch of frames to loop in.
    const Text label = mc_->currentLabel();
    mc_->nextFrame();
    // Leaving the label's stretch or reaching the last loaded frame leads back to the label's
    // start. If "west" covers frames 5 to 8, the step from 8 to 9 changes the label and ends on 5.
    // For the last label, the final loaded frame is itself replaced by the start.
    if (mc_->currentLabel() == label && mc_->currentFrame() != mc_->framesLoaded()) return;
    try {
        mc_->gotoAndStop(label.view());
    } catch (const Error&) {
        swallow(*logger(), "a frame without a label has nowhere to go back to: it stays");
    }
}

// --- the content check

void BaseAvatarMC::checkContent(const MovieClipPtr& animation) {
    // Bounds and children belong to the frame the animation is on, so each frame has to be
    // entered. The first finding ends the check, which gives at most one warning per animation.
    for (int frame = 1; frame <= animation->totalFrames(); ++frame) {
        animation->gotoAndStop(frame);
        const Text label = animation->currentLabel();
        const std::string direction = label.isNull() ? std::string() : label.str();
        const Rectangle bounds = animation->getBounds(animation.get());
        // A frame of exactly the maximum size passes.
        if (bounds.height > kMaxFrameSize || bounds.width > kMaxFrameSize) {
            sendContentWarning(kSizeTooLarge, direction,
                               "\nsize: " + numberToString(bounds.height) + "x" + numberToString(bounds.width));
            break;
        }
        bool foreign = false;
        for (const auto& child : animation->children()) {
            // Direct children only: a nested clip counts as foreign whatever it contains.
            if (dynamic_cast<const Shape*>(child.get()) || dynamic_cast<const Bitmap*>(child.get())) continue;
            sendContentWarning(kNotAllowedContent, direction, "\ncontent: " + child->toString().str());
            foreign = true;
            break;
        }
        // The break above leaves just the loop over the children; this one leaves the loop over
        // the frames.
        if (foreign) break;
    }
    // Reached after a finding too, so the caller gets the animation on frame 1 in each case.
    animation->gotoAndStop(1);
}

void BaseAvatarMC::sendContentWarning(const char* shortMessage, const std::string& direction,
                                      const std::string& detail) const {
    std::string message = std::string(shortMessage) + "\nticket: WORLD-27534";
    message += "\nprofileId: " + std::to_string(roommodel::signedOnProfileId());
    message += "\nurl: " + avatarDir_.str();
    message += "\nanimation: " + animationName().str();
    message += "\ndirection: " + direction;
    // The detail brings its own leading line break.
    message += detail;
    const Text& version = Mapping::getInstance().runtimeVersion;
    if (!version.isNull() && !version.empty() && version != "unset") message += "\nair version: " + version.str();
    ServerLog::instance().send({Text(shortMessage), Text(message), Text(kInvalidContentFaultCode), Text("Warning")});
}

// --- shadow mode

void BaseAvatarMC::doAfterShadow(std::function<void()> fn) {
    if (isShadow()) {
        // One function can wait: a second call in shadow mode replaces the first.
        callAfterShadow_ = std::move(fn);
        return;
    }
    if (fn) fn();
}

void BaseAvatarMC::runAfterShadow() {
    // Taken out before the call, so that a function which calls doAfterShadow again does not have
    // its new entry wiped. The explicit null is needed because a moved-from std::function may
    // still hold something.
    auto fn = std::move(callAfterShadow_);
    callAfterShadow_ = nullptr;
    if (fn) fn();
}

// --- overlays

void BaseAvatarMC::setOverlayForeground(DisplayObjectPtr overlay) {
    // The former overlay's listener goes first; otherwise its completion would take away the new
    // overlay.
    foregroundDone_.reset();
    if (overlayForeground_) {
        // Removed from its actual parent, which may be the manipulation container after
        // moveChildren.
        if (auto parent = overlayForeground_->parent()) parent->removeChild(overlayForeground_);
    }
    overlayForeground_ = std::move(overlay);
    if (!overlayForeground_) return;
    foregroundDone_ =
        overlayForeground_->addEventListener(Text(Event::COMPLETE), [this](Event&) { setOverlayForeground(nullptr); });
    overlayForeground_->setY(-mcHeight_);
    // Added to the clip itself, even while a container holds the figure, and so on top of that
    // container.
    addChild(overlayForeground_);
}

void BaseAvatarMC::setOverlayBackground(DisplayObjectPtr overlay) {
    backgroundDone_.reset();
    if (overlayBackground_) {
        if (auto parent = overlayBackground_->parent()) parent->removeChild(overlayBackground_);
    }
    overlayBackground_ = std::move(overlay);
    if (!overlayBackground_) return;
    backgroundDone_ =
        overlayBackground_->addEventListener(Text(Event::COMPLETE), [this](Event&) { setOverlayBackground(nullptr); });
    overlayBackground_->setY(-mcHeight_);
    // Index 0 puts it behind the figure, or behind the container that holds the figure.
    addChildAt(overlayBackground_, 0);
}

// --- manipulation containers

void BaseAvatarMC::moveChildren(DisplayObjectContainer& from, DisplayObjectContainer& to) {
    // Last child first: the stacking order comes out reversed.
    for (int i = from.numChildren() - 1; i >= 0; --i) {
        const DisplayObjectPtr child = from.getChildAt(i);
        // The target may itself be a child of the source, and a container cannot be added to
        // itself.
        if (child.get() == &to) continue;
        // addChild takes the child away from its former parent, so the source empties as the loop
        // runs. Children A, B, C arrive as C, B, A, and moving them back restores A, B, C.
        to.addChild(child);
    }
}

void BaseAvatarMC::addManipulationContainer(const std::shared_ptr<BaseAvatarManipulationContainer>& container) {
    // A second container is ignored while one is in place; the first has to be removed before.
    if (manipulationContainer_ || !container) return;
    moveChildren(*this, *container);
    addChild(container);
    // Set before the direction is read below, because that handler works on this member.
    manipulationContainer_ = container;
    if (auto proxy = std::dynamic_pointer_cast<AvatarManipulationProxyContainer>(container)) {
        directionListener_ = proxy->addEventListener(Text(AvatarManipulationProxyContainer::AVATAR_DIRECTION_CHANGED),
                                                     [this](Event&) { onManipulationContainerDirectionChanged(); });
        // Takes over the direction the proxy already has, for which no event will come.
        onManipulationContainerDirectionChanged();
    }
}

void BaseAvatarMC::onManipulationContainerDirectionChanged() {
    auto proxy = std::dynamic_pointer_cast<AvatarManipulationProxyContainer>(manipulationContainer_);
    if (!proxy) return;
    const Text direction = ExternalAvatarDirection::validate(Value(proxy->avatarDirection()));
    const uint32_t viewpoint = AvatarViewUtils::getViewpoint(direction.view());
    const Text drawn(AvatarViewUtils::getRenderDirection(viewpoint));
    const double scale = AvatarViewUtils::getScaleX(viewpoint);
    // The same direction and scale need no new data, which spares a repeated jump to the label's
    // first frame.
    if (actionDisplayData_ && actionDisplayData_->direction() == drawn && actionDisplayData_->scaleX() == scale) return;
    // A new object instead of a change to the present one: setActionDisplayData compares the file
    // names before and after, and would see no difference if the old data had been altered.
    auto data = std::make_shared<ActionDisplayData>();
    data->setFile(animationName());
    data->setDirection(drawn);
    data->setScaleX(scale);
    setActionDisplayData(std::move(data));
}

void BaseAvatarMC::removeManipulationContainer() {
    if (!manipulationContainer_) return;
    directionListener_.reset();
    // Cleared before the children move, so mcContainer names the clip again from here on.
    auto container = std::move(manipulationContainer_);
    manipulationContainer_.reset();
    // The figure and overlays leave first, so the container is disposed without them.
    moveChildren(*container, *this);
    removeChild(container);
    container->dispose();
}

// --- pointer events

bool BaseAvatarMC::fromOverlay(const Event& event) const {
    // The target is the innermost object hit, so a child deep inside an overlay has to be
    // recognised through contains below.
    const auto* target = dynamic_cast<const DisplayObject*>(event.target());
    if (!target) return false;
    for (const DisplayObjectPtr& overlay : {overlayForeground_, overlayBackground_}) {
        if (!overlay) continue;
        if (overlay.get() == target) return true;
        if (auto* container = dynamic_cast<const DisplayObjectContainer*>(overlay.get());
            container && container->contains(target))
            return true;
    }
    return false;
}

void BaseAvatarMC::pointerEvent(Event& event, const char* type) {
    // What happens on an overlay is the overlay's own.
    if (fromOverlay(event)) return;
    // Parents get the avatar event in place of the raw mouse event. An overlay's event has
    // returned above and goes on to them.
    event.stopPropagation();
    dispatchEvent(std::make_shared<AvatarMouseEvent>(Text(type)));
}

// --- the end

void BaseAvatarMC::dispose() {
    pointerListeners_.clear();
    directionListener_.reset();
    for (auto& [file, request] : mcLoaderByFileWithDirection_) request->close();
    mcLoaderByFileWithDirection_.clear();
    if (mcByFileWithDirection_) {
        for (auto& [file, entry] : *mcByFileWithDirection_) {
            // Listeners go before the movie and loader are ended, so that ending them reports
            // nothing back to this clip.
            entry.subscriptions.clear();
            if (entry.movie) entry.movie->dispose();
            if (auto animation = loadedAnimation(entry)) animation->stop();
            if (entry.loader) entry.loader->close();
        }
    }
    // Leaves the map null, which makes later calls of loadAvatarMC return at once.
    retireFiles();
    mc_.reset();
    callAfterShadow_ = nullptr;
}

void BaseAvatarMC::retireFiles() {
    if (!mcByFileWithDirection_) return;
    // Dropped in a later turn: this may run inside an arrival handler of one of the files.
    std::shared_ptr<FileMap> retired(std::move(mcByFileWithDirection_));
    // The empty function just keeps the map alive until the loop drops it. The pointer is shared
    // because a lambda that holds a unique_ptr cannot be copied.
    EventLoop::current().later([retired] {});
}

}  // namespace kalvo
