#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/swf/SwfFile.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class AnimationFrame;

// The animation file being built: header fields and tags, and the frames its ShowFrame tags
// make (each with the label before it, its first and last tag and the last placement before it).
struct SWFFileModel {
    struct Frame {
        std::string label;
        std::size_t firstTag = 0;
        std::size_t lastTag = 0;
        std::optional<std::size_t> placeObject;
    };

    uint8_t version = 9;
    double frameRate = 12;
    // The stage in twips.
    int64_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    std::vector<platform::SwfTag> tags;
    std::vector<Frame> frames;
};

// Writes the captured images of one avatar animation row as animation files, one per direction:
// each image a JPEG colour stream with its alpha plane, a rectangle shape filled with it and its
// placement, shown for framesPerImage frames. Every client shows avatars from these bytes, so
// the order of tags, the ids, depths, labels and metadata are fixed.
//
// A run writes at most three images per display frame of frameSource (the stage), the first
// three during generateSWF; each finished file is an SWFGeneratorEvent "swfGenerated" (in
// direction order), the end of the run a plain "complete". One run at a time. Made with
// std::make_shared.
class SWFGenerator : public platform::EventDispatcher {
public:
    static constexpr int kImagesPerDisplayFrame = 3;
    static constexpr int kDefaultCompression = 70;

    explicit SWFGenerator(std::shared_ptr<platform::EventDispatcher> frameSource);
    ~SWFGenerator() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The images of all directions, frame by frame and within a frame direction by direction:
    // the k-th image of direction d of D is animationFrames[k * D + d]. A quality below 1 is the
    // default 70, one above 100 is 100; every image lasts at least one frame. Throws, writing
    // nothing, when the images do not split evenly into the directions, when an image cannot be
    // written (no pixels, a corner beyond the file's reach) and while a run is going on.
    void generateSWF(const std::string& name, std::vector<std::shared_ptr<AnimationFrame>> animationFrames,
                     std::vector<std::string> directions, bool isMovement = false,
                     int compression = kDefaultCompression, int framesPerImage = 1);
    // Abandons the run, if any: no further file and no "complete".
    void dispose();

    uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t rgb) { backgroundColor_ = rgb & 0xFFFFFF; }
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps) { frameRate_ = fps; }
    void setSwfWidth(int pixels) { swfWidth_ = pixels; }
    void setSwfHeight(int pixels) { swfHeight_ = pixels; }
    void setSwfX(int pixels) { swfX_ = pixels; }
    void setSwfY(int pixels) { swfY_ = pixels; }
    // The file being built; none outside a run.
    const SWFFileModel* swf() const { return model_ ? &*model_ : nullptr; }
    bool running() const { return running_; }

private:
    void check(const std::vector<std::shared_ptr<AnimationFrame>>& frames, const std::vector<std::string>& directions,
               int framesPerImage) const;
    // Goes on with the run until it ends or this display frame has had its images.
    void proceed();
    void startFile();
    void addImage(const AnimationFrame& frame);
    // Returns false when a listener ended the run.
    bool finishFile(const std::string& direction);
    std::size_t addTag(uint16_t code, std::vector<uint8_t> body, bool longHeader = false);

    std::shared_ptr<platform::EventDispatcher> frameSource_;
    Subscription nextFrame_;

    uint32_t backgroundColor_ = 0xCCCCCC;
    double frameRate_ = 12;
    int swfWidth_ = 100, swfHeight_ = 100, swfX_ = 0, swfY_ = 0;

    bool running_ = false;
    uint64_t run_ = 0;  // counts runs, so a listener that ends the run is noticed
    std::string name_;
    std::vector<std::shared_ptr<AnimationFrame>> frames_;
    std::vector<std::string> directions_;
    bool isMovement_ = false;
    int quality_ = kDefaultCompression;
    int framesPerImage_ = 1;
    std::size_t perDirection_ = 0;
    std::size_t counter_ = 0;
    int writtenThisFrame_ = 0;

    std::optional<SWFFileModel> model_;
    pugi::xml_document metadata_;
    std::size_t metadataTag_ = 0;
    std::string pendingLabel_;
    std::size_t frameStartTag_ = 0;
    std::optional<std::size_t> lastPlaceObject_;
    uint16_t characterId_ = 1;
    uint16_t depth_ = 0;
};

}  // namespace kalvo
