/*
 * Turns each animation row into files by asking the renderer for the row's frames, waiting for its
 * done event and then branching on the row's format. One row is in flight at a time: index_ names
 * it, and frames_, the listeners, the writer and the template belong to it until releaseRow()
 * drops them. A finished row goes to the upload job as one batch, then next() moves on, and
 * running past the last row leads to finish(). Control returns through events and timers, so
 * callbacks hold the job weakly and check disposed_. A failure ends in stop(), which does not
 * advance to the next row.
 */
#include "framework/creatorAvatar/threads/RenderThread.h"

#include <cmath>

#include "core/versioning/Versions.h"
#include "domain/Core.gen.h"
#include "framework/creatorAvatar/swfGenerator/SWFGenerator.h"
#include "framework/creatorAvatar/swfGenerator/SWFGeneratorEvent.h"
#include "framework/creatorAvatar/threads/UploadThread.h"
#include "framework/creatorAvatar/threeDee/AvatarRenderer.h"
#include "framework/creatorAvatar/utils/swf/Movie.h"
#include "platform/display/Bitmap.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/render/PngCodec.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo::creatorAvatar {

namespace {

const std::shared_ptr<IKalvoLogger>& logger() {
    static const auto log = LogUtil::getLogger("com.kalvo.module.avatarCreator.threads::RenderThread");
    return log;
}

// A negative totalframes counts as 0, so the cast cannot wrap to a huge number; appended frames
// are added on top, so -1 with two appended frames gives 2.
uint32_t framesOf(const AnimationRow& row) {
    return static_cast<uint32_t>(std::max(0, row.totalframes()) + static_cast<int>(row.appendrenderedframes().size()));
}

}  // namespace

// The initializers rely on the declaration order of the fields: table_ is set before animations_,
// which has to read the field because the parameter has been moved from. A null table gives no
// rows, and start() then goes straight to finish(). The upload job is held weakly, so each use
// locks it and copes with it being gone.
RenderThread::RenderThread(std::shared_ptr<AvatarRenderer> renderer, std::shared_ptr<AnimationTable> table,
                           std::shared_ptr<UploadThread> uploadThread, bool dynamicSwfGeneration,
                           std::shared_ptr<platform::EventDispatcher> frameSource)
    : renderer_(std::move(renderer)),
      table_(std::move(table)),
      animations_(table_ ? table_->rows() : std::vector<AnimationRow>{}),
      uploadThread_(uploadThread),
      dynamicSwfGeneration_(dynamicSwfGeneration),
      frameSource_(std::move(frameSource)) {
    totalAnimationStepsTodo_ = workOf(animations_);
}

RenderThread::~RenderThread() = default;

// A row with 10 frames, 2 appended frames and 8 steps adds 12 x 8 = 96. progress() counts towards
// the same unit, single rendered images.
uint32_t RenderThread::workOf(const std::vector<AnimationRow>& rows) {
    uint32_t total = 0;
    for (const auto& row : rows) total += framesOf(row) * static_cast<uint32_t>(row.steps().size());
    return total;
}

// Only animation rows under dynamic generation count once per step, so 5 steps give 5 files; any
// other row counts as 1. UploadThread compares its total for equality, so a change in how many
// files a row yields has to be matched here.
uint32_t RenderThread::fileCountOf(const std::vector<AnimationRow>& rows, bool dynamicSwfGeneration) {
    uint32_t total = 0;
    for (const auto& row : rows) {
        if (row.format() == "swf" && dynamicSwfGeneration)
            total += static_cast<uint32_t>(row.steps().size());
        else
            total += 1;
    }
    return total;
}

// The template holds all frames of one step before the next step, while the frame list holds all
// steps of one frame before the next frame, so the index is transposed.
long RenderThread::petSourceIndex(const AnimationRow& row, std::size_t imageIndex) {
    const long steps = static_cast<long>(row.steps().size());
    const long frames = static_cast<long>(framesOf(row));
    const long index = static_cast<long>(imageIndex);
    const auto segments = row.subFrameList();
    if (segments.empty()) {
        if (frames <= 0) return -1;
        // With 10 frames and 8 steps, image 13 is frame 3 of step 1 and takes list item 3 * 8 + 1
        // = 25.
        return (index % frames) * steps + index / frames;
    }
    long begin = 0;
    for (int count : segments) {
        const long size = static_cast<long>(count) * steps;
        // Each segment is transposed within its own block of count * steps images. With segments 2
        // and 3 and 2 steps, the blocks cover images 0-3 and 4-9; image 5 has offset 1 in the
        // second and takes 4 + 1 * 2 + 0 = 6, while image 10 yields -1. The count check also keeps
        // a zero segment from dividing by zero.
        if (count > 0 && index < begin + size) {
            const long offset = index - begin;
            return begin + (offset % count) * steps + offset / count;
        }
        begin += std::max(0L, size);
    }
    return -1;
}

