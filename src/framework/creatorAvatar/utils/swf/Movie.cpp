/*
 * Fetches or takes an SWF file, splits it into editable tag objects and writes it back, optionally
 * as version 9 and without code tags. Data goes from load() through loadBytes() to readTags();
 * images are then decoded on later loop turns if parseJPEGData is set, and complete() or fail()
 * tells the listeners. When loadAsAvm2() has made a display loader, complete() also hands it the
 * rewritten file. A new read or a disposal passes through clear(), whose generation count stops
 * decodes still queued and a complete() under way.
 */
#include "framework/creatorAvatar/utils/swf/Movie.h"

#include <algorithm>

#include "core/loader/ApplicationDomainHelper.h"
#include "core/loader/PersistentCache.h"
#include "framework/creatorAvatar/utils/swf/BitmapTag.h"
#include "framework/creatorAvatar/utils/swf/FileAttributesTag.h"
#include "framework/creatorAvatar/utils/swf/Shape2Tag.h"
#include "framework/creatorAvatar/utils/swf/SwfStructUtil.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/swf/SwfInput.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

// The alpha planes of one file together: each is inflated while reading.
constexpr std::size_t kMaxAlphaBytes = 64u * 1024 * 1024;

bool isCodeTag(uint16_t code) {
    // DoAction, DoInitAction, DoABC, and DoABC's older form.
    return code == 12 || code == 59 || code == 82 || code == 72;
}

// Drops the line when no runtime is current, so parsing does not depend on one for its messages.
// The debug() switch is not consulted here; readTags() checks it before calling.
void debugLine(const std::string& line) {
    if (Runtime::currentOrNull()) platform::trace(Text(line));
}

struct MovieTrace {
    bool on = false;
};

}  // namespace

bool Movie::debug() {
    return Runtime::currentOrNull() && platform::perRuntime<MovieTrace>().on;
}

void Movie::setDebug(bool on) {
    platform::perRuntime<MovieTrace>().on = on;
}

std::shared_ptr<IDisplayMovie> IDisplayMovie::create(bool deepShapeScan, std::shared_ptr<URLLoader> fileLoader) {
    return std::make_shared<Movie>(deepShapeScan, std::move(fileLoader));
}

Movie::Movie(bool deepShapeScan, std::shared_ptr<URLLoader> fileLoader)
    : deepShapeScan_(deepShapeScan), fileLoader_(std::move(fileLoader)) {}

// Parsing finishes inside the constructor, before a listener can be added, so a caller learns of a
// failure from the stored state and not from an event. Images stay undecoded.
Movie::Movie(bool deepShapeScan, std::span<const uint8_t> bytes) : deepShapeScan_(deepShapeScan) {
    parseJPEGData = false;
    loadBytes(bytes);
}

Movie::~Movie() {
    // Tags someone still holds no longer point here.
    for (const auto& tag : tags_) tag->movie_ = nullptr;
}

void Movie::load(const URLRequest& request) {
    if (!fileLoader_) fileLoader_ = std::make_shared<URLLoader>(platform::HttpClient::of(Runtime::current()));
    urlRequest_ = request;
    fileLoader_->dataFormat = URLLoaderDataFormat::Binary;
    // The loader's callbacks hold the movie only through loading_, dropped when the load ends.
    auto weak = weakOf(this);
    fileEvents_.clear();
    fileEvents_.push_back(fileLoader_->addEventListener(Text(platform::Event::COMPLETE), weakly(weak, [](Movie* self) {
                                                            // Copied because loadBytes() reads from a span, and
                                                            // a listener it calls could start another fetch on
                                                            // the same loader.
                                                            const std::string& body = self->fileLoader_->bytes();
                                                            const std::vector<uint8_t> bytes(body.begin(), body.end());
                                                            self->release();
                                                            self->loadBytes(bytes);
                                                        })));
    // A failed fetch leaves the display loader without a word; the movie's own listeners (the
    // pet job) hear of it, or they would wait for ever.
    fileEvents_.push_back(fileLoader_->addEventListener(
        Text(IOErrorEvent::IO_ERROR), weakly(weak, [](Movie* self, platform::Event& e) {
            const std::string error = static_cast<IOErrorEvent&>(e).text.str();
            self->release();
            self->fail(error.empty() ? std::string("the file could not be loaded") : error, false);
        })));
    // The movie holds itself while the fetch runs, so a caller may drop it meanwhile. This needs a
    // movie owned by a shared_ptr, as create() makes it.
    loading_ = std::static_pointer_cast<Movie>(shared_from_this());
    PersistentCache::cache(Text(PersistentCache::MOVIE_STORE), request, *fileLoader_);
    try {
        fileLoader_->load(request);
    } catch (...) {
        // Without this the movie would keep holding itself and never be destroyed.
        release();
        throw;
    }
}

