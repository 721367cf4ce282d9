/*
 * Opens the window of a stream, titles it from the profile of the model's stream owner and ties it
 * to the stream's context. The model is looked up first, then the window is built, listened to and
 * handed to the GUI manager. Once its children exist, the stream view's mediator is registered on
 * their container. Closing the window asks for the context's deletion, while dispose is what takes
 * the window off the screen.
 */
#include "module/activity/ActivityWindowMediator.h"

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/profile/BaseProfile.gen.h"
#include "framework/activityStream/IActivityMessagingData.h"
#include "module/activity/Activity.texts.h"
#include "module/activity/ActivityOtherInstMediator.h"
#include "module/activity/ActivityStreamWindow.h"
#include "platform/log/Log.h"
#include "platform/value/Pending.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

ActivityWindowMediator::ActivityWindowMediator() = default;
ActivityWindowMediator::~ActivityWindowMediator() = default;

void ActivityWindowMediator::initialize() {
    data_ = std::dynamic_pointer_cast<IActivityMessagingData>(facade()->retrieveProxy(Text("ActivityMessagingData")));
    window_ = std::make_shared<ActivityStreamWindow>();
    // Both listeners are in place before addWindow, so a creationComplete fired while the window
    // is being added is not missed.
    created_ = window_->addEventListener(Text("creationComplete"), weakly(&ActivityWindowMediator::creationCompleted));
    close_ = window_->addEventListener(Text("close"), weakly(&ActivityWindowMediator::closed));
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) {
        gui->addWindow(window_);
        gui->moveWindowIfCloseButtonHidden(window_);
    }
    setTitle();
}

void ActivityWindowMediator::dispose() {
    created_.reset();
    close_.reset();
    // Without a parent the window is not on display, so there is nothing to remove.
    if (window_ && window_->parent())
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeWindow(window_);
    data_.reset();
}

void ActivityWindowMediator::setTitle() {
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    // dispose clears data_, so a retry that arrives afterwards stops here.
    if (!cache || !data_ || !window_) return;
    const int32_t owner = data_->streamOwner();
    // The retry callback is setTitle itself, bound weakly, so a retry reads the owner again and
    // repeats the null checks. A std::exception thrown here costs the title or icon, not the
    // window.
    try {
        // Until the owner's profile is there the title stays "...".
        readOrRetry(
            [&] {
                auto profile = cache->getBaseProfileInfo(owner);
                if (!profile) return;
                // The name is a parameter of the text, never markup of its own.
                window_->setTitle(texts::alert::StreamWindowTitle(profile->name()));
                window_->setWindowTitleIcon(Value(std::static_pointer_cast<Object>(
                    PathBuilder::buildProfileImageReference(static_cast<int32_t>(profile->profileId()),
                                                            Value(profile->pictureVersion()), PathBuilder::SMALL))));
            },
            weakly(&ActivityWindowMediator::setTitle));
    } catch (const std::exception& e) {
        log().warn(std::string("stream window title of ") + std::to_string(owner) + ": " + e.what());
    }
}

void ActivityWindowMediator::creationCompleted() {
    // Dropping the subscription keeps a second creationComplete from registering another mediator
    // on the same container.
    created_.reset();
    auto context = facade();
    if (!context || !window_) return;
    context->registerMediator(std::make_shared<ActivityOtherInstMediator>(window_->activityStreamContainer()));
}

void ActivityWindowMediator::closed() {
    // The whole stream goes with its window: members and model.
    if (auto context = facade()) context->deleteContext();
}

}  // namespace kalvo
