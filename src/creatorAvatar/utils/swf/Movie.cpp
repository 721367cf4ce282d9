/*
 * Fetches a movie file, splits it into tags and writes it back in the form the display loader
 * reads. loadAsAvm2 starts the fetch, and its completion callback passes the bytes to loadBytes,
 * which stores the parsed parts, announces them and hands the result of getSWF to the display
 * loader. From the start of the fetch until release, loading_ makes the movie own itself, so each
 * way a load can end has to go through release.
 */
#include "creatorAvatar/utils/swf/Movie.h"

#include <algorithm>

#include "core/loader/ApplicationDomainHelper.h"
#include "core/loader/PersistentCache.h"
#include "platform/loop/EventLoop.h"
#include "platform/media/IOErrorEvent.h"
#include "platform/net/HttpClient.h"
#include "platform/swf/SwfInput.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

bool isCodeTag(uint16_t code) {
    // DoAction, DoInitAction, DoABC, and DoABC's older form.
    return code == 12 || code == 59 || code == 82 || code == 72;
}

}  // namespace

const ClassInfo& Movie::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.creatorAvatar.utils.swf::Movie",
                                 .base = &platform::EventDispatcher::classInfoStatic()});
    return info;
}

Movie::Movie(bool deepShapeScan, std::shared_ptr<URLLoader> fileLoader)
    : deepShapeScan_(deepShapeScan), fileLoader_(std::move(fileLoader)) {
    if (!fileLoader_) fileLoader_ = std::make_shared<URLLoader>(platform::HttpClient::of(Runtime::current()));
}

Movie::~Movie() {
    // A file loader passed in from outside can outlive the movie, so the callbacks are taken off
    // it here.
    if (fileLoader_) {
        fileLoader_->onComplete = nullptr;
        fileLoader_->onIoError = nullptr;
    }
}

LoaderPtr Movie::loadAsAvm2(const URLRequest& request) {
    parseJPEGData = false;
    displayLoader_ = std::make_shared<platform::Loader>();
    urlRequest_ = request;
    fileLoader_->dataFormat = URLLoaderDataFormat::Binary;
    // The loader's callbacks hold the movie only through loading_, dropped when the load ends.
    std::weak_ptr<Object> weak = weak_from_this();
    fileLoader_->onComplete = [weak] {
        auto self = std::static_pointer_cast<Movie>(weak.lock());
        if (!self) return;
        const std::string& body = self->fileLoader_->bytes();
        const std::vector<uint8_t> bytes(body.begin(), body.end());
        self->release();
        self->loadBytes(bytes);
    };
    // A failed fetch ends quietly: the display loader never hears of it.
    fileLoader_->onIoError = [weak](const URLLoaderError&) {
        if (auto self = std::static_pointer_cast<Movie>(weak.lock())) self->release();
    };
    // Set before load is called, so a callback that comes during that call already finds the hold
    // it has to release.
    loading_ = std::static_pointer_cast<Movie>(shared_from_this());
    PersistentCache::cache(Text(PersistentCache::MOVIE_STORE), request, *fileLoader_);
    LoaderPtr display = displayLoader_;
    try {
        fileLoader_->load(request);
    } catch (...) {
        // The hold must go here too, or a load that could not start would leave the movie owning
        // itself for good.
        release();
        throw;
    }
    return display;
}

// Moving out of loading_ leaves it null, so a second release, such as dispose after a finished
// load, does nothing.
void Movie::release() {
    // Not destroyed inside its own callback: the loop drops the last hold.
    if (auto self = std::move(loading_)) EventLoop::of(Runtime::current()).later([self] {});
}

void Movie::loadBytes(const std::vector<uint8_t>& bytes) {
    std::optional<platform::SwfFile> file;
    try {
        file = platform::SwfFile::read(bytes);
    } catch (const platform::SwfError& e) {
        failDisplay(e.what());
        return;
    }
    // An empty file, or one newer than version 9: passed over without a word.
    if (!file) return;
    // Reached only after a successful parse, so a damaged file leaves the version, header and tags
    // of the previous one in place.
    version_ = file->version;
    header_ = std::move(file->header);
    tags_ = std::move(file->tags);
    dispatchEvent(std::make_shared<Event>(Text(PARSE_COMPLETE)));
    if (!displayLoader_) return;
    auto context = std::make_shared<LoaderContext>(
        false,
        ApplicationDomainHelper::instance().createNewApplicationDomain(platform::ApplicationDomain::currentDomain()));
    displayLoader_->loadBytes(getSWF(true), std::move(context));
}

void Movie::failDisplay(const std::string& text) {
    if (!displayLoader_) return;
    displayLoader_->contentLoaderInfo()->dispatchEvent(
        std::make_shared<IOErrorEvent>(Text(IOErrorEvent::IO_ERROR), Text(text), 0));
}

// With force and strip, the tags FileAttributes, 82, 1 come out as FileAttributes with the forced
// body, then 1; the tags 82, 1 come out as a new FileAttributes, then 1.
std::vector<uint8_t> Movie::getSWF(bool force, bool strip) const {
    static const std::vector<uint8_t> kForcedAttributes{0x09, 0x00, 0x00, 0x00};
    std::vector<platform::SwfTag> out;
    out.reserve(tags_.size() + 1);
    if (force && (tags_.empty() || tags_.front().tagType != platform::SwfTagCode::FileAttributes))
        out.push_back(platform::SwfTag{.tagType = platform::SwfTagCode::FileAttributes,
                                       .data = kForcedAttributes,
                                       .longHeader = false,
                                       .offset = 0});
    for (std::size_t i = 0; i < tags_.size(); ++i) {
        if (strip && isCodeTag(tags_[i].tagType)) continue;
        out.push_back(tags_[i]);
        // Only a leading FileAttributes tag gets the forced body; one further back is copied as it
        // is.
        if (force && i == 0 && tags_[i].tagType == platform::SwfTagCode::FileAttributes)
            out.back().data = kForcedAttributes;
    }
    return platform::writeCompressedSwf(force ? 9 : version_, header_, out);
}

// The display loader and the version number are kept; the request, the header and the tags go.
void Movie::dispose() {
    if (fileLoader_) {
        fileLoader_->close();
        fileLoader_->onComplete = nullptr;
        fileLoader_->onIoError = nullptr;
    }
    release();
    urlRequest_.reset();
    header_.clear();
    tags_.clear();
}

}  // namespace kalvo
