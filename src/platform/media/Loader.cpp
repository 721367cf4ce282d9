/*
 * Takes bytes from a download or from the caller, recognises a picture or a movie in them, and
 * shows it as a child while info_ sends the events. load() and loadBytes() both go through
 * begin(), which unloads the previous content, and meet in finishWithBytes(), which ends in show()
 * or fail(). generation_ changes with every new load and unload, so queued work and the code after
 * a listener call can tell whether they still belong to the current load.
 */
#include "platform/media/Loader.h"

#include <span>

#include "platform/display/Bitmap.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/media/ImageDecoder.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"
#include "platform/swf/SwfMovie.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

namespace {
// The runtime's movie reader.
struct MovieReaderSlot {
    // Empty until setMovieReader() fills it; finishWithMovie() then goes straight to the built-in
    // reader.
    Loader::MovieReader read;
};

MovieReaderSlot& movieReader() {
    return platform::perRuntime<MovieReaderSlot>();
}

// Signed addresses carry their secret in the query; messages name the address without it.
std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}
}  // namespace

void Loader::setMovieReader(MovieReader reader) {
    movieReader().read = std::move(reader);
}

Loader::Loader() : info_(std::make_shared<LoaderInfo>()) {}

Loader::Loader(HttpClient& client, EventLoop& loop)
    : client_(&client), loop_(&loop), info_(std::make_shared<LoaderInfo>()) {}

Loader::~Loader() {
    if (download_) download_->close();
}

HttpClient& Loader::client() {
    // Looked up on first use and kept, so a Loader made without a client binds to the runtime
    // current at that moment, not at construction.
    if (!client_) client_ = &HttpClient::of(Runtime::current());
    return *client_;
}

EventLoop& Loader::loop() {
    if (!loop_) loop_ = &EventLoop::current();
    return *loop_;
}

bool Loader::isLoading() const noexcept {
    return download_ && download_->isLoading();
}

void Loader::begin(std::string url, LoaderContextPtr context) {
    // Comes before the fields below change, so a listener of the unload event still sees the old
    // address and content type.
    unloadContent();
    ++generation_;
    context_ = std::move(context);
    info_->url_ = std::move(url);
    info_->bytesLoaded_ = info_->bytesTotal_ = 0;
    info_->contentType_.clear();
    info_->childAllowsParent_ = true;
    // The lock gives null when no shared_ptr owns this loader, and loader_ then stays as it was.
    if (auto self = std::dynamic_pointer_cast<Loader>(weak_from_this().lock())) info_->loader_ = self;
}

void Loader::load(const URLRequest& request, LoaderContextPtr context) {
    begin(request.url, std::move(context));
    download_ = std::make_unique<URLLoader>(client());
    download_->dataFormat = URLLoaderDataFormat::Binary;
    // The URL loader is owned here and retired (closed, its listeners dropped) before this
    // loader goes, so its listeners never outlive this.
    downloadEvents_.push_back(download_->addEventListener(Text(HTTPStatusEvent::HTTP_STATUS), [this](Event& e) {
        const int status = static_cast<HTTPStatusEvent&>(e).status;
        info_->dispatchEvent(std::make_shared<HTTPStatusEvent>(Text(HTTPStatusEvent::HTTP_STATUS), status));
    }));
    downloadEvents_.push_back(download_->addEventListener(Text(ProgressEvent::PROGRESS), [this](Event& e) {
        const auto& progress = static_cast<ProgressEvent&>(e);
        info_->bytesLoaded_ = progress.bytesLoaded;
        info_->bytesTotal_ = progress.bytesTotal;
        info_->dispatchEvent(
            std::make_shared<ProgressEvent>(Text(ProgressEvent::PROGRESS), progress.bytesLoaded, progress.bytesTotal));
    }));
    downloadEvents_.push_back(download_->addEventListener(Text(Event::COMPLETE), [this](Event&) {
        // The body is copied out before the download is given up. The download is retired before
        // finishing, because a listener may start a new load from there, and retiring afterwards
        // would close that one instead.
        std::string body = download_->bytes();
        retireDownload();
        finishWithBytes(std::vector<uint8_t>(body.begin(), body.end()));
    }));
    downloadEvents_.push_back(download_->addEventListener(Text(IOErrorEvent::IO_ERROR), [this](Event& e) {
        const std::string error = static_cast<IOErrorEvent&>(e).text.str();
        retireDownload();
        fail(kNotFoundText + withoutQuery(info_->url_) + " (" + error + ")", 0);
    }));
    try {
        download_->load(request);
    } catch (const Error& e) {
        // An address that cannot be sent (empty, bad method) fails like any download: by event.
        retireDownload();
        auto weak = weakOf(this);
        // If another load or an unload comes before the loop gets to this callback, the numbers
        // differ and the stale failure is dropped.
        uint64_t generation = generation_;
        // Built now because the exception no longer exists when the callback runs.
        std::string text = kNotFoundText + withoutQuery(info_->url_) + " (" + e.what() + ")";
        loop().later(weaklyGuarded(
            weak, [generation](Loader& s) { return s.generation_ == generation; },
            [text](Loader* self) { self->fail(text, 0); }));
    }
}

