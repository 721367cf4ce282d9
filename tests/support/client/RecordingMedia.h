/*
 * Stands in for the media layer and writes what the player requests as text lines in one shared
 * log, so a case can check the order across streams, connections and devices. makeNCManager and
 * makeConnection hand out fake connections, and streams created through either one land in the
 * same list, where stream() finds the newest. Nothing answers by itself: the case plays the server
 * through Manager::connected and the status() methods, and sets the values the player reads back.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/sharedVideo/model/VideoMedia.h"
#include "platform/value/Coerce.h"

namespace kalvo::testing {

// A media layer that records what the player asks of it, one line per call, in one log shared
// by its connections, streams and devices; the test plays the media server by sending status
// codes and metadata.
class RecordingMedia : public IMediaLayer {
public:
    using Log = std::shared_ptr<std::vector<std::string>>;

    // std::to_string would write 2 as "2.000000", which would make the expected lines clumsy.
    static std::string num(double v) { return numberToString(v); }

    // play, pause and seek only log. They leave position alone, so after seek(5) time() still
    // returns what the case last set.
    class Stream : public MediaStream {
    public:
        explicit Stream(Log log) : log_(std::move(log)) {}
        void play(Text name) override { log_->push_back("play " + name.str()); }
        void pause() override { log_->push_back("pause"); }
        void resume() override { log_->push_back("resume"); }
        void seek(double seconds) override { log_->push_back("seek " + num(seconds)); }
        void close() override { log_->push_back("stream close"); }
        void setBufferTime(double seconds) override {
            // Kept as well as logged, so bufferTime() returns the last value set.
            buffer = seconds;
            log_->push_back("bufferTime " + num(seconds));
        }
        double bufferTime() const override { return buffer; }
        double time() const override { return position; }
        double bytesLoaded() const override { return loaded; }
        double bytesTotal() const override { return total; }
        void setVolume(double volume) override { log_->push_back("volume " + num(volume)); }
        void attachCamera(std::shared_ptr<MediaCamera> camera) override {
            // A null camera is accepted and logged as "attachCamera none".
            log_->push_back(camera ? "attachCamera " + camera->name().str() : "attachCamera none");
        }
        void attachAudio(std::shared_ptr<MediaMicrophone> microphone) override {
            // Unlike attachCamera, this needs a microphone, because its name is read directly.
            log_->push_back("attachAudio " + microphone->name().str());
        }
        void publish(Text name, Text type) override { log_->push_back("publish " + name.str() + " " + type.str()); }
        void setClient(std::weak_ptr<IMediaStreamClient> c) override { client = std::move(c); }

        // Sends the player a status event with the given code, for example "NetStream.Play.Start".
        // The code is passed on as it is.
        void status(const char* code) {
            dispatchEvent(std::make_shared<NetStatusEvent>(Text(NetStatusEvent::NET_STATUS), Text(code)));
        }

        // Held weakly, so a case that sends metadata locks it first and gets null once the
        // player's client is gone.
        std::weak_ptr<IMediaStreamClient> client;
        double buffer = 0;
        double position = 0;
        double loaded = 0;
        double total = 0;

    private:
        Log log_;
    };

    class Underlying : public MediaConnection {
    public:
        // streams refers to the media layer's own list, so the layer must outlive its connections.
        Underlying(Log log, std::vector<std::shared_ptr<Stream>>& streams) : log_(std::move(log)), streams_(streams) {}
        std::shared_ptr<MediaStream> createStream() override {
            log_->push_back("createStream");
            // Listed before it is returned, so the case can reach the very stream the player
            // holds.
            streams_.push_back(std::make_shared<Stream>(log_));
            return streams_.back();
        }

    private:
        Log log_;
        std::vector<std::shared_ptr<Stream>>& streams_;
    };

    class Connection : public NetConnectionSmart {
    public:
        // log is copied here rather than moved because it is used twice, for this object and for
        // the underlying connection.
        Connection(Log log, std::vector<std::shared_ptr<Stream>>& streams)
            : log_(log), underlying_(std::make_shared<Underlying>(log, streams)) {}
        void connect(Text address) override {
            // A null address gets its own word, which tells it from an empty one, logged as
            // "connect " with nothing after it.
            log_->push_back(address.isNull() ? "connect null" : "connect " + address.str());
        }
        void close() override { log_->push_back("connection close"); }
        std::shared_ptr<MediaConnection> connection() const override { return underlying_; }
        // connect() reports no outcome, so the case supplies it here, for example with
        // "NetConnection.Connect.Success".
        void status(const char* code) {
            dispatchEvent(std::make_shared<NetStatusEvent>(Text(NetStatusEvent::NET_STATUS), Text(code)));
        }

    private:
        Log log_;
        std::shared_ptr<Underlying> underlying_;
    };

    class Manager : public KalvoNCManager {
    public:
        Manager(Log log, std::shared_ptr<Connection> connection)
            : log_(std::move(log)), connection_(std::move(connection)) {}
        // connected() reaches the player through this pointer, so it must have been set, and the
        // player must still be alive, before a case calls connected().
        void setMyParent(std::weak_ptr<INCManagerClient> p) override { parent = std::move(p); }
        void connectToURL(Text address) override { log_->push_back("connectToURL " + address.str()); }
        std::shared_ptr<NetConnectionSmart> netConnection() const override { return connection_; }
        void dispose() override { log_->push_back("manager dispose"); }

        // The media server answered.
        void connected(Text streamName = Text()) { parent.lock()->ncConnected(connection_, std::move(streamName)); }

        std::weak_ptr<INCManagerClient> parent;

    private:
        Log log_;
        std::shared_ptr<Connection> connection_;
    };

    class Camera : public MediaCamera {
    public:
        explicit Camera(Log log) : log_(std::move(log)) {}
        Text name() const override { return Text("cam"); }
        bool muted() const override { return isMuted; }
        // A call with 320, 240 and 15 is logged as "camera mode 320x240 15".
        void setMode(int32_t w, int32_t h, double fps) override {
            log_->push_back("camera mode " + std::to_string(w) + "x" + std::to_string(h) + " " + num(fps));
        }
        void setQuality(uint32_t bandwidth, uint32_t quality) override {
            log_->push_back("camera quality " + std::to_string(bandwidth) + " " + std::to_string(quality));
        }
        // A case sets this to play a camera the user has blocked.
        bool isMuted = false;

    private:
        Log log_;
    };

    class Microphone : public MediaMicrophone {
    public:
        explicit Microphone(Log log) : log_(std::move(log)) {}
        Text name() const override { return Text("mic"); }
        void setUseEchoSuppression(bool on) override { log_->push_back(on ? "echo on" : "echo off"); }
        void setRate(uint32_t kHz) override { log_->push_back("mic rate " + std::to_string(kHz)); }
        void setGain(double gain) override { log_->push_back("mic gain " + num(gain)); }

    private:
        Log log_;
    };

    // The kind is only logged; each kind gets the same fake. A further call replaces manager and
    // rtmp, while streams keeps the earlier entries.
    std::shared_ptr<KalvoNCManager> makeNCManager(Text kind) override {
        log->push_back("makeNCManager " + kind.str());
        rtmp = std::make_shared<Connection>(log, streams);
        manager = std::make_shared<Manager>(log, rtmp);
        return manager;
    }
    // Writes no log line. The connection is kept apart from rtmp, so a case can tell which route
    // the player took.
    std::shared_ptr<NetConnectionSmart> makeConnection() override {
        progressive = std::make_shared<Connection>(log, streams);
        return progressive;
    }
    // Returns the public member, so a case can set it to null to play a machine without a camera.
    std::shared_ptr<MediaCamera> camera() override { return cam; }
    std::shared_ptr<MediaMicrophone> microphone() override { return mic; }
    void showPrivacySettings() override { log->push_back("privacy settings"); }

    // Null until the first createStream.
    std::shared_ptr<Stream> stream() const { return streams.empty() ? nullptr : streams.back(); }

    // Must stay above cam and mic: members are initialized in declaration order, and both copy
    // this pointer.
    Log log = std::make_shared<std::vector<std::string>>();
    std::vector<std::shared_ptr<Stream>> streams;
    std::shared_ptr<Manager> manager;
    std::shared_ptr<Connection> rtmp;
    std::shared_ptr<Connection> progressive;
    std::shared_ptr<Camera> cam = std::make_shared<Camera>(log);
    std::shared_ptr<Microphone> mic = std::make_shared<Microphone>(log);
};

}  // namespace kalvo::testing