// The flag is never reset, so a second call cannot render the rows again.
void RenderThread::start() {
    if (started_ || disposed_) return;
    started_ = true;
    renderCurrent();
}

void RenderThread::renderCurrent() {
    if (disposed_) return;
    if (index_ >= animations_.size()) {
        finish();
        return;
    }
    auto weak = weakOf(this);
    // Listeners are in place before renderAnimation() is called, so an event sent from within that
    // call is heard too.
    rendererListeners_.push_back(renderer_->addEventListener(
        Text(AnimationImagesEvent::RENDERING_DONE),
        // The event is narrowed to its own type first.
        weakly(weak, [](RenderThread* self,
                        platform::Event& e) { self->onRenderingDone(static_cast<AnimationImagesEvent&>(e)); }),
        weak));
    // Progress per frame is wanted only when animation files are generated. For a patched template
    // the image replacement reports the progress instead.
    if (dynamicSwfGeneration_)
        rendererListeners_.push_back(renderer_->addEventListener(
            Text(AnimationImagesEvent::FRAME_RENDERED),
            weakly(weak, [](RenderThread* self,
                            platform::Event& e) { self->onFrameRendered(static_cast<AnimationImagesEvent&>(e)); }),
            weak));
    renderer_->renderAnimation(animations_[index_].name());
}

// The size of the list so far is passed as the current part, which replaces the previous value, so
// repeated events do not add up.
void RenderThread::onFrameRendered(AnimationImagesEvent& event) {
    progress(0, event.animationFrames ? static_cast<uint32_t>(event.animationFrames->size()) : 0);
}

void RenderThread::onRenderingDone(AnimationImagesEvent& event) {
    if (disposed_ || index_ >= animations_.size()) return;
    // Dropping the listeners first keeps later pictures of the renderer, such as the preview
    // requested in finish(), from being taken for this row.
    rendererListeners_.clear();
    frames_ = event.animationFrames ? *event.animationFrames : AnimationFrameList{};
    const AnimationRow& row = animations_[index_];
    const std::string format = row.format();
    if (format == "png") {
        writeThumbnail(row);
    } else if (format == "swf") {
        if (dynamicSwfGeneration_)
            writeAnimationFile(row);
        else
            patchPetTemplate(row);
    } else {
        stop("unknown format '" + format + "' in animation " + row.name());
    }
}

// Finished images accumulate over the rows, while current covers the running row only. With 96
// finished, progress(0, 5) reports 101 and a following progress(0, 6) reports 102; progress(96, 0)
// then closes the row at 192.
void RenderThread::progress(uint32_t finished, uint32_t current) {
    finishedImages_ += finished;
    totalAnimationStepsDone_ = finishedImages_ + current;
    dispatchEvent(std::make_shared<platform::Event>(Text(AVATAR_CALCULATION_PROGRESS)));
}

// The row's resources go before the index moves, so nothing of the old row can reach the new one.
void RenderThread::next() {
    if (disposed_) return;
    releaseRow();
    ++index_;
    renderCurrent();
}

void RenderThread::finish() {
    // The view shows the front picture again; nobody waits for it.
    renderer_->renderAnimation("preview_100");
    // The upload job turns active before this one turns inactive, so listeners of the completion
    // event find the upload already under way.
    if (auto upload = uploadThread_.lock()) upload->startUploading();
    setActive(false);
    dispatchEvent(std::make_shared<platform::Event>(Text(RENDER_THREAD_COMPLETE)));
}

// Cuts off every source of further callbacks for the row, then reports the failure through the
// upload job. index_ stays on the failed row, and its writer, template and frames are kept until
// dispose().
void RenderThread::stop(const std::string& reason) {
    logger()->error(reason);
    stopReason_ = reason;
    rendererListeners_.clear();
    writerListeners_.clear();
    templateListeners_.clear();
    imageTimer_.reset();
    if (auto upload = uploadThread_.lock()) upload->uploadOperationFailed(Text(reason));
}

// The path is built from the upload job's base, as in base/thumb/name.png, and the bytes are moved
// into the file rather than copied.
std::shared_ptr<S3File> RenderThread::file(const std::string& folder, const std::string& name, const char* contentType,
                                           std::vector<uint8_t> bytes) const {
    auto upload = uploadThread_.lock();
    auto f = std::make_shared<S3File>();
    f->setPath(Text((upload ? upload->baseUri().str() : std::string()) + "/" + folder + "/" + name));
    f->setContentType(Text(contentType));
    f->setData(std::make_shared<platform::ByteArray>(std::move(bytes)));
    f->setMetaData(std::make_shared<Object>());
    return f;
}

