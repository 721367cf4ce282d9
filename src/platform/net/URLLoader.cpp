#include "platform/net/URLLoader.h"

#include <memory>
#include <vector>

#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/value/ByteArray.h"

namespace kalvo::platform {

void URLLoader::load(const URLRequest& request) {
    // Not close(): a subclass's close() may do more than end the transfer.
    cancelTransfer();
    bytes_.clear();
    complete_ = false;
    statusReported_ = false;
    bytesLoaded_ = bytesTotal_ = 0;
    status_ = 0;
    responseHeaders_.clear();
    error_ = {};

    // Capturing this is sound: close() (also run by the destructor) cancels the transfer,
    // and the client calls nothing after a cancel.
    HttpCallbacks cb;
    cb.onStatus = [this](int status, const HttpHeaders& headers) {
        responseHeaders_ = headers;
        reportStatus(status);
    };
    cb.onProgress = [this](uint64_t loaded, uint64_t total) {
        bytesLoaded_ = loaded;
        bytesTotal_ = total;
        dispatchProgress(loaded, total);
    };
    cb.onComplete = [this](HttpResponse response) {
        transfer_ = {};
        status_ = response.status;
        responseHeaders_ = std::move(response.headers);
        bytesLoaded_ = response.body.size();
        if (bytesTotal_ < bytesLoaded_) bytesTotal_ = bytesLoaded_;
        const auto alive = self_.get();
        reportStatus(response.status);
        if (alive.expired()) return;  // the status handler dropped this loader
        if (response.status < 200 || response.status > 299) {
            // The server's error page is not the requested data.
            URLLoaderError e{"HTTP status " + std::to_string(response.status), response.status, std::nullopt};
            dispatchIoError(e);
            return;
        }
        bytes_ = std::move(response.body);
        complete_ = true;
        dispatchComplete();
    };
    cb.onError = [this](const HttpError& error) {
        transfer_ = {};
        const auto alive = self_.get();
        reportStatus(0);
        if (alive.expired()) return;
        URLLoaderError e{error.message, 0, error.kind};
        dispatchIoError(e);
    };
    transfer_ = client_.start(request.toHttpRequest(), std::move(cb));
}

void URLLoader::dispatchHttpStatus(int status) {
    dispatchEvent(std::make_shared<HTTPStatusEvent>(Text(HTTPStatusEvent::HTTP_STATUS), status));
}

void URLLoader::dispatchProgress(uint64_t loaded, uint64_t total) {
    dispatchEvent(std::make_shared<ProgressEvent>(Text(ProgressEvent::PROGRESS), loaded, total));
}

void URLLoader::dispatchComplete() {
    dispatchEvent(std::make_shared<Event>(Text(Event::COMPLETE)));
}

void URLLoader::dispatchIoError(const URLLoaderError& error) {
    error_ = error;
    dispatchEvent(std::make_shared<IOErrorEvent>(Text(IOErrorEvent::IO_ERROR), Text(error.text)));
}

void URLLoader::reportStatus(int status) {
    if (statusReported_) return;
    statusReported_ = true;
    status_ = status;
    dispatchHttpStatus(status);
}

void URLLoader::close() {
    cancelTransfer();
}

void URLLoader::cancelTransfer() {
    if (transfer_) client_.cancel(transfer_);
    transfer_ = {};
}

Value URLLoader::data() const {
    if (!complete_) return Value();
    if (dataFormat == URLLoaderDataFormat::Text) return Value(text());
    return Value(std::make_shared<ByteArray>(std::vector<uint8_t>(bytes_.begin(), bytes_.end())));
}

Text URLLoader::text() const {
    std::string_view s(bytes_);
    if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
    return Text::decodeUtf8(s);
}

}  // namespace kalvo::platform
