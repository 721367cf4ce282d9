/*
 * Turns a row of captured images into compressed SWF files, spreading the work over display
 * frames. generateSWF checks the whole input, stores it and enters proceed, a loop that adds
 * images to model_ until the display frame's share is used up and then waits for the next
 * ENTER_FRAME. After a direction's last image, finishFile fills in the metadata, packs the tags
 * and dispatches the file, and startFile resets the state kept per file. Listeners run inside that
 * loop and may end the run, so run_ tells the loop whether the stored state is still its own.
 */
#include "framework/creatorAvatar/swfGenerator/SWFGenerator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/avatar/AvatarSwfTag.h"
#include "framework/creatorAvatar/swfGenerator/SWFGeneratorEvent.h"
#include "framework/creatorAvatar/swfGenerator/SWFUtility.h"
#include "framework/creatorAvatar/threeDee/AnimationFrame.h"
#include "platform/render/JpegCodec.h"
#include "platform/swf/SwfOutput.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"

namespace kalvo {

namespace {

using platform::SwfOutput;
namespace Code = platform::SwfTagCode;

// The largest translation a placement writes: the bit count of a MATRIX field has 5 bits.
constexpr double kMaxTwips = double(1 << 30);

// Drops the fraction, so 99.7 gives 99. check asks for at least 1 beforehand, which keeps the
// result from becoming 0.
int width(const AnimationFrame& frame) {
    return static_cast<int>(std::trunc(frame.rect.width));
}

int height(const AnimationFrame& frame) {
    return static_cast<int>(std::trunc(frame.rect.height));
}

// The placement's corner in twips: halved first when the image is scaled down.
int64_t cornerTwips(double pixels, bool scaledDown) {
    // The fraction is cut after halving: 15 pixels give 300 twips at full size, but 7.5, then 7,
    // then 140 twips when scaled down.
    return SWFUtility::pixelToTwip(static_cast<int64_t>(std::trunc(scaledDown ? pixels / 2 : pixels)));
}

std::vector<uint8_t> textBody(const std::string& text) {
    SwfOutput b;
    b.string(text);
    return b.take();
}

}  // namespace

SWFGenerator::SWFGenerator(std::shared_ptr<platform::EventDispatcher> frameSource)
    : frameSource_(std::move(frameSource)) {
    if (!frameSource_) throw Error(Text("SWFGenerator needs a source of display frames"));
}

SWFGenerator::~SWFGenerator() = default;

// Tests everything before generateSWF changes a member, so a throw leaves the object, and a run
// already going on, as they were.
void SWFGenerator::check(const std::vector<std::shared_ptr<AnimationFrame>>& frames,
                         const std::vector<std::string>& directions, int framesPerImage) const {
    if (running_) throw Error(Text("SWFGenerator is busy with the row " + name_));
    // The empty test comes first because the remainder by zero directions is undefined.
    if (directions.empty() || frames.size() % directions.size() != 0) {
        std::string joined;
        for (std::size_t i = 0; i < directions.size(); ++i) joined += (i ? "," : "") + directions[i];
        throw Error(Text("animationFrames.length must be devidable by " + std::to_string(directions.size()) + " (" +
                         joined + ")"));
    }
    // Each file numbers its images afresh, so the limits apply per direction. 32767 images end at
    // id 65534 and pass, while 32768 would need id 65536 and are refused.
    const std::size_t perDirection = frames.size() / directions.size();
    // Frame counts are 16-bit, as are the ids (two per image) and the depths.
    if (perDirection * std::size_t(framesPerImage) > 0xFFFF || 2 * perDirection > 0xFFFF) {
        throw Error(Text("animation file of " + std::to_string(perDirection) + " images of " +
                         std::to_string(framesPerImage) + " frames is too long"));
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const AnimationFrame* frame = frames[i].get();
        const auto fail = [&](const std::string& why) {
            throw Error(Text("animation frame " + std::to_string(i) + " cannot be written: " + why));
        };
        if (!frame || !frame->bitmapData) fail("it has no image");
        const Rectangle& r = frame->rect;
        // Written as a negated range so that NaN, for which every comparison is false, is refused
        // too. The range is tested before width and height convert to int, and the product is
        // taken in 64 bits so it cannot overflow.
        if (!(r.width >= 1 && r.height >= 1 && r.width < BitmapData::kMaxSide + 1 &&
              r.height < BitmapData::kMaxSide + 1) ||
            int64_t(width(*frame)) * height(*frame) >= BitmapData::kMaxPixels) {
            fail("its size is out of range");
        }
        if (!(std::abs(r.x) * 20 < kMaxTwips && std::abs(r.y) * 20 < kMaxTwips)) fail("its corner is out of range");
    }
}

void SWFGenerator::generateSWF(const std::string& name, std::vector<std::shared_ptr<AnimationFrame>> animationFrames,
                               std::vector<std::string> directions, bool isMovement, int compression,
                               int framesPerImage) {
    // Raised to 1 before check, which converts the value to an unsigned type where a negative
    // number would turn huge.
    framesPerImage = std::max(1, framesPerImage);
    check(animationFrames, directions, framesPerImage);
    running_ = true;
    ++run_;
    name_ = name;
    frames_ = std::move(animationFrames);
    directions_ = std::move(directions);
    isMovement_ = isMovement;
    // A rewritten row may carry compression 0: that is the default quality, not the worst.
    quality_ = compression < 1 ? kDefaultCompression : std::min(compression, 100);
    framesPerImage_ = framesPerImage;
    perDirection_ = frames_.size() / directions_.size();
    counter_ = 0;
    writtenThisFrame_ = 0;
    startFile();
    // Writes the first images at once, so a short file can be dispatched before generateSWF
    // returns. Listeners have to be attached before the call.
    proceed();
}

void SWFGenerator::dispose() {
    // Makes a proceed loop further up the call stack see that its run is over when a listener
    // calls this.
    ++run_;
    running_ = false;
    nextFrame_.reset();
    model_.reset();
    metadata_.reset();
    frames_.clear();
    directions_.clear();
}

void SWFGenerator::proceed() {
    const uint64_t run = run_;
    for (;;) {
        // Also catches a row without images, which completes without a file. This has to come
        // before the divisions below, where perDirection_ would be 0.
        if (counter_ == frames_.size()) {
            // Comes before the event, so that a listener for the end can start the next run
            // straight away.
            dispose();
            dispatchEvent(std::make_shared<platform::Event>(Text(platform::Event::COMPLETE)));
            return;
        }
        if (writtenThisFrame_ == kImagesPerDisplayFrame) {
            // One subscription serves the whole run; a second one would restart the count twice
            // per display frame.
            if (!nextFrame_.active()) {
                auto weak = weakOf(this);
                nextFrame_ = frameSource_->addEventListener(Text(platform::Event::ENTER_FRAME),
                                                            platform::weaklyGuarded(
                                                                weak, [](SWFGenerator& s) { return s.running_; },
                                                                [](SWFGenerator* self) {
                                                                    self->writtenThisFrame_ = 0;
                                                                    self->proceed();
                                                                }),
                                                            weak);
            }
            return;
        }
        // Files are written direction by direction, while the images lie frame by frame. With 2
        // directions of 3 images, counter_ 4 gives d = 1 and k = 1, which is image 1 * 2 + 1 = 3.
        const std::size_t d = counter_ / perDirection_;
        const std::size_t k = counter_ % perDirection_;
        const AnimationFrame& frame = *frames_[k * directions_.size() + d];
        const std::string& direction = directions_[d];
        if (k == 0) {
            addTag(Code::FrameLabel, textBody(direction));
            pendingLabel_ = direction;
        }
        if (counter_ > 0) {
            // The depth is written low byte first, so 258 goes out as 2, 1.
            addTag(Code::RemoveObject2, {uint8_t(depth_), uint8_t(depth_ >> 8)});
            ++depth_;
        }
        addImage(frame);
        ++counter_;
        ++writtenThisFrame_;
        if (counter_ % perDirection_ == 0) {
            // A listener may have disposed the run, which empties the vectors that frame and
            // direction refer to, so nothing here may use them after a false result.
            if (!finishFile(direction) || run != run_) return;
            // Also runs after the last direction; the file begun then is dropped by dispose on the
            // next pass.
            startFile();
        }
    }
}

// Returns an index, not a pointer, because the tag list moves as it grows. A ShowFrame closes the
// frame begun after the previous one: in a first file with one frame per image, tags 0 to 7 form
// the first frame, its placement is tag 6, and the next frame starts at 8.
std::size_t SWFGenerator::addTag(uint16_t code, std::vector<uint8_t> body, bool longHeader) {
    platform::SwfTag tag;
    tag.tagType = code;
    tag.data = std::move(body);
    tag.longHeader = longHeader;
    model_->tags.push_back(std::move(tag));
    const std::size_t index = model_->tags.size() - 1;
    if (code == Code::PlaceObject2) lastPlaceObject_ = index;
    if (code == Code::ShowFrame) {
        model_->frames.push_back({pendingLabel_, frameStartTag_, index, lastPlaceObject_});
        pendingLabel_.clear();
        frameStartTag_ = index + 1;
    }
    return index;
}

void SWFGenerator::startFile() {
    characterId_ = 1;
    depth_ = 0;
    model_.emplace();
    model_->version = 9;
    model_->frameRate = frameRate_;
    model_->xMin = SWFUtility::pixelToTwip(swfX_);
    // Widened before the addition, so that a large corner plus the width cannot overflow int.
    model_->xMax = SWFUtility::pixelToTwip(int64_t(swfX_) + swfWidth_);
    model_->yMin = SWFUtility::pixelToTwip(swfY_);
    model_->yMax = SWFUtility::pixelToTwip(int64_t(swfY_) + swfHeight_);
    pendingLabel_.clear();
    frameStartTag_ = 0;
    lastPlaceObject_.reset();
    // HasMetadata, scripts of the third version, network use.
    addTag(Code::FileAttributes, {0x19, 0x00, 0x00, 0x00});
    // Holds the metadata's place near the front of the file; finishFile fills the body through
    // this index.
    metadataTag_ = addTag(Code::Metadata, {});
    addTag(Code::SetBackgroundColor,
           {uint8_t(backgroundColor_ >> 16), uint8_t(backgroundColor_ >> 8), uint8_t(backgroundColor_)});
    metadata_.reset();
    pugi::xml_node root = metadata_.append_child("kalvoMeta");
    root.append_child(AvatarSwfTag::GENERATED_SWF).text().set("1");
    if (isMovement_) root.append_child(AvatarSwfTag::IS_MOVEMENT).text().set("1");
}

void SWFGenerator::addImage(const AnimationFrame& frame) {
    // characterId_ holds the last shape id, and 1 stands for no image yet. The first image gets
    // ids 1 and 2, the next 3 and 4, so a shape id is even and cannot be mistaken for that mark.
    const uint16_t bitmapId = characterId_ == 1 ? 1 : uint16_t(characterId_ + 1);
    const uint16_t shapeId = uint16_t(bitmapId + 1);
    characterId_ = shapeId;
    const int w = width(frame);
    const int h = height(frame);
    const auto [colour, alpha] = platform::swfJpeg3Planes(*frame.bitmapData, w, h);
    const std::vector<uint8_t> jpeg = JpegCodec::encode(*colour, quality_);
    addTag(Code::DefineBitsJPEG3, platform::swfJpeg3Body(bitmapId, jpeg, alpha), true);
    addTag(Code::DefineShape3, platform::swfBitmapRectShape(shapeId, bitmapId, w, h));
    const bool down = frame.scaleContentDown;
    addTag(Code::PlaceObject2,
           platform::swfPlaceObject2(depth_, shapeId, down ? 10.0 : 20.0, cornerTwips(frame.rect.x, down),
                                     cornerTwips(frame.rect.y, down)));
    // The image stays placed over the repeated frames. At 12 frames per second, 3 frames per image
    // show it for a quarter of a second.
    for (int i = 0; i < framesPerImage_; ++i) addTag(Code::ShowFrame, {});
}

bool SWFGenerator::finishFile(const std::string& direction) {
    // Remembered because the listener may dispose the run during the dispatch, after which model_
    // is gone and only this comparison is valid.
    const uint64_t run = run_;
    std::ostringstream text;
    metadata_.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    model_->tags[metadataTag_].data = textBody(text.str());
    addTag(Code::End, {});

    SwfOutput header;
    header.bytes(platform::swfRect(model_->xMin, model_->xMax, model_->yMin, model_->yMax));
    // 8.8 fixed point.
    const double rate = std::isfinite(model_->frameRate) ? std::clamp(model_->frameRate, 0.0, 255.0) : 0.0;
    header.u16(uint16_t(std::lround(rate * 256)));
    // Fits in 16 bits because check limited the images times the frames per image.
    header.u16(uint16_t(model_->frames.size()));
    auto bytes =
        std::make_shared<platform::ByteArray>(writeCompressedSwf(model_->version, header.take(), model_->tags));
    dispatchEvent(std::make_shared<SWFGeneratorEvent>(Text(SWFGeneratorEvent::SWF_GENERATED), name_, direction, false,
                                                      std::move(bytes)));
    return run == run_;
}

}  // namespace kalvo
