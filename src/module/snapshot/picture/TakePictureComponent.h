#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "module/snapshot/ISnapshotBoothHost.h"
#include "module/snapshot/SnapshotPanels.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class S3File;
}

namespace kalvo::uikit {
class Button;
}

namespace kalvo::snapshot {

// The booth's picture bar: turns what the picture area shows (the target: background, avatars,
// foreground; never the controls or bars) into one still picture, cached until changed(), and
// shares it, saves it as a JPEG file, or hands it to the own photo album. "back" returns the
// window to its base state; "minimize" (mobile only) asks the window to step aside first.
class TakePictureComponent : public platform::UIComponent, public IPicturePanel {
public:
    static constexpr int JPEG_QUALITY = 80;
    static constexpr uint32_t PHOTO_WIDTH = 640, PHOTO_HEIGHT = 480;
    static constexpr uint32_t THUMB_WIDTH = 90, THUMB_HEIGHT = 70;
    static constexpr double BAR_HEIGHT = 34;
    static constexpr const char* BACK = "back";
    static constexpr const char* MINIMIZE = "minimize";

    TakePictureComponent();
    ~TakePictureComponent() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const platform::DisplayObjectPtr& target() const { return target_; }
    void setTarget(platform::DisplayObjectPtr target) { target_ = std::move(target); }
    // Who shares the picture and opens the album (the booth's panels).
    void setHost(std::weak_ptr<ISnapshotBoothHost> host) { host_ = std::move(host); }
    bool canShare() const { return canShare_; }
    bool canDownload() const { return canDownload_; }
    // The cached capture, or null.
    const platform::BitmapDataPtr& bmp() const { return bmp_; }

    // What the picture area shows has changed: the next action captures anew.
    void changed() override { bmp_.reset(); }
    // The capture, made when there is none; null for an area 0 pixels wide or high (or too large
    // to capture).
    platform::BitmapDataPtr check();
    // The capture fitted into the box, proportions kept (enlarged when smaller), as JPEG. Empty
    // without a capture.
    std::vector<uint8_t> resizeAndCompress(uint32_t maxWidth, uint32_t maxHeight);
    // The size a capture of w x h gets in the box.
    static std::pair<int, int> fittedSize(int w, int h, uint32_t maxWidth, uint32_t maxHeight);

    void share();
    void saveToDevice();
    void addToAlbum();
    // The file name the save dialog suggests: the booth's text without path separators, ".jpg".
    static Text suggestedFileName();
    const std::shared_ptr<uikit::Button>& downloadButton() const { return downloadButton_; }
    const std::shared_ptr<uikit::Button>& albumButton() const { return albumButton_; }
    const std::shared_ptr<uikit::Button>& backButton() const { return backButton_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void goBack();
    std::shared_ptr<S3File> record(const char* marker, uint32_t maxWidth, uint32_t maxHeight);

    platform::DisplayObjectPtr target_;
    platform::BitmapDataPtr bmp_;
    bool canShare_ = false;
    std::weak_ptr<ISnapshotBoothHost> host_;
    bool canDownload_ = false;
    std::shared_ptr<uikit::Button> shareButton_, downloadButton_, albumButton_, backButton_;
    std::vector<Subscription> partListeners_;
};

}  // namespace kalvo::snapshot
