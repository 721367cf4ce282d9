#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/creatorAvatar/AnimationTable.h"
#include "framework/creatorAvatar/threeDee/BuiltinAnimations.h"
#include "framework/creatorAvatar/threeDee/DanceMove.h"
#include "framework/creatorAvatar/threeDee/KalvoDAEChannel.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"

namespace kalvo {

class AnimationLoader;
class IRenderConfig;
class ILineItem;
namespace platform::threed {
class ColladaDocument;
class Model;
}  // namespace platform::threed

using KalvoDAEChannelList = std::vector<KalvoDAEChannelPtr>;

// Builds the one keyframe timeline that every model of an avatar or pet plays. An avatar's eight
// action files are loaded one after another in a fixed order and appended at one frame per
// second, and the table's rows are rewritten to name their frames in that timeline; a pet, or an
// avatar whose first animation item is an older complete dance, takes one complete file whose
// timeline the embedded table already describes. Every load carries the change id current when
// it began: the results of older changes are dropped.
//
// Events: "hasLoadedChanged" (only when hasLoaded becomes true), "invalidateAllAnimations"
// (every model must take the timeline again), "resetAnimationsXML" (the owner swaps in a fresh
// copy of the embedded table), "propertyChange" (renderConfig), and "animationLoadFailed" (a
// KalvoVMDataEvent whose data is the reason): the change ended without a timeline and the merger
// stays unloaded.
class AnimationChanger : public platform::EventDispatcher {
public:
    static constexpr const char* HAS_LOADED_CHANGED = "hasLoadedChanged";
    static constexpr const char* INVALIDATE_ALL_ANIMATIONS = "invalidateAllAnimations";
    static constexpr const char* RESET_ANIMATIONS_XML = "resetAnimationsXML";
    static constexpr const char* ANIMATION_LOAD_FAILED = "animationLoadFailed";

    // The action a pet's complete file is loaded as.
    static constexpr const char* PET_COMPLETE = "petComplete";

    explicit AnimationChanger(std::shared_ptr<AnimationTable> table);
    ~AnimationChanger() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Hands over the configuration; with instantLoadAnimations set a load starts at once. The
    // configuration already held does nothing.
    void setRenderConfig(std::shared_ptr<IRenderConfig> config);
    const std::shared_ptr<IRenderConfig>& renderConfig() const { return renderConfig_; }

    bool instantLoadAnimations() const { return instantLoadAnimations_; }
    void setInstantLoadAnimations(bool value) { instantLoadAnimations_ = value; }
    // The table, the same object as the owner's; the owner replaces it on a reset.
    const std::shared_ptr<AnimationTable>& animations() const { return animations_; }
    void setAnimations(std::shared_ptr<AnimationTable> table) { animations_ = std::move(table); }
    // The merged channels, in the order they entered the timeline.
    const KalvoDAEChannelList& animationChannels() const { return animationChannels_; }
    void setAnimationChannels(KalvoDAEChannelList channels) { animationChannels_ = std::move(channels); }
    // Takes effect with the next load.
    const DanceMovePtr& specialDanceMove() const { return specialDanceMove_; }
    void setSpecialDanceMove(DanceMovePtr move) { specialDanceMove_ = std::move(move); }
    bool hasLoaded() const { return hasLoaded_; }
    uint32_t changeId() const { return changeId_; }

    // Lays the animation of a loaded animation model over the row's frames of the timeline.
    void mergeExtraAnimation(const platform::threed::Model& model, std::string_view row);
    // Gives the row's frames their values from before any animation was laid over them.
    void revertAnimationByName(std::string_view name);

    // Drops the channels; every load still running is dropped when it completes.
    void dispose();

    // Where the built-in archives come from (female or not, action); the client's own by default.
    using BuiltinArchives = std::function<EmbeddedArchive(bool female, std::string_view action)>;
    void setBuiltinArchives(BuiltinArchives archives) { builtinArchives_ = std::move(archives); }

    // Deep copies of channels (key lists, outputs and parsed addresses), one per channel.
    static KalvoDAEChannelList copyChannels(const KalvoDAEChannelList& channels);
    // The analysis text of one test animation (frames: its first channel's key count; total: its
    // row's totalframes) and whether it warns.
    static std::pair<std::string, bool> analysisReport(const std::string& action, const KalvoDAEChannelList& test,
                                                       const KalvoDAEChannelList& comparison, std::size_t frames,
                                                       long long total);

    // The channels of a document, new objects on every call: each direct `channel` of every
    // animation, in document order, with its sampler's key times, outputs and interpolations.
    // Throws Error "require at least one <channel> element!" for an animation without one.
    static KalvoDAEChannelList readChannels(const platform::threed::ColladaDocument& document);

private:
    struct LoadingOrder {
        Text action;
        uint32_t changeId = 0;
        Text testPath;
        std::shared_ptr<ILineItem> lineItem;
        Text specialArchivePath;
        EmbeddedArchive builtinArchive;
    };
    // A loader still running, and whether it brings a complete file or one file of the merge.
    struct ActiveLoad {
        std::shared_ptr<AnimationLoader> loader;
        Text action;
        bool complete = false;
        Subscription completed, failed;
    };

    void animationListChanged();
    void changeAnimation(bool oldDance);
    bool usesOldDance() const;
    void startLoad(const LoadingOrder& order, bool complete);
    void loadEnded(AnimationLoader* key, bool succeeded);
    void mergeNext();
    void mergeFile(AnimationLoader& loader);
    void finishMerge();
    void finishLoad();
    void fail(const std::string& reason);
    void reportAnalysis();

    std::shared_ptr<AnimationTable> animations_;
    std::shared_ptr<IRenderConfig> renderConfig_;
    DanceMovePtr specialDanceMove_;
    KalvoDAEChannelList animationChannels_;
    KalvoDAEChannelList untouchedChannels_;
    std::vector<LoadingOrder> pending_;
    std::map<AnimationLoader*, ActiveLoad> loads_;
    BuiltinArchives builtinArchives_;
    Subscription listChanged_, frameWait_;
    bool hasLoaded_ = false;
    bool instantLoadAnimations_ = true;
    uint32_t changeId_ = 0;

    // The analysis of test animations: their channels by action, and what they are compared with.
    std::vector<std::pair<std::string, KalvoDAEChannelList>> testAnimations_;
    KalvoDAEChannelList comparisonChannels_;
    bool hasComparison_ = false;
};

using AnimationChangerPtr = std::shared_ptr<AnimationChanger>;

}  // namespace kalvo
