#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/events/Event.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class AvatarConfig;
class AvatarSelectedTemplates;
class AvatarSetupView;
class IMyProfileInfo;
class ObjectRefImpl;

// The member "AvatarSetup" of the login manager's context: gives a new user (or one still on
// a shared default avatar) an avatar made from a shared template. The template is the one the
// user picks in the selection view, the one picked at registration, or the default of the
// user's sex; its items are bought, its configuration becomes the user's, and the avatar base
// points at it. At its end, whatever happened, it raises "login" on its context, asks the login
// manager for the first-session items and removes itself.
class AvatarSetupMediator : public ControllerMediator {
public:
    static constexpr std::string_view NAME = "AvatarSetup";
    // Where the template configurations are stored: "object:", this and the template's name.
    static constexpr std::string_view UPLOAD_BASE_URL = "/Shared/AvatarTemplates/";
    static constexpr std::string_view TEMPLATES_URI = "object:/Shared/AvatarTemplates/SelectedTemplates";
    static constexpr std::string_view BASE_URI_PREFIX = "s3:/Shared/AvatarTemplates/";
    static constexpr std::string_view LOGIN_EVENT = "login";

    explicit AvatarSetupMediator(bool autoAssignDefault = false, bool updateAvatarDescription = false);
    ~AvatarSetupMediator() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    bool autoAssignDefault() const { return autoAssignDefault_; }
    bool updateAvatarDescription() const { return updateAvatarDescription_; }
    const Text& templateName() const { return templateName_; }
    const std::shared_ptr<AvatarSetupView>& view() const { return view_; }

    // The default template of a sex value: the female one for "FEMALE", else the male one.
    static Text defaultTemplateOf(const AvatarSelectedTemplates& pool, bool female);
    // The answer of setAvatarBaseUri: it needs no member, since it arrives after the set-up left.
    static void onAvatarBaseUriSet(const Value& event, const Text& baseUri, bool updateDescription, int32_t profileId);

private:
    static void applyBaseUriAnswer(const Value& event, const Text& baseUri, bool updateDescription, int32_t profileId);
    void poolFailed(const Value& event);
    void templateChosen(Event& event);
    // Runs the next step unless the set-up has ended meanwhile.
    void unlessEnded(void (AvatarSetupMediator::*step)());
    // A failed step ends the set-up, with a warning naming the step.
    void stepFailed(const char* step, const Value& event);
    void poolArrived(const Value& pool);
    void chooseTemplate();
    void showView();
    void followOrientation();
    void loadTemplateConfig();
    void configArrived(const Value& config);
    void configFailed(const Value& event);
    void buyItems();
    void storeConfig();
    void setBaseUri();
    void end();

    bool autoAssignDefault_;
    bool updateAvatarDescription_;
    bool registered_ = false;
    bool ended_ = false;
    bool female_ = false;
    int32_t profileId_ = 0;
    Text templateName_;
    std::shared_ptr<ObjectRefImpl> pool_;
    std::shared_ptr<ObjectRefImpl> configRef_;
    std::shared_ptr<AvatarConfig> config_;
    std::shared_ptr<AvatarSetupView> view_;
    Subscription viewFinished_;
    Subscription orientation_;
};

}  // namespace kalvo
