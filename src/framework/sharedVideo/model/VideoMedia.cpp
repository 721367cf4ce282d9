#include "framework/sharedVideo/model/VideoMedia.h"

#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

namespace {

// Reports, in a later turn, that the media server cannot be reached.
class UnavailableNCManager final : public KalvoNCManager {
public:
    void setMyParent(std::weak_ptr<INCManagerClient> parent) override { parent_ = std::move(parent); }
    void connectToURL(Text) override {
        // The parent is taken at this moment, so setMyParent() has to come before connectToURL().
        platform::EventLoop::current().later(weakly(parent_, &INCManagerClient::onConnectError));
    }
    // Null at all times here, so callers must test it before adding status listeners.
    std::shared_ptr<NetConnectionSmart> netConnection() const override { return nullptr; }
    void dispose() override { parent_.reset(); }

private:
    std::weak_ptr<INCManagerClient> parent_;
};

// A progressive download that never connects: there is no decoder to play it.
class UnavailableConnection final : public NetConnectionSmart {
public:
    void connect(Text) override {
        // Because the status goes out in a later turn, a caller that adds its listener right after
        // connect() still hears it.
        platform::EventLoop::current().later(weakly(this, [](UnavailableConnection* self) {
            self->dispatchEvent(std::make_shared<NetStatusEvent>(Text(NetStatusEvent::NET_STATUS),
                                                                 Text("NetConnection.Connect.Failed")));
        }));
    }
    void close() override {}
    std::shared_ptr<MediaConnection> connection() const override { return nullptr; }
};

}  // namespace

std::shared_ptr<KalvoNCManager> UnavailableMediaLayer::makeNCManager(Text) {
    return std::make_shared<UnavailableNCManager>();
}

std::shared_ptr<NetConnectionSmart> UnavailableMediaLayer::makeConnection() {
    return std::make_shared<UnavailableConnection>();
}

}  // namespace kalvo
