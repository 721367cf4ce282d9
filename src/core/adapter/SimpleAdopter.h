#pragma once

#include <memory>
#include <vector>

#include "core/adapter/ClipLoaderInfo.h"
#include "core/adapter/IExternalMovieClip.h"
#include "platform/display/Stage.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class ILocaleBundles;

// The member that stands for an adopted content clip inside the client. It starts the clip
// once its context is complete, relays locale changes and (for a clip from a foreign sandbox)
// keys, drives the clip through IExternalMovieClip, and hands every request of the started clip
// to handleRequest, which does nothing here (Adopter answers). Its member name is its uid.
class SimpleAdopter : public Mediator, public IExternalMovieClip {
public:
    SimpleAdopter(Text uid, ClipLoaderInfoPtr loaderInfo, Text objectUri = Text(""));
    ~SimpleAdopter() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return uid_; }
    void initialize() override;
    void dispose() override;

    const Text& uid() const { return uid_; }
    const ClipLoaderInfoPtr& loaderInfo() const { return info_; }
    const Text& objectUri() const { return objectUri_; }
    bool initialized() const { return initialized_; }
    bool hideOnIos = false;

    // IExternalMovieClip
    void targetGotoAndStop(const Text& targetPath, const Value& frame, bool quiet = false) override;
    void targetGotoAndPlay(const Text& targetPath, const Value& frame, bool quiet = false) override;
    void targetStop(const Text& targetPath) override;
    void targetPlay(const Text& targetPath) override;
    void setProp(const Text& path, const Value& value) override;
    Value getProp(const Text& path) override;
    void stopAnimationsIfMobile(const Text& sku) override;
    void hide() override;
    void hideOnIOSIfNeeded() override;

    // Every "callServer" message of the started clip.
    virtual void handleRequest(Event& message);

    // The application's stage, handed over at the end of start-up; keys are relayed only when
    // it is set. One per runtime.
    struct kalvo_internal {
        static void setStage(const StagePtr& stage);
        static StagePtr stage();
    };

    // "when executing cmd(args) on adoptee:\n<failure>\n(<object uri>)".
    static Text alertText(const Text& command, Args arguments, const Value& failValue, const Text& objectUri);

protected:
    // One sending step for commands and relays: dispatches the message and, unless quiet, alerts
    // privileged users to a command that only failed. Returns the clip's answer.
    Value send(const char* kind, const Text& method, ValueList arguments, bool cancelable, bool quiet = false);
    // Called when the member has started the clip, and before it sends "dispose".
    virtual void started() {}
    virtual void stopping() {}

private:
    void start();
    void relayKey(Event& e);
    bool keyRelayAllowed() const;

    Text uid_;
    ClipLoaderInfoPtr info_;
    Text objectUri_;
    bool initialized_ = false;
    std::shared_ptr<ILocaleBundles> bundles_;
    Subscription completeSub_;
    Subscription bundlesSub_;
    Subscription requestSub_;
    std::vector<Subscription> keySubs_;
};

}  // namespace kalvo