// The loader returned is still empty; complete() fills it once the file is parsed. It is set
// before load() so that it is there whenever completion comes.
LoaderPtr Movie::loadAsAvm2(const URLRequest& request) {
    parseJPEGData = false;
    displayLoader_ = std::make_shared<platform::Loader>();
    LoaderPtr display = displayLoader_;
    load(request);
    return display;
}

void Movie::release() {
    // Not destroyed inside its own callback: the loop drops the last hold.
    if (auto self = std::move(loading_)) EventLoop::current().later([self] {});
}

void Movie::loadBytes(std::span<const uint8_t> bytes) {
    clear();
    if (bytes.empty()) {
        debugLine("empty file");
        fail("empty file", false);
        return;
    }
    std::optional<platform::SwfFile> file;
    try {
        file = platform::SwfFile::read(bytes);
    } catch (const Error& e) {
        fail(e.what(), true);
        return;
    }
    // No file means a version that is not taken. The fourth byte of an SWF is its version, so a 10
    // there gives "version 10 is above 9".
    if (!file) {
        const std::string reason = "version " + std::to_string(bytes.size() > 3 ? bytes[3] : 0) + " is above 9";
        debugLine(reason);
        fail(reason, false);
        return;
    }
    version_ = file->version;
    header_ = std::move(file->header);
    try {
        readTags(std::move(file->tags));
    } catch (const Error& e) {
        // Tags read before the bad one are dropped too. This comes before fail(), since clear()
        // would wipe the reason fail() stores.
        clear();
        fail(e.what(), true);
        return;
    }
    if (parseJPEGData)
        for (const auto& image : images_) decodeLater(image);
    if (pending_ == 0) complete();
}

void Movie::readTags(std::vector<platform::SwfTag> tags) {
    // One allowance shared by the images in file order: after a 1000 by 1000 plane, 1,000,000 of
    // the 67,108,864 bytes are gone and the next image may inflate to at most 66,108,864.
    std::size_t alphaLeft = kMaxAlphaBytes;
    tags_.reserve(tags.size());
    for (platform::SwfTag& read : tags) {
        // Code and offset are taken now because the tag is moved away below, and the error message
        // still needs them.
        const uint16_t code = read.tagType;
        const std::size_t offset = read.offset;
        if (debug()) debugLine(std::string(swfTagName(code)) + " " + std::to_string(code));
        std::shared_ptr<Tag> tag;
        try {
            switch (code) {
                case SwfTagCode::DefineBitsJPEG3: {
                    auto image = std::make_shared<Jpeg3Tag>(std::move(read), alphaLeft);
                    alphaLeft -= image->alphaData().size();
                    images_.push_back(image);
                    tag = image;
                    break;
                }
                case SwfTagCode::DefineShape3:
                    tag = std::make_shared<Shape3Tag>(std::move(read), deepShapeScan_);
                    break;
                case SwfTagCode::DefineShape:
                    tag = std::make_shared<Shape2Tag>(std::move(read), deepShapeScan_);
                    break;
                case SwfTagCode::DefineBitsLossless2:
                    tag = std::make_shared<BitmapTag>(std::move(read));
                    break;
                case SwfTagCode::FileAttributes:
                    tag = std::make_shared<FileAttributesTag>(std::move(read));
                    if (!fileAttributes_) fileAttributes_ = tag;
                    break;
                default:
                    tag = std::make_shared<Tag>(std::move(read));
            }
        } catch (const Error& e) {
            throw SwfError(std::string(swfTagName(code)) + " tag at offset " + std::to_string(offset) + ": " +
                           e.what());
        }
        tag->movie_ = this;
        tags_.push_back(std::move(tag));
    }
}

// Each image gets its own loop turn, and pending_ counts those outstanding: with three images it
// falls 3, 2, 1, 0 and the last one calls complete(). If one fails, clear() raises the generation,
// so the rest do nothing and the failure is reported once.
void Movie::decodeLater(const std::shared_ptr<Jpeg3Tag>& image) {
    ++pending_;
    auto weak = weakOf(this);
    // Nothing once the movie has read another file since.
    EventLoop::current().later(platform::weaklyGuarded(
        weak, [generation = generation_](Movie& s) { return s.generation_ == generation; },
        [image](Movie* self) {
            try {
                image->decode();
            } catch (const Error& e) {
                self->clear();
                self->fail("image " + std::to_string(image->characterId()) + ": " + e.what(), true);
                return;
            }
            if (--self->pending_ == 0) self->complete();
        }));
}

