#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "runtime/context/Contexts.h"
#include "uikit/view/KitHost.h"
#include "uikit/view/controls/IInteractionButtonHost.h"

namespace kalvo::testing {

// The kit host of a test that starts no GUI manager: it answers, as the GUI manager does, with the
// contexts the test has started, so a test names the kit's services by starting their contexts.
class ContextsKitHost : public IKitHost {
public:
    // Makes a host and sets it as the kit host of the current runtime; keep it for the test.
    static std::shared_ptr<ContextsKitHost> install() {
        auto host = std::make_shared<ContextsKitHost>();
        kit::setHost(host);
        return host;
    }

    std::optional<ISoundEffect::Stub> soundEffects() const override {
        return Contexts::available<ISoundEffect>(contexts::SoundEffect);
    }
    std::optional<IGuiManager::Stub> screen() const override {
        return Contexts::available<IGuiManager>(contexts::GuiManager);
    }
    std::optional<IProfile2Controller::Stub> profiles() const override {
        return Contexts::available<IProfile2Controller>(contexts::WorldBus);
    }
    std::optional<IPropertyManager::Stub> properties() const override {
        return Contexts::available<IPropertyManager>(contexts::PropertyManager);
    }
    std::shared_ptr<IUserData> ownUser() const override {
        auto users = Contexts::available<IUserHost>(contexts::User);
        return users ? users->authUser() : nullptr;
    }
    std::optional<IEditorHost::Stub> editors() const override {
        return Contexts::available<IEditorHost>(contexts::EditorHost);
    }
    std::optional<IErrorManager::Stub> errors() const override {
        return Contexts::available<IErrorManager>(contexts::ErrorManager);
    }
};

// An interaction button's host, answering as the action bubble's mediator does: with the contexts
// the test has started.
class ContextsInteractionButtonHost : public IInteractionButtonHost {
public:
    std::shared_ptr<IUserData> ownUser() const override {
        auto users = Contexts::available<IUserHost>(contexts::User);
        return users ? users->authUser() : nullptr;
    }
    std::optional<IUserInteraction::Stub> interactions() const override {
        return Contexts::available<IUserInteraction>(contexts::UserInteraction);
    }
    std::optional<IBubbleManager::Stub> bubbles() const override {
        return Contexts::available<IBubbleManager>(contexts::BubbleManager);
    }
};

}  // namespace kalvo::testing