// Only the first frame becomes the picture. Its height is checked up front because the scale
// divides by it.
void RenderThread::writeThumbnail(const AnimationRow& row) {
    if (frames_.empty() || !frames_.front() || !frames_.front()->bitmapData ||
        frames_.front()->bitmapData->height() <= 0) {
        stop("no picture rendered for " + row.name());
        return;
    }
    const auto& source = frames_.front()->bitmapData;
    // The row's height sets the scale and the width follows: a 200 x 400 picture with row height
    // 50 gives s = 0.125 and a 25 x 50 thumbnail. Rounding up keeps a partly covered pixel column
    // or row.
    const double s = static_cast<double>(row.height()) / source->height();
    const int w = static_cast<int>(std::ceil(source->width() * s));
    const int h = static_cast<int>(std::ceil(source->height() * s));
    if (w <= 0 || h <= 0) {
        stop("no picture size for " + row.name());
        return;
    }
    platform::BitmapData thumb(w, h, true, 0x00FFFFFF);
    platform::Matrix matrix;
    matrix.scale(s, s);
    thumb.draw(platform::Bitmap(source, true), matrix, nullptr, platform::BlendMode::Normal, nullptr, true);
    // The count is read before the hand-over, since a dispose during it would empty frames_.
    const uint32_t frames = static_cast<uint32_t>(frames_.size());
    if (auto upload = uploadThread_.lock())
        upload->addUploads({file("thumb", row.name() + ".png", THUMB_CONTENT_TYPE, platform::PngCodec::encode(thumb))});
    if (disposed_) return;
    progress(frames, 0);
    next();
}

void RenderThread::writeAnimationFile(const AnimationRow& row) {
    if (!frameSource_) {
        stop("no display frames to write " + row.name());
        return;
    }
    writer_ = std::make_shared<SWFGenerator>(frameSource_);
    auto weak = weakOf(this);
    const std::string name = row.name();
    writerListeners_.push_back(writer_->addEventListener(
        Text(SWFGeneratorEvent::SWF_GENERATED),
        platform::weaklyGuarded(
            weak, [](RenderThread& s) { return !s.disposed_; },
            [name](RenderThread* self, platform::Event& e) {
                // The event can come once per direction. The south file, or the one holding all
                // directions, gets the plain name, and others get a suffix: "walk.swf" but
                // "walk_north.swf". The files gather in files_ until the writer completes and then
                // leave as a single batch.
                auto& generated = static_cast<SWFGeneratorEvent&>(e);
                const std::string fileName = generated.hasAllDirections || generated.direction == "south"
                                                 ? name + ".swf"
                                                 : name + "_" + generated.direction + ".swf";
                self->files_.push_back(
                    self->file("swf", fileName, SWF_CONTENT_TYPE,
                               generated.byteArray ? generated.byteArray->bytes() : std::vector<uint8_t>{}));
            }),
        weak));
    writerListeners_.push_back(
        writer_->addEventListener(Text(platform::Event::COMPLETE),
                                  platform::weaklyGuarded(
                                      weak, [](RenderThread& s) { return !s.disposed_; },
                                      [weak](RenderThread*) {
                                          // Another display frame: the writer is still inside its run.
                                          platform::EventLoop::current().later(platform::weaklyGuarded(
                                              weak, [](RenderThread& s) { return !s.disposed_; },
                                              [](RenderThread* me) {
                                                  // Files and frame count are taken out first because
                                                  // next() clears both through releaseRow(), which
                                                  // also disposes the writer. Clearing after the move
                                                  // puts the vector in a known empty state.
                                                  auto files = std::move(me->files_);
                                                  me->files_.clear();
                                                  const uint32_t frames = static_cast<uint32_t>(me->frames_.size());
                                                  if (auto upload = me->uploadThread_.lock())
                                                      upload->addUploads(std::move(files));
                                                  if (me->disposed_) return;
                                                  me->progress(frames, 0);
                                                  me->next();
                                              }));
                                      }),
                                  weak));
    try {
        writer_->generateSWF(name, frames_, row.directions(), row.isMovement(), row.compression(),
                             row.swfFramesPerImage());
    } catch (const std::exception& e) {
        stop(std::string(e.what()));
    }
}

