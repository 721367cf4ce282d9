#pragma once

#include <memory>

#include "core/vm/Application.h"

namespace kalvo {

class UserData;

// The one record per run of the application object, its display root and the signed-on user's
// data, for the few classes that read it instead of asking a context.
class KalvoVMGlobals : public std::enable_shared_from_this<KalvoVMGlobals> {
public:
    // Throws "trying to reinstantiate KalvoVMGlobals" when one exists in this runtime.
    static std::shared_ptr<KalvoVMGlobals> create(std::shared_ptr<Application> application,
                                                  std::shared_ptr<Sprite> systemManager,
                                                  std::shared_ptr<UserData> userData);
    // Null before create.
    static std::shared_ptr<KalvoVMGlobals> getInstance();

    const std::shared_ptr<Application>& application() const { return application_; }
    const std::shared_ptr<Sprite>& systemManager() const { return systemManager_; }
    const std::shared_ptr<UserData>& userData() const { return userData_; }

    KalvoVMGlobals(std::shared_ptr<Application> application, std::shared_ptr<Sprite> systemManager,
                   std::shared_ptr<UserData> userData)
        : application_(std::move(application)),
          systemManager_(std::move(systemManager)),
          userData_(std::move(userData)) {}

private:
    std::shared_ptr<Application> application_;
    std::shared_ptr<Sprite> systemManager_;
    std::shared_ptr<UserData> userData_;
};

}  // namespace kalvo
