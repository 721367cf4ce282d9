#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class P2D;

// The member "PetProfileController" of "com.kalvo::PetProfileController": opens one window context
// per pet (the controller context's URI, "::petProfile" and the pet id, of the type
// contexts::PetProfile), raises the open one again, and deletes its own context when the client
// closes.
class PetProfileController : public ControllerMediator, public IPetProfileController {
public:
    static constexpr std::string_view NAME = "PetProfileController";
    static constexpr std::string_view WINDOW_CONTEXT_INFIX = "::petProfile";
    static constexpr const char* NO_FACADE = "error while showPetProfile. no facade available.";

    PetProfileController();
    ~PetProfileController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IPetProfileController::desc};
    }
    void initialize() override;
    void dispose() override;

    // IPetProfileController
    void showPetProfile(Text petId, std::shared_ptr<P2D> position = nullptr) override;
    void closePetProfile(Text petId) override;

    // The window context of a pet; null without a context facade.
    Text petContextName(const Text& petId) const;

private:
    Subscription clientClose_;
};

}  // namespace kalvo