void Movie::complete() {
    parsed_ = true;
    const uint64_t generation = generation_;
    dispatchEvent(std::make_shared<Event>(Text(PARSE_COMPLETE)));
    // A listener may have disposed the movie or read another file.
    if (!displayLoader_ || generation != generation_) return;
    auto context = std::make_shared<LoaderContext>(
        false,
        ApplicationDomainHelper::instance().createNewApplicationDomain(platform::ApplicationDomain::currentDomain()));
    displayLoader_->loadBytes(getSWF(true), std::move(context));
}

// Parse and decode errors go to the display loader's listeners as well; a failed fetch, an empty
// file or a too new version reaches only the movie's own. The reason is stored first, so listeners
// can already read it.
void Movie::fail(const std::string& reason, bool tellDisplay) {
    failure_ = reason;
    if (tellDisplay && displayLoader_)
        displayLoader_->contentLoaderInfo()->dispatchEvent(
            std::make_shared<IOErrorEvent>(Text(IOErrorEvent::IO_ERROR), Text(reason), 0));
    dispatchEvent(std::make_shared<IOErrorEvent>(Text(IOErrorEvent::IO_ERROR), Text(reason), 0));
}

// Forcing puts the new attributes right after the header when the file has none, or in place of
// its own when that is the first tag; one found further on is copied as it stands. Stripping is on
// by default, even without force. The tags keep their order.
std::vector<uint8_t> Movie::getSWF(bool force, bool strip) const {
    const std::vector<uint8_t> forcedAttributes = SwfStructUtil::writeFileAttributes(false, true, true);
    std::vector<uint8_t> body = header_;
    if (force && !fileAttributes_)
        appendSwfTag(platform::SwfTag{.tagType = SwfTagCode::FileAttributes, .data = forcedAttributes}, body);
    for (std::size_t i = 0; i < tags_.size(); ++i) {
        const Tag& tag = *tags_[i];
        if (strip && isCodeTag(tag.tagType())) {
            debugLine("ignoring " + std::to_string(tag.tagType()));
            continue;
        }
        if (force && i == 0 && tag.tagType() == SwfTagCode::FileAttributes) {
            appendSwfTag(
                platform::SwfTag{
                    .tagType = SwfTagCode::FileAttributes, .data = forcedAttributes, .longHeader = tag.longHeader()},
                body);
            continue;
        }
        tag.appendToByteArray(body);
    }
    return compressSwfBody(force ? 9 : version_, body);
}

// Deep scan: rewrites the first shape in the file that shows this bitmap id, wherever it stands
// relative to the image. Shapes without shape info are passed over.
bool Movie::updateShapeRect(const Jpeg3Tag&, const Rectangle& rect, uint16_t bitmapId) {
    for (const auto& tag : tags_) {
        auto* shape = dynamic_cast<Shape3Tag*>(tag.get());
        if (shape && shape->shapeInfo() && shape->shapeInfo()->bitmapId == bitmapId) {
            shape->updateRect(rect, bitmapId);
            return true;
        }
    }
    return false;
}

// Looks only at the tag directly after the image, found by address and not by id. The shape's own
// bitmap id is not compared. False, with nothing changed, when the image is last, is not in this
// movie, or is followed by another kind of tag.
bool Movie::updateNextShapeRect(const Jpeg3Tag& image, const Rectangle& rect, uint16_t bitmapId) {
    const auto it = std::find_if(tags_.begin(), tags_.end(), [&](const auto& tag) { return tag.get() == &image; });
    if (it == tags_.end() || it + 1 == tags_.end()) return false;
    auto* shape = dynamic_cast<Shape3Tag*>(it[1].get());
    if (!shape) return false;
    shape->updateRect(rect, bitmapId);
    return true;
}

// Tags held elsewhere are detached first; replacing an image in one afterwards changes that tag
// alone. The display loader is left in place, so a later read can still fill it.
void Movie::clear() {
    for (const auto& tag : tags_) tag->movie_ = nullptr;
    tags_.clear();
    images_.clear();
    fileAttributes_.reset();
    header_.clear();
    version_ = 0;
    pending_ = 0;
    parsed_ = false;
    failure_.clear();
    ++generation_;
}

// The listeners go after the fetch is closed, and release() lets go of the movie's hold on itself,
// since neither callback will come to do it. May be called again.
void Movie::dispose() {
    if (fileLoader_) {
        fileLoader_->close();
        fileEvents_.clear();
    }
    release();
    urlRequest_.reset();
    clear();
}

}  // namespace kalvo
