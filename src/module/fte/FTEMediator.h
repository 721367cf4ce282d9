#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class FTEInterestList;
class FTEInterestObject;
class IUserData;

// The member "UserStreamBarActivationMediator" of "com.kalvo::UserStreamBarActivation": it opens
// each waiting feature once its condition is met and deletes its own context when none is left.
// The task manager calls it after every completed task.
class FTEMediator : public ControllerMediator, public IFTE {
public:
    static constexpr std::string_view NAME = "UserStreamBarActivationMediator";

    FTEMediator();
    ~FTEMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IFTE::desc}; }
    void initialize() override;
    void dispose() override;

    void handleCompletedTask() override;

    const std::shared_ptr<FTEInterestList>& fteList() const { return fteList_; }
    const std::vector<std::shared_ptr<FTEInterestObject>>& waitForArray() const { return waitForArray_; }

private:
    bool hasBaseProfileInfo() const;
    void onBaseProfileInfo();
    void findTaskManager();
    void withTaskManager();
    void onTasksLoaded();
    void testConditions();
    int32_t ownLevel() const;
    bool inPublicRoom() const;
    void listenToLevel();
    void listenToRoom();

    std::shared_ptr<FTEInterestList> fteList_;
    std::vector<std::shared_ptr<FTEInterestObject>> waitForArray_;
    std::shared_ptr<IUserData> authUser_;
    bool disposed_ = false;
    Subscription baseProfileListener_;
    Subscription tasksLoadedListener_;
    Subscription levelListener_;
    Subscription roomListener_;
};

}  // namespace kalvo
