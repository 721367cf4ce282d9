#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo::groups {

class GroupsProxy;

// The member "GroupsController": in "com.kalvo::GroupsController" it decides which group window
// serves a request, making the window's context "com.kalvo.groupscontroller::<id>" (or
// "...::newgroup" for the creation view) when it is missing; each window context has one of its
// own, which only registers the window's GroupsProxy.
class GroupsController : public ControllerMediator, public IGroupsController {
public:
    static constexpr std::string_view NAME = "GroupsController";
    static constexpr const char* WINDOW_PREFIX = "com.kalvo.groupscontroller::";
    static constexpr const char* NEW_GROUP = "newgroup";
    static constexpr const char* OVERLAY_PATH = "/kalvo-web/overlay/overlay.do?url=";
    static constexpr const char* CONTENT_SUFFIX = "?kalvo_content=true";

    GroupsController();
    ~GroupsController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGroupsController::desc}; }
    void initialize() override;
    void dispose() override {}

    // --- IGroupsController
    void openFAQ(Text page) override;
    void openOwnView(std::shared_ptr<platform::Event> event = nullptr) override;
    void openOtherGroupById(Text groupId) override;
    void setOwnGroupCreatedInThisSession(bool flag) override { ownGroupCreated_ = flag; }

    bool ownGroupCreatedInThisSession() const { return ownGroupCreated_; }
    const std::shared_ptr<GroupsProxy>& proxy() const { return proxy_; }

    // A group id names a context: empty, "newgroup", a separator or a control character open nothing.
    static bool isUsableGroupId(std::string_view id);
    // A help page is a path on the operator's site: "/" first, and no "//", "?" or "#".
    static bool isSitePath(std::string_view path);

private:
    void windowComplete(const Text& name, bool own);
    void windowFailed(const Text& name);

    std::shared_ptr<GroupsProxy> proxy_;
    bool ownGroupCreated_ = false;
    // The group each pending window context was made for, by context name.
    std::map<std::string, Text> pendingOtherGroups_;
};

}  // namespace kalvo::groups
