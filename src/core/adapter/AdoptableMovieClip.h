#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/adapter/IKalvoLogger.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/loop/EventLoop.h"

namespace kalvo {

class KalvoVMBridgeRequest;

// The base of a content clip's root: the clip's half of the handshake with the client, the
// requests it can send, the commands the client runs on it, and freezing into a still picture.
// Everything passes over the clip's shared event channel; the clip uses none of the client's
// classes. Behaviours of clip types derive from it (see ClipLibrary).
//
// Made with std::make_shared, then connect()ed to the channel by whoever loads it (create does
// both), before anyone can send it "register".
class AdoptableMovieClip : public MovieClip {
public:
    static constexpr int64_t kDelayedStopMs = 5000;
    static constexpr uint32_t kSnapshotAttempts = 5;

    AdoptableMovieClip();
    ~AdoptableMovieClip() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    template <class T = AdoptableMovieClip, class... A>
    static std::shared_ptr<T> create(std::shared_ptr<EventDispatcher> sharedEvents, A&&... args) {
        auto clip = std::make_shared<T>(std::forward<A>(args)...);
        clip->connect(std::move(sharedEvents));
        return clip;
    }
    // Starts listening for "register" on the channel. Once per clip.
    void connect(std::shared_ptr<EventDispatcher> sharedEvents);
    const std::shared_ptr<EventDispatcher>& sharedEvents() const { return channel_; }

    // The declaration name the clip asks for; empty unless the behaviour sets it.
    const Text& clipType() const { return type_; }
    bool registered() const { return registered_; }
    const Text& id() const { return id_; }

    // --- hooks for the behaviour
    // The client started the clip. By default dispatches "initialized" on the clip.
    virtual void initialize();
    // The client disposes the clip: by default ends the delayed-stop timer and the snapshot steps.
    virtual void dispose();
    // The client's locale bundles changed.
    virtual void resourcesChanged() {}

    // --- requests to the client; empty answers while the client does not listen
    void dispatchContextEvent(const Text& contextName, const EventPtr& event);
    Value callMethodInContext(const Text& contextName, const Text& methodName, std::shared_ptr<Array> arguments);
    void setProperty(const Text& name, const Value& value);
    Text currentLanguage();
    Text affiliate();
    Text getResourceString(const Text& bundle, const Text& key, const Value& parameters = Value::null(),
                           const Value& locale = Value::null());
    Value getResourceObject(const Text& bundle, const Text& key, const Value& locale = Value::null());
    void addContextEventListener(const Text& type, const std::shared_ptr<Function>& listener, bool useCapture = false,
                                 int priority = 0, bool useWeakReference = false);
    void removeContextEventListener(const Text& type, const std::shared_ptr<Function>& listener,
                                    bool useCapture = false);
    bool contextExists(const Text& contextName);
    bool contextExistsInitialized(const Text& contextName);
    bool loadContext(const Text& contextName);
    void watchContextInitialization(const Text& contextName, const std::shared_ptr<Function>& onComplete,
                                    const std::shared_ptr<Function>& onFailure);
    // An AdopterLogger around the client's logger, or a TraceLogger when the client gave none.
    std::shared_ptr<cliplib::IKalvoLogger> getLogger(const Text& category = Text(""),
                                                     const Value& prefix = Value::null());

    // Replaces the clip by a still picture, at once or (delayed, after the first stop) after
    // showing the live clip for five seconds.
    void stopAnimations(bool delayed = false);
    // The container of the still picture while one is shown.
    const SpritePtr& snapshotContainer() const { return snapshotContainer_; }
    uint32_t snapshotRetries() const { return retries_; }

    // --- commands that the client runs by name
    void targetGotoAndStop(const Text& path, const Value& frame);
    void targetGotoAndPlay(const Text& path, const Value& frame);
    void targetStop(const Text& path);
    void targetPlay(const Text& path);
    void setProp(const Text& path, const Value& value);
    Value getProp(const Text& path);

    // A method of the clip reachable by name ("unmarshallCommand"); null when there is none.
    using Method = std::function<Value(Args)>;
    const Method* findMethod(std::string_view name) const;

    // The object a dotted path reaches from the clip ("" is the clip); undefined when a segment
    // is missing. A segment is a member of the object reached so far or a display child of that name.
    Value resolvePath(std::string_view path);

protected:
    // Makes a method of the behaviour reachable by name (replacing one of the same name).
    void defineMethod(std::string name, Method method);
    // The callbacks that "callClient" runs by name.
    void setCallback(std::string name, std::shared_ptr<Function> callback);

    Text type_{""};

private:
    Value request(const char* method, ValueList arguments);
    void onRegister(Event& e);
    void onInitialize(Event& e);
    void onDispose();
    void onCommand(Event& e);
    void onCallClient(Event& e);
    void onKeyboard(Event& e);
    template <class Fn>
    Subscription listen(const char* kind, Fn fn);

    void stopNow();
    // The delayed stop is due: the clip stops now.
    void delayedStop();
    void endSnapshotSteps();
    void takeSnapshot();
    void removeSnapshot();
    void cancelDelayedStop();

    std::shared_ptr<EventDispatcher> channel_;
    bool registered_ = false;
    Text id_{""};
    bool firstStop_ = true;
    SpritePtr snapshotContainer_;
    PendingTimer delayedStop_;
    uint32_t retries_ = 0;
    std::unordered_map<std::string, std::shared_ptr<Function>> callbacks_;
    std::unordered_map<std::string, Method> methods_;

    Subscription registerSub_;
    Subscription initializeSub_;
    Subscription disposeSub_;
    std::vector<Subscription> startedSubs_;
    Subscription addedToStageSub_;
    Subscription enterFrameSub_;
};

using AdoptableMovieClipPtr = std::shared_ptr<AdoptableMovieClip>;

}  // namespace kalvo
