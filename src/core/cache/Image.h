#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/queue/IQueue.h"
#include "platform/display/Sprite.h"
#include "platform/media/Loader.h"

namespace kalvo {

class IImageHost;

// A picture of the user interface that loads through the loading queue and shows a
// placeholder with a progress bar meanwhile. An image attached to another one of the same
// path mirrors its progress and then downloads the path itself, directly. Once loaded (or
// failed: the broken-image icon) it never loads again.
//
// Events: "imageLoaded", "imageError", and the download's "progress" passed on.
// Made with std::make_shared.
class Image : public platform::Sprite, public IQueueItem {
public:
    static constexpr const char* IMAGE_LOADED = "imageLoaded";
    static constexpr const char* IMAGE_ERROR = "imageError";
    static constexpr const char* kPlaceholderName = "placeholder";

    static std::shared_ptr<Image> create(Text path, bool showProgress = true);
    Image(Text path, bool showProgress);  // use create()

    const Text& path() const noexcept { return path_; }
    bool isLoaded() const noexcept { return isLoaded_; }
    double nProgress() const noexcept { return nProgress_; }
    // The placeholder sprite while it is shown, else null.
    const std::shared_ptr<Sprite>& placeholder() const noexcept { return placeholder_; }
    // What the image shows once done: the picture, the loader, or the broken-image icon.
    platform::DisplayObjectPtr shown() const { return shown_; }

    void attachLoadingImage(const std::shared_ptr<Image>& source);

    double queueStartTime() const override { return queueStartTime_; }
    void setQueueStartTime(double ms) override { queueStartTime_ = ms; }
    // 1 while the image is on the stage, else 0; writing is ignored.
    int32_t queuePriority() const override;
    void setQueuePriority(int32_t) override {}
    void doQueueTask(const std::shared_ptr<IQueue>& queue) override;
    Text getQueueId() override;

    // Draws the bar for p percent (the width cut to a whole number).
    void drawProgress(double percent);

private:
    void init();
    void addedToStage();
    void removePlaceholder();
    void attach();
    void completed();
    void failed(const char* kind, const platform::Event& event);
    void showBroken();
    void stopListening();
    IImageHost* host() const;
    void revalidateHost() const;

    Text path_;
    bool showProgress_;
    std::shared_ptr<Image> source_;
    std::shared_ptr<platform::Loader> loader_;
    std::shared_ptr<IQueue> queue_;
    std::shared_ptr<Sprite> placeholder_;
    platform::DisplayObjectPtr shown_;
    double nProgress_ = 0;
    bool isLoaded_ = false;
    double queueStartTime_;
    Text randomId_;
    std::vector<Subscription> listening_;
    Subscription addedToStage_;
};

}  // namespace kalvo
