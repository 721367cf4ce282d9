#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "module/alert/IAlertCreator.h"
#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

class IContextFacade;
class IUserData;
class AlertView;

// What one alert shows: a title, a plain text (names and messages of other users are never read
// as markup), the picture of a user or one from an address, and its buttons, left to right.
struct AlertLook {
    Text title;
    Text text;
    int32_t pictureProfileId = 0;  // the user whose picture shows; 0 for none
    Text picture;                  // else the address of the picture; null for none
    std::vector<Text> buttons;
};

// The base of the providers of the alert stack: made with the notice's message and the facade of
// "com.kalvo::Alert", it says what the alert shows (describe) and what its buttons do (act). Each
// view it makes shows the look of the moment and is shown again when a user's name it waited for
// arrives.
class AlertProvider : public Object, public IAlertCreator {
public:
    AlertProvider(const Value& message, const std::shared_ptr<IContextFacade>& facade);
    ~AlertProvider() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<Object>& message() const { return message_; }
    // Held weakly: the views live in members of that context.
    std::shared_ptr<IContextFacade> facade() const { return facade_.lock(); }

    // The look as of now.
    AlertLook look();
    // A new view of the alert (an AlertView).
    std::shared_ptr<platform::DisplayObject> createAlert() override;
    // Runs what button `index` of the look does; true when the alert ends with it. An index
    // beyond the buttons does nothing and ends nothing.
    bool press(std::size_t index);

protected:
    virtual void describe(AlertLook& look) = 0;
    // The action of a button; the default only ends the alert.
    virtual bool act(std::size_t index);

    template <class M>
    std::shared_ptr<M> messageAs() const {
        return std::dynamic_pointer_cast<M>(message_);
    }
    // The user's name from the profile cache; while it loads, the locale's text for an unknown
    // user, and the views are shown again once it is there.
    Text userName(int32_t profileId);
    // Runs an "action://" link through "com.kalvo::ActionUtil".
    static void runAction(const std::string& link);
    // A member of the message that its class does not declare (as the server sent it), as text;
    // null when absent.
    Text extraText(std::string_view name) const;
    // The own user (authUser of "com.kalvo::User"), or null.
    static std::shared_ptr<IUserData> ownUser();

private:
    void refreshViews();

    std::shared_ptr<Object> message_;
    std::weak_ptr<IContextFacade> facade_;
    std::vector<std::weak_ptr<AlertView>> views_;
    bool waitingForName_ = false;
};

class TypeBridges;
// Lets the task notices that the task alerts hand back cross the call interfaces; registered at
// start-up, per runtime.
void registerAlertProviderTypeBridges(TypeBridges& bridges);

}  // namespace kalvo
