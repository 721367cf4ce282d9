#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class BasePetProfile;
class P2D;
class PetProfile;

// The member "PetProfileProxy" of one pet's window context: the pet's id, where it stood when the
// window was asked for, its profiles and whether it is in the user's room. Each setter that changes
// a value (by identity) raises "propertyChange" with the field's name, the old and the new value.
class PetProfileProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "PetProfileProxy";

    PetProfileProxy();
    ~PetProfileProxy() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text(NAME); }
    void initialize() override {}
    // The profiles and the position go with the window; the id stays.
    void dispose() override;

    const Text& petProfileId() const { return petProfileId_; }
    void setPetProfileId(Text v);
    // In room coordinates; used once to place the window.
    const std::shared_ptr<P2D>& currentp2D() const { return currentp2D_; }
    void setCurrentp2D(std::shared_ptr<P2D> v);
    // The very object the profile cache holds.
    const std::shared_ptr<PetProfile>& petProfile() const { return petProfile_; }
    void setPetProfile(std::shared_ptr<PetProfile> v);
    const std::shared_ptr<BasePetProfile>& petBaseProfile() const { return petBaseProfile_; }
    void setPetBaseProfile(std::shared_ptr<BasePetProfile> v);
    bool isPetInRoom() const { return isPetInRoom_; }
    void setIsPetInRoom(bool v);

    Subscription addEventListener(const Text& type, std::function<void(platform::Event&)> listener);
    platform::EventDispatcher& events() { return *events_; }

private:
    void changed(const char* property, const Value& oldValue, const Value& newValue);

    Text petProfileId_;
    std::shared_ptr<P2D> currentp2D_;
    std::shared_ptr<PetProfile> petProfile_;
    std::shared_ptr<BasePetProfile> petBaseProfile_;
    bool isPetInRoom_ = false;
    std::shared_ptr<platform::EventDispatcher> events_;
};

}  // namespace kalvo
