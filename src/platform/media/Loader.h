#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/media/LoaderContext.h"
#include "platform/media/LoaderInfo.h"
#include "platform/net/URLRequest.h"

namespace kalvo::platform {

class EventLoop;
class HttpClient;
class URLLoader;

// Loads a picture (PNG, JPEG, GIF) from an address or from bytes and shows it as its one
// child, a Bitmap. Progress, status, completion and failure go to contentLoaderInfo(), each
// in a loop turn of its own, never inside load(). Bytes that are not a picture of a known
// format (an error page) end in "ioError". Movie files are read as data, never run: by the
// runtime's movie reader when it knows them, else by SwfMovie (one it cannot read: "ioError");
// the content type is then kMovieContentType and the reader's clip is the child.
//
// Made with std::make_shared. The HttpClient and the loop default to the current runtime's.
class Loader : public DisplayObjectContainer {
public:
    static constexpr const char* kUnknownTypeText = "Loaded file is of an unknown type";
    static constexpr const char* kNotFoundText = "URL not found: ";
    // The content type of movie files; their code never runs here, only a movie reader's data.
    static constexpr const char* kMovieContentType = "application/x-shockwave-flash";

    // Reads a file that is not a picture into a display object, as data: the root of a content
    // clip. Null for bytes it does not know. An Error it throws ends the load in "ioError".
    using MovieReader = std::function<DisplayObjectPtr(const std::vector<uint8_t>& bytes)>;
    // The reader of the current runtime's loaders (none at first; null removes it).
    static void setMovieReader(MovieReader reader);

    Loader();
    Loader(HttpClient& client, EventLoop& loop);
    ~Loader() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Replaces any content (with "unload") and starts the download. The context is kept as
    // given (it never makes code run).
    virtual void load(const URLRequest& request, LoaderContextPtr context = nullptr);
    // The same for bytes already at hand; decoded in a later turn.
    virtual void loadBytes(std::vector<uint8_t> bytes, LoaderContextPtr context = nullptr);
    // Stops a running download and removes the content ("unload" when there was some).
    virtual void unload();
    virtual void unloadAndStop(bool gc = true);
    // Stops a running download; content already shown stays.
    void close();

    DisplayObjectPtr content() const { return info_->content(); }
    const LoaderInfoPtr& contentLoaderInfo() const { return info_; }
    const LoaderContextPtr& context() const { return context_; }
    bool isLoading() const noexcept;

private:
    void begin(std::string url, LoaderContextPtr context);
    // What unload does, without the override: subclasses that withdraw from a queue on unload
    // must not do so when a new load replaces the content.
    void unloadContent();
    void finishWithBytes(const std::vector<uint8_t>& bytes);
    // False when no reader knows the bytes.
    bool finishWithMovie(const std::vector<uint8_t>& bytes);
    void show(DisplayObjectPtr content, std::string contentType, std::size_t bytes);
    void fail(const std::string& text, int errorID);
    void retireDownload();
    HttpClient& client();
    EventLoop& loop();

    HttpClient* client_ = nullptr;
    EventLoop* loop_ = nullptr;
    LoaderInfoPtr info_;
    LoaderContextPtr context_;
    std::unique_ptr<URLLoader> download_;
    std::vector<Subscription> downloadEvents_;
    uint64_t generation_ = 0;  // a later load or unload makes earlier pending results stale
};

using LoaderPtr = std::shared_ptr<Loader>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::Loader;
using platform::LoaderPtr;
}  // namespace kalvo
