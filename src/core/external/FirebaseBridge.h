#pragma once

#include <functional>
#include <memory>

#include "core/external/FirebaseWebDimensions.h"
#include "platform/events/EventDispatcher.h"

namespace kalvo {

namespace platform {
class Runtime;
}

// The one access point to the desktop application's embedded web view, which stands in for
// the hosting page where the desktop has none (payment, virality and news pages). This base
// keeps the single instance and does nothing; a build with a web view supplies a subclass and
// makes its one instance. Builds without a web view make none, so callers check instance().
class FirebaseBridge : public EventDispatcher {
public:
    using Callback = std::function<void(const Value&)>;

    // Announced by a subclass when the user closed a payment page.
    static constexpr const char* PAYMENT_CLOSED = "paymentClosed";
    static constexpr const char* kSecondBridge = "trying to create a second FirebaseBridge";

    // Becomes the instance of the current runtime; Error kSecondBridge while one exists.
    FirebaseBridge();
    ~FirebaseBridge() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The bridge of the current runtime, or null.
    static std::shared_ptr<FirebaseBridge> instance();

    virtual void show(std::shared_ptr<const FirebaseWebDimensions> dimensions);
    // dimensions may be null: the subclass's default.
    virtual void openPayment(const Text& address, std::shared_ptr<const FirebaseWebDimensions> dimensions);
    virtual void openUrl(const Text& address);
    // "postToOwnWall" (one text), "orderCoins" (a coin bundle id), "offers", "inviteUsers".
    virtual void openVirality(const Text& page, std::shared_ptr<const FirebaseWebDimensions> dimensions,
                              Args values = {});
    // Asks a virality page for data ("getFriendInfos"); the callback gets the answer.
    virtual void getVirality(const Text& page, Callback callback);
    virtual void setup(const Text& address, Callback callback);
    virtual void hide();
    virtual void setAuthCookie(const Text& cookie);
    virtual void requestRemoteConfig(Callback callback);
    virtual void removeAllCookies();
    // With clear, this bridge stops being the instance, so that a new one may be made.
    void tearDown(bool clear = false);

protected:
    // The subclass's part of tearDown, before the instance is released.
    virtual void onTearDown(bool clear);

private:
    platform::Runtime* runtime_ = nullptr;  // where this bridge holds the instance; null once released
};

}  // namespace kalvo
