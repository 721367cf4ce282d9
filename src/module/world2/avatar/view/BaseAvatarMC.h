#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "domain/room/Avatars.gen.h"
#include "domain/room/RoomItemInterfaces.h"
#include "module/world2/avatar/IAvatarMcHolder.h"
#include "module/world2/avatar/view/AvatarMovementManager.h"
#include "module/world2/objects/composites/IShownAnimation.h"
#include "platform/display/Sprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/media/Loader.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class BaseAvatarManipulationContainer;
class IDisplayMovie;
class Queue;
class QueuedURLLoader;

// The display object of one avatar or pet in a room. It shows the avatar's animations, which
// are animation files (one per animation, or per animation and direction for a generated
// directory) in the avatar's directory: it fetches each file once per directory through the
// shared loading queue, picks the direction's frames by frame label, mirrors west-facing
// drawings for the east side (scaleX -1), steps frames when the movement manager says so,
// writes the host's depth-sort frontier, carries the overlays in front of and behind the figure
// and turns pointer events on the figure into AvatarMouseEvents.
//
// The user-avatar and pet clips derive from it: they set profileId, the content check
// (swfCheckUp), the queue priority and shadow mode. Made with std::make_shared.
class BaseAvatarMC : public Sprite,
                     public IDepthSortedDisplay,
                     public IAvatarMcHolder,
                     public AvatarMovementManager::Clip,
                     public IShownAnimation {
public:
    static constexpr const char* NEW_AVATAR_DIR_OR_APPEARANCE = "newAvatarDirOrAppearance";
    static constexpr const char* kHostResetText = "host cannot be reset";
    static constexpr const char* kMissingMcError = "Avatar is missing its mc at movement!";
    static constexpr const char* kLoadFailedText = "loading avatar file failed ";
    static constexpr const char* kSizeTooLarge = "avatar SWF size to large";
    static constexpr const char* kNotAllowedContent = "avatar SWF contains not allowed content";
    static constexpr const char* kInvalidContentFaultCode = "IllegalState.invalidContentSizeInAvatarDir";
    // A frame wider or higher than this is reported.
    static constexpr double kMaxFrameSize = 200;

    BaseAvatarMC(std::shared_ptr<IDepthSortable> host, std::shared_ptr<Queue> loadingQueue);
    ~BaseAvatarMC() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The directories whose files carry the generated flag: their animations come one file per
    // direction. Shared by every clip of the runtime; entries are never removed.
    static std::set<std::string>& avatarDirsWithSeparateDirectionFiles();

    std::shared_ptr<IDepthSortable> host() const override { return host_; }
    // Always fails: a clip shows one avatar for its whole life.
    void setHost(std::shared_ptr<IDepthSortable> value) override;

    const MovieClipPtr& mc() const override { return mc_; }
    // Measures the animation and writes the frontier (not for none).
    void setMc(MovieClipPtr value) override;

    const Text& avatarDir() const { return avatarDir_; }
    // The address of one of the clip's animation files.
    std::string fileUrl(const std::string& fileWithDirection) const;
    // A new directory empties the cache of files and metadata and requests the current file.
    void setAvatarDir(Text dir);
    const Text& appearanceEffectSku() const { return appearanceEffectSku_; }
    void setAppearanceEffectSku(Text sku);
    const std::shared_ptr<ActionDisplayData>& actionDisplayData() const { return actionDisplayData_; }
    // A bed lays its sitter down only while this names "lie".
    Text animationFile() const override { return actionDisplayData_ ? actionDisplayData_->file() : Text(); }
    void setActionDisplayData(std::shared_ptr<ActionDisplayData> data);

    // Client clock milliseconds of the last frame step, kept by the movement manager; NaN at first.
    double mcFrameCounter() const override { return mcFrameCounter_; }
    void setMcFrameCounter(double ms) override { mcFrameCounter_ = ms; }
    // One frame step: the frames of the shown label loop, the file's last frame never stays.
    void nextFrame() override;

    // Runs fn now, or (in shadow mode) once shadow mode ends; a later call replaces a held one.
    void doAfterShadow(std::function<void()> fn);
    // Ends shadow mode in the concrete clips; nothing here.
    void stopShadow() override {}
    virtual bool isShadow() const { return false; }

    // Installs a manipulation container as the holder of the figure (only while none is).
    void addManipulationContainer(const std::shared_ptr<BaseAvatarManipulationContainer>& container);
    void removeManipulationContainer();
    // The holder of the animation: the clip itself, or the installed manipulation container.
    DisplayObjectContainer& mcContainer();

    const DisplayObjectPtr& overlayForeground() const { return overlayForeground_; }
    void setOverlayForeground(DisplayObjectPtr overlay);
    const DisplayObjectPtr& overlayBackground() const { return overlayBackground_; }
    void setOverlayBackground(DisplayObjectPtr overlay);

    // Both announce a change as a property change event.
    double mcHeight() const { return mcHeight_; }
    void setMcHeight(double height);
    double mcWidth() const { return mcWidth_; }

    int32_t queuePriority() const { return queuePriority_; }
    void setQueuePriority(int32_t priority) { queuePriority_ = priority; }
    bool swfCheckUp() const { return swfCheckUp_; }
    void setSwfCheckUp(bool on) { swfCheckUp_ = on; }
    const Text& profileId() const { return profileId_; }
    void setProfileId(Text id) { profileId_ = std::move(id); }

    // The file name of the display data: the animation name, with "_" and the direction for a
    // generated directory (never for "south"); null when there is no animation name.
    virtual Text getFileWithDirection() const;
    // True when the shown animation has a frame label of that name.
    virtual bool mcHasLabel(std::string_view label) const;
    // The text of a metadata flag of an animation of the present directory, or null.
    virtual Text getMetaData(std::string_view file, std::string_view flag) const;

    // What the clip knows of its files, for its owner and its tests.
    const Text& fileWithDirectionAtLoading() const { return fileWithDirectionAtLoading_; }
    bool hasFile(const std::string& fileWithDirection) const;
    // Whether the file has arrived (shown or only cached).
    bool isLoaded(const std::string& fileWithDirection) const;
    bool isLoading(const std::string& fileWithDirection) const {
        return mcLoaderByFileWithDirection_.count(fileWithDirection) != 0;
    }

    void dispose();

protected:
    virtual void applyActionDisplayData(bool fileChanged = false);
    // Goes to the frame of the label; a label the animation lacks leaves it where it is.
    virtual void setMcToFrame(std::string_view label);
    // Requests the file for display or, with cacheOnly, only to have it.
    virtual void loadAvatarMC(const std::string& fileWithDirection, bool cacheOnly = false);
    virtual void buildFrontier();
    virtual void swfIOError(const std::string& url);
    // The folder the animation files are read from: the directory itself for a user's avatar.
    virtual std::string filesFolder() const { return avatarDir_.str(); }
    // Ends shadow mode for the concrete clips: runs the held call once.
    void runAfterShadow();

private:
    struct LoadedFile {
        std::shared_ptr<IDisplayMovie> movie;
        LoaderPtr loader;
        std::vector<Subscription> subscriptions;
    };
    using FileMap = std::map<std::string, LoadedFile>;

    void dispatchNewAvatarDirOrAppearance();
    void announceNewAvatarDirOrAppearance();
    void retireFiles();
    void showAnimation(const MovieClipPtr& animation);
    void swfLoaded(const std::string& file, const Loader* loader, bool cacheOnly);
    void swfLoadedStoreMetadataAndCacheAndDisplay(const std::string& file, const LoadedFile& entry);
    // Reads nothing when the arrival is not the most recent load.
    void swfLoadedStoreMetadataAndCache(const std::string& file, const LoadedFile& entry);
    void storeMetadata(const std::string& file, const LoadedFile& entry);
    void checkContent(const MovieClipPtr& animation);
    void sendContentWarning(const char* shortMessage, const std::string& direction, const std::string& detail) const;
    void pointerEvent(Event& event, const char* type);
    bool fromOverlay(const Event& event) const;
    void onManipulationContainerDirectionChanged();
    static void moveChildren(DisplayObjectContainer& from, DisplayObjectContainer& to);
    MovieClipPtr loadedAnimation(const LoadedFile& entry) const;
    Text animationName() const;

    std::shared_ptr<BaseAvatarManipulationContainer> manipulationContainer_;
    Text fileWithDirectionAtLoading_;
    std::shared_ptr<Queue> loadingQueue_;
    int32_t queuePriority_ = 0;
    DisplayObjectPtr overlayForeground_;
    DisplayObjectPtr overlayBackground_;
    Subscription foregroundDone_;
    Subscription backgroundDone_;
    bool swfCheckUp_ = false;
    // Whether the present wait for an animation has been reported at error level already.
    bool missingMcReported_ = false;
    Text profileId_;
    double mcHeight_ = 0;
    double mcWidth_ = 0;
    std::shared_ptr<IDepthSortable> host_;
    MovieClipPtr mc_;
    std::function<void()> callAfterShadow_;
    double mcFrameCounter_ = std::numeric_limits<double>::quiet_NaN();
    bool willDispatchNewAvatarDirOrAppearance_ = false;
    Text avatarDir_;
    Text appearanceEffectSku_;
    std::shared_ptr<ActionDisplayData> actionDisplayData_;
    std::unique_ptr<FileMap> mcByFileWithDirection_;
    std::map<std::string, std::map<std::string, std::string>> swfMetaDataByFileWithoutDirection_;
    std::map<std::string, std::shared_ptr<QueuedURLLoader>> mcLoaderByFileWithDirection_;
    std::vector<Subscription> pointerListeners_;
    Subscription directionListener_;
    PendingTimer announceTimer_;
};

}  // namespace kalvo
