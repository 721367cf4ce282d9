#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/creatorAvatar/AnimationTable.h"
#include "framework/creatorAvatar/threads/IThread.h"
#include "framework/creatorAvatar/threeDee/AnimationImagesEvent.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class AvatarRenderer;
class Movie;
class Jpeg3Tag;
class S3File;
class SWFGenerator;
}  // namespace kalvo

namespace kalvo::creatorAvatar {

class UploadThread;

// Renders the rows of an animation table one after another and hands their files to the upload
// job: an avatar's animation rows become new animation files (one per direction), a pet's patch
// the row's template file, picture rows become PNG thumbnails. After the last row it starts the
// upload and becomes inactive. A row it cannot turn into files stops it and fails the save
// through the upload job's "uploadOperationFailed", so the save never hangs in silence.
class RenderThread : public IThread {
public:
    static constexpr const char* AVATAR_CALCULATION_PROGRESS = "avatarCalculationProgress";
    static constexpr const char* RENDER_THREAD_COMPLETE = "renderThreadComplete";
    static constexpr const char* SWF_CONTENT_TYPE = "application/x-shockwave-flash";
    // What thumbnails are stored as, although they hold PNG bytes: every client reads them so.
    static constexpr const char* THUMB_CONTENT_TYPE = "image/jpeg";
    static constexpr int64_t kPetImageDelayMs = 100;

    // frameSource paces the animation file writer (the view's display frames). Call start()
    // once made; the maker's listeners then hear the first progress.
    // The rows are those of table, which the job keeps while it runs.
    RenderThread(std::shared_ptr<AvatarRenderer> renderer, std::shared_ptr<AnimationTable> table,
                 std::shared_ptr<UploadThread> uploadThread, bool dynamicSwfGeneration,
                 std::shared_ptr<platform::EventDispatcher> frameSource);
    ~RenderThread() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Renders the first row.
    void start();
    void dispose() override;

    // The work of a list of rows: (frames + appended frames) x steps, summed.
    static uint32_t workOf(const std::vector<AnimationRow>& rows);
    // The files a save of these rows stores: one per picture row, one per step of an avatar's
    // animation row, one per pet animation row.
    static uint32_t fileCountOf(const std::vector<AnimationRow>& rows, bool dynamicSwfGeneration);
    // The frame list item a pet template's image takes (index in the template's images), or -1
    // past the row's segments. frames: F, the row's frames with appended ones.
    static long petSourceIndex(const AnimationRow& row, std::size_t imageIndex);

    uint32_t totalAnimationStepsTodo() const { return totalAnimationStepsTodo_; }
    uint32_t totalAnimationStepsDone() const { return totalAnimationStepsDone_; }
    std::size_t currentIndex() const { return index_; }
    bool disposed() const { return disposed_; }
    // Why the job stopped; empty while it has not.
    const std::string& stopReason() const { return stopReason_; }

private:
    void renderCurrent();
    void onFrameRendered(AnimationImagesEvent& event);
    void onRenderingDone(AnimationImagesEvent& event);
    void progress(uint32_t finished, uint32_t current);
    void next();
    void finish();
    void stop(const std::string& reason);
    void writeAnimationFile(const AnimationRow& row);
    void writeThumbnail(const AnimationRow& row);
    void patchPetTemplate(const AnimationRow& row);
    void onTemplateParsed();
    void replaceNextImage();
    std::shared_ptr<S3File> file(const std::string& folder, const std::string& name, const char* contentType,
                                 std::vector<uint8_t> bytes) const;
    void releaseRow();

    std::shared_ptr<AvatarRenderer> renderer_;
    std::shared_ptr<AnimationTable> table_;
    std::vector<AnimationRow> animations_;
    std::weak_ptr<UploadThread> uploadThread_;
    bool dynamicSwfGeneration_;
    std::shared_ptr<platform::EventDispatcher> frameSource_;
    std::size_t index_ = 0;
    AnimationFrameList frames_;
    std::vector<Subscription> rendererListeners_;

    std::shared_ptr<SWFGenerator> writer_;
    std::vector<Subscription> writerListeners_;
    std::vector<std::shared_ptr<S3File>> files_;

    std::shared_ptr<Movie> template_;
    std::vector<Subscription> templateListeners_;
    std::vector<std::shared_ptr<Jpeg3Tag>> images_;
    std::size_t imageIndex_ = 0;
    Subscription imageTimer_;

    uint32_t totalAnimationStepsTodo_ = 0;
    uint32_t totalAnimationStepsDone_ = 0;
    uint32_t finishedImages_ = 0;
    bool disposed_ = false;
    bool started_ = false;
    std::string stopReason_;
};

}  // namespace kalvo::creatorAvatar
