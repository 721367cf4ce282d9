#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLRequest.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Value.h"

namespace kalvo::platform {

enum class URLLoaderDataFormat { Text, Binary };

// Why a load failed: a transport failure (transport set), or a server answer outside 2xx.
struct URLLoaderError {
    std::string text;
    int status = 0;
    std::optional<HttpErrorKind> transport;
};

// Loads one address as text or bytes through an HttpClient. Events, each in a loop turn of its
// own: "httpStatus" (HTTPStatusEvent) once, with 0 when no answer came; "progress"
// (ProgressEvent); then "complete" (status 2xx) or "ioError" (IOErrorEvent with the error's
// text; error() tells the rest). load() while loading first closes the running load; close()
// ends it silently. A listener may drop the loader. The client must outlive its loaders.
class URLLoader : public EventDispatcher {
public:
    explicit URLLoader(HttpClient& client) : client_(client) {}
    URLLoader(const URLLoader&) = delete;
    URLLoader& operator=(const URLLoader&) = delete;
    ~URLLoader() override { cancelTransfer(); }

    URLLoaderDataFormat dataFormat = URLLoaderDataFormat::Text;

    virtual void load(const URLRequest& request);
    virtual void close();
    bool isLoading() const noexcept { return static_cast<bool>(transfer_); }

    // The loaded data after completion: Text, or a ByteArray for Binary; undefined before.
    Value data() const;
    const std::string& bytes() const noexcept { return bytes_; }
    // The bytes as UTF-8 text, without a leading byte-order mark.
    Text text() const;
    uint64_t bytesLoaded() const noexcept { return bytesLoaded_; }
    uint64_t bytesTotal() const noexcept { return bytesTotal_; }
    int status() const noexcept { return status_; }
    const HttpHeaders& responseHeaders() const noexcept { return responseHeaders_; }
    // Why the last load failed, as its "ioError" said; empty text before any failure.
    const URLLoaderError& error() const noexcept { return error_; }
    // Tells the listeners of a failure found elsewhere (the address can no longer load), as an
    // "ioError" of this loader; nothing else happens to the load.
    void reportIoError(const URLLoaderError& error) { URLLoader::dispatchIoError(error); }

protected:
    // Where each event goes out to the listeners. A subclass that must act on an event first
    // (a queued loader freeing its slot) overrides these and calls the base.
    virtual void dispatchHttpStatus(int status);
    virtual void dispatchProgress(uint64_t loaded, uint64_t total);
    virtual void dispatchComplete();
    virtual void dispatchIoError(const URLLoaderError& error);

private:
    void reportStatus(int status);
    void cancelTransfer();

    HttpClient& client_;
    TransferHandle transfer_;
    std::string bytes_;
    bool complete_ = false;
    bool statusReported_ = false;
    uint64_t bytesLoaded_ = 0;
    uint64_t bytesTotal_ = 0;
    int status_ = 0;
    HttpHeaders responseHeaders_;
    URLLoaderError error_;
    // Expires with the loader: an event that goes on after a handler can tell it was dropped.
    WeakSelf<URLLoader> self_{*this};
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::URLLoader;
using platform::URLLoaderDataFormat;
using platform::URLLoaderError;
}  // namespace kalvo
