#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/net/URLRequest.h"
#include "platform/util/CallSlot.h"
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
// own: onHttpStatus once (0 when no answer came), onProgress, then onComplete (status 2xx) or
// onIoError. load() while loading first closes the running load; close() ends it silently.
// The client must outlive its loaders.
class URLLoader {
public:
    explicit URLLoader(HttpClient& client) : client_(client) {}
    URLLoader(const URLLoader&) = delete;
    URLLoader& operator=(const URLLoader&) = delete;
    virtual ~URLLoader() { cancelTransfer(); }

    URLLoaderDataFormat dataFormat = URLLoaderDataFormat::Text;

    std::function<void(int status)> onHttpStatus;
    std::function<void(uint64_t loaded, uint64_t total)> onProgress;
    std::function<void()> onComplete;
    std::function<void(const URLLoaderError& error)> onIoError;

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

protected:
    // Where each event goes out to the owner's callbacks. A subclass that must act on an event
    // first (a queued loader freeing its slot) overrides these and calls the base. Each slot is
    // called through a copy, so a handler may reset or replace its own slot, or drop the loader.
    virtual void dispatchHttpStatus(int status) { callSlot(onHttpStatus, status); }
    virtual void dispatchProgress(uint64_t loaded, uint64_t total) { callSlot(onProgress, loaded, total); }
    virtual void dispatchComplete() { callSlot(onComplete); }
    virtual void dispatchIoError(const URLLoaderError& error) { callSlot(onIoError, error); }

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
    // Expires with the loader: an event that goes on after a handler can tell it was dropped.
    WeakSelf<URLLoader> self_{*this};
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::URLLoader;
using platform::URLLoaderDataFormat;
using platform::URLLoaderError;
}  // namespace kalvo