void RenderThread::patchPetTemplate(const AnimationRow& row) {
    // The row "main" reads the template petMain.swf, yet its result is still stored as main.swf,
    // because replaceNextImage() names the file after the row.
    const std::string name = row.name() == "main" ? std::string("petMain") : row.name();
    template_ = std::make_shared<Movie>(true);
    template_->parseJPEGData = false;
    auto weak = weakOf(this);
    templateListeners_.push_back(template_->addEventListener(
        Text(Movie::PARSE_COMPLETE),
        platform::weaklyGuarded(
            weak, [](RenderThread& s) { return !s.disposed_; }, &RenderThread::onTemplateParsed),
        weak));
    const std::string rowName = row.name();
    templateListeners_.push_back(template_->addEventListener(
        Text(platform::IOErrorEvent::IO_ERROR),
        platform::weaklyGuarded(
            weak, [](RenderThread& s) { return !s.disposed_; },
            [rowName](RenderThread* self, platform::Event& e) {
                auto* io = dynamic_cast<platform::IOErrorEvent*>(&e);
                self->stop("pet template of " + rowName + " not readable: " + (io ? io->text.str() : std::string()));
            }),
        weak));
    // Loading can fail in two ways, by an exception from the call or by a later IO_ERROR event,
    // and both end in stop().
    try {
        template_->load(URLRequest(Versions::getVersionedResourcePath("petComponents/" + name + ".swf")));
    } catch (const std::exception& e) {
        stop("pet template of " + rowName + " not readable: " + e.what());
    }
}

void RenderThread::onTemplateParsed() {
    images_ = template_->getJpeg3Tags();
    imageIndex_ = 0;
    auto weak = weakOf(this);
    auto& loop = platform::EventLoop::current();
    // Images are replaced one per timer tick, so the event loop runs in between. 40 images need 41
    // ticks, the last one writing the file, which makes about 4.1 seconds at the least.
    imageTimer_ = loop.setTimeout(
        kPetImageDelayMs, platform::weaklyGuarded(
                              weak, [](RenderThread& s) { return !s.disposed_; }, &RenderThread::replaceNextImage));
}

void RenderThread::replaceNextImage() {
    const AnimationRow& row = animations_[index_];
    const uint32_t frames = static_cast<uint32_t>(frames_.size());
    if (imageIndex_ < images_.size()) {
        const long source = petSourceIndex(row, imageIndex_);
        // A missing segment, too few rendered frames or a frame without a picture ends the row
        // here instead of storing a partly patched file.
        if (source < 0 || static_cast<std::size_t>(source) >= frames_.size() || !frames_[std::size_t(source)] ||
            !frames_[std::size_t(source)]->bitmapData) {
            stop("no target image left in " + row.name() + " mapping from " + std::to_string(imageIndex_) + " (" +
                 std::to_string(images_.size()) + ") ---> " + std::to_string(source) + " (" +
                 std::to_string(frames_.size()) + ")");
            return;
        }
        const auto& frame = frames_[std::size_t(source)];
        try {
            // Compression is passed on only if the row states it; otherwise setBitmap() is called
            // without that argument.
            if (row.hasAttribute("compression"))
                images_[imageIndex_]->setBitmap(frame->bitmapData, frame->rect, row.compression());
            else
                images_[imageIndex_]->setBitmap(frame->bitmapData, frame->rect);
        } catch (const std::exception& e) {
            stop("image " + std::to_string(imageIndex_) + " of " + row.name() + " not replaced: " + e.what());
            return;
        }
        // The position among the images is scaled to the row's frames, the unit of the totals:
        // image 10 of 40 with 80 frames reports 20. The full 80 is added only once all images are
        // done.
        progress(0, static_cast<uint32_t>(
                        std::ceil(static_cast<double>(imageIndex_) / static_cast<double>(images_.size()) * frames)));
        ++imageIndex_;
        auto weak = weakOf(this);
        auto& loop = platform::EventLoop::current();
        imageTimer_ = loop.setTimeout(
            kPetImageDelayMs, platform::weaklyGuarded(
                                  weak, [](RenderThread& s) { return !s.disposed_; }, &RenderThread::replaceNextImage));
        return;
    }
    imageTimer_.reset();
    progress(frames, 0);
    auto bytes = template_->getSWF(true);
    if (auto upload = uploadThread_.lock())
        upload->addUploads({file("swf", row.name() + ".swf", SWF_CONTENT_TYPE, std::move(bytes))});
    if (disposed_) return;
    next();
}

// Listeners and timer go first, so that disposing the writer and template cannot call back into
// the job. The progress totals are left alone because they span all rows.
void RenderThread::releaseRow() {
    rendererListeners_.clear();
    writerListeners_.clear();
    templateListeners_.clear();
    imageTimer_.reset();
    if (writer_) writer_->dispose();
    writer_.reset();
    if (template_) template_->dispose();
    template_.reset();
    images_.clear();
    files_.clear();
    frames_.clear();
}

void RenderThread::dispose() {
    if (disposed_) return;
    // Set before anything is torn down, so guarded callbacks that arrive meanwhile do nothing. The
    // frames are disposed before releaseRow(), which merely empties their list.
    disposed_ = true;
    for (const auto& f : frames_)
        if (f) f->dispose();
    releaseRow();
    removeAllEventListeners();
}

}  // namespace kalvo::creatorAvatar