void Loader::loadBytes(std::vector<uint8_t> bytes, LoaderContextPtr context) {
    begin(std::string(), std::move(context));
    auto weak = weakOf(this);
    uint64_t generation = generation_;
    // Held by shared_ptr so that copying the callback copies a pointer and not the bytes.
    auto data = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    loop().later(weaklyGuarded(
        weak, [generation](Loader& s) { return s.generation_ == generation; },
        [data](Loader* self) {
            self->info_->bytesLoaded_ = self->info_->bytesTotal_ = data->size();
            self->finishWithBytes(*data);
        }));
}

void Loader::finishWithBytes(const std::vector<uint8_t>& bytes) {
    ImageFormat format = ImageDecoder::sniff(bytes);
    // Only bytes that are no known picture are tried as a movie. A false result gives the plain
    // message, while a thrown Error adds its reason in brackets.
    if (format == ImageFormat::Unknown) {
        try {
            if (finishWithMovie(bytes)) return;
        } catch (const Error& e) {
            fail(std::string(kUnknownTypeText) + " (" + e.what() + ")", 0);
            return;
        }
        fail(kUnknownTypeText, 0);
        return;
    }
    BitmapDataPtr pixels;
    try {
        pixels = ImageDecoder::decode(bytes);
    } catch (const Error& e) {
        fail(std::string(kUnknownTypeText) + " (" + e.what() + ")", 0);
        return;
    }
    show(std::make_shared<Bitmap>(std::move(pixels)), std::string(ImageDecoder::mimeType(format)), bytes.size());
}

bool Loader::finishWithMovie(const std::vector<uint8_t>& bytes) {
    DisplayObjectPtr clip;
    // The registered reader goes first. If there is none, or it returns null, the built-in one is
    // tried, but only on bytes that carry a movie's signature.
    if (const MovieReader& read = movieReader().read) clip = read(bytes);
    if (!clip && SwfFile::sniff(bytes)) {
        // Read as data: pictures, shapes, sprites and the timeline; its code tags are passed over.
        std::optional<SwfMovie> movie = SwfMovie::read(bytes);
        // Caught in finishWithBytes(), which reports it as an ioError event.
        if (!movie) throw Error(Text("a movie file that is empty or newer than version 9"));
        clip = movie->root;
    }
    if (!clip) return false;
    show(std::move(clip), kMovieContentType, bytes.size());
    return true;
}

void Loader::show(DisplayObjectPtr content, std::string contentType, std::size_t bytes) {
    info_->bytesLoaded_ = bytes;
    // The total may still be 0 or too small here. 500 bytes with a total of 0 end as 500 of 500,
    // while a larger total is kept.
    if (info_->bytesTotal_ < info_->bytesLoaded_) info_->bytesTotal_ = info_->bytesLoaded_;
    info_->contentType_ = std::move(contentType);
    // Set before the init event goes out, so its listeners can already reach the content.
    info_->content_ = content;
    addChild(content);
    uint64_t generation = generation_;
    info_->dispatchEvent(std::make_shared<Event>(Text(LoaderInfo::INIT)));
    // A listener of "init" may have started another load or unloaded.
    if (generation != generation_ || info_->content_ != content) return;
    info_->dispatchEvent(std::make_shared<Event>(Text(Event::COMPLETE)));
}

void Loader::fail(const std::string& text, int errorID) {
    info_->dispatchEvent(std::make_shared<IOErrorEvent>(Text(IOErrorEvent::IO_ERROR), Text(text), errorID));
}

void Loader::retireDownload() {
    // The listeners go first, so closing the download cannot send an event back into this loader.
    downloadEvents_.clear();
    if (!download_) return;
    download_->close();
    // Not destroyed here: this may run inside one of its own callbacks.
    std::shared_ptr<URLLoader> retired(std::move(download_));
    // The empty callback only holds the last reference until the loop has run and dropped it.
    // download_ is already null by now, so isLoading() is false at once.
    loop().later([retired] {});
}

void Loader::close() {
    // Stops a running download but leaves content that is already shown in place.
    retireDownload();
}

void Loader::unload() {
    unloadContent();
}

void Loader::unloadContent() {
    retireDownload();
    ++generation_;
    // The local keeps the content alive while it is removed. content_ is emptied before the event
    // goes out, so a listener that unloads again finds nothing and sends no second event.
    DisplayObjectPtr content = std::move(info_->content_);
    info_->content_.reset();
    if (!content) return;
    // The content may have been moved to another parent meanwhile, and then it stays there.
    if (content->parentRaw() == this) removeChild(content);
    info_->bytesLoaded_ = info_->bytesTotal_ = 0;
    info_->dispatchEvent(std::make_shared<Event>(Text(LoaderInfo::UNLOAD)));
}

// The flag is ignored; the effect is that of unload().
void Loader::unloadAndStop(bool) {
    unloadContent();
}

}  // namespace kalvo::platform
