#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/value/Value.h"

namespace kalvo {

// The media layer the screens play on: connections to a media server, streams played or
// published on them, camera and microphone. The client has no media server, codecs or
// devices; UnavailableMediaLayer stands in for them and reports that nothing can connect.

// A status notification of a connection, a stream or the camera ("NetStream.Play.Start").
class NetStatusEvent : public Event {
public:
    static constexpr const char* NET_STATUS = "netStatus";
    static constexpr const char* STATUS = "status";  // the camera's
    static constexpr const char* ACTIVITY = "activity";

    NetStatusEvent(Text type, Text code) : Event(std::move(type)), code_(std::move(code)) {}
    const Text& code() const { return code_; }
    std::shared_ptr<Event> clone() const override { return std::make_shared<NetStatusEvent>(type(), code_); }

private:
    Text code_;
};

// What a stream's metadata tell: seconds, frames per second, the picture size, and the
// keyframes' times (seconds) with their byte positions, index by index.
struct VideoMetaData {
    double duration = std::nan("");
    double framerate = std::nan("");
    double width = std::nan("");
    double height = std::nan("");
    bool hasKeyframes = false;
    std::vector<double> times;
    std::vector<double> filepositions;
};

// The receiver of a stream's calls by name.
class IMediaStreamClient {
public:
    virtual ~IMediaStreamClient() = default;
    virtual void onMetaData(const VideoMetaData& info) = 0;
    // The media server's bandwidth check: answered with the number of checks so far.
    virtual int32_t onBWCheck() = 0;
};

class MediaCamera : public EventDispatcher {
public:
    virtual Text name() const = 0;
    // The user has not granted access.
    virtual bool muted() const = 0;
    virtual void setMode(int32_t width, int32_t height, double fps) = 0;
    virtual void setQuality(uint32_t bandwidth, uint32_t quality) = 0;
};

class MediaMicrophone : public Object {
public:
    virtual Text name() const = 0;
    virtual void setUseEchoSuppression(bool on) = 0;
    virtual void setRate(uint32_t kHz) = 0;
    virtual void setGain(double gain) = 0;
};

// A stream on a connection: played by name, or published from camera and microphone. Status
// arrives as NetStatusEvent "netStatus".
class MediaStream : public EventDispatcher {
public:
    virtual void play(Text name) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void seek(double seconds) = 0;
    virtual void close() = 0;
    virtual void setBufferTime(double seconds) = 0;
    virtual double bufferTime() const = 0;
    // The position in seconds.
    virtual double time() const = 0;
    virtual double bytesLoaded() const = 0;
    virtual double bytesTotal() const = 0;
    virtual void setVolume(double volume) = 0;
    virtual void attachCamera(std::shared_ptr<MediaCamera> camera) = 0;
    virtual void attachAudio(std::shared_ptr<MediaMicrophone> microphone) = 0;
    virtual void publish(Text name, Text type) = 0;
    virtual void setClient(std::weak_ptr<IMediaStreamClient> client) = 0;
};

// The connection streams are opened on.
class MediaConnection : public Object {
public:
    virtual std::shared_ptr<MediaStream> createStream() = 0;
};

// A connection wrapper: to a media server address, or (null) to no server for a progressive
// download. Status arrives as NetStatusEvent "netStatus".
class NetConnectionSmart : public EventDispatcher {
public:
    virtual void connect(Text address) = 0;
    virtual void close() = 0;
    virtual std::shared_ptr<MediaConnection> connection() const = 0;
};

// Who a connection manager reports to.
class INCManagerClient {
public:
    virtual ~INCManagerClient() = default;
    // Connected; streamName, when not null, is the stream named in the address.
    virtual void ncConnected(std::shared_ptr<NetConnectionSmart> connection, Text streamName) = 0;
    virtual void onConnectError() = 0;
    virtual void workOnBacklog() = 0;
};

// Keeps the connection to a media server, re-establishes it after a loss and reports it.
class KalvoNCManager : public Object {
public:
    static constexpr const char* RTMP_STREAM = "rtmpStream";

    virtual void setMyParent(std::weak_ptr<INCManagerClient> parent) = 0;
    virtual void connectToURL(Text address) = 0;
    // The current connection, on which status notifications arrive.
    virtual std::shared_ptr<NetConnectionSmart> netConnection() const = 0;
    virtual void dispose() = 0;
};

class IMediaLayer {
public:
    virtual ~IMediaLayer() = default;
    virtual std::shared_ptr<KalvoNCManager> makeNCManager(Text kind) = 0;
    virtual std::shared_ptr<NetConnectionSmart> makeConnection() = 0;
    // Null when there is none.
    virtual std::shared_ptr<MediaCamera> camera() = 0;
    virtual std::shared_ptr<MediaMicrophone> microphone() = 0;
    // The runtime's privacy settings, where the user grants the camera.
    virtual void showPrivacySettings() = 0;
};

// The desktop client's layer: no media server can be reached and there are no devices.
class UnavailableMediaLayer : public IMediaLayer {
public:
    std::shared_ptr<KalvoNCManager> makeNCManager(Text kind) override;
    std::shared_ptr<NetConnectionSmart> makeConnection() override;
    std::shared_ptr<MediaCamera> camera() override { return nullptr; }
    std::shared_ptr<MediaMicrophone> microphone() override { return nullptr; }
    void showPrivacySettings() override {}
};

}  // namespace kalvo
