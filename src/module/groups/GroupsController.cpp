/*
 * Decides which group window a request goes to and makes the window's context when there is none
 * yet. The context name is a prefix plus the group id, or plus "newgroup" for the creation view,
 * so a second request for the same name maximizes the window that exists. A new context that is
 * initialized at once is opened directly; otherwise windowComplete opens it later, taking another
 * group's id from pendingOtherGroups_. Ids and help paths are checked before they become part of a
 * name or an address.
 */
#include "module/groups/GroupsController.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/profile/CommonLinkInfo.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "module/groups/model/GroupsProxy.h"
#include "platform/host/PageHost.h"
#include "platform/log/Log.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo::groups {

namespace {

std::shared_ptr<IUserData> signedOnUser() {
    auto users = Contexts::available(contexts::User);
    return users ? users->as<IUserHost>().authUser() : nullptr;
}

std::shared_ptr<platform::PageHost> pageHost() {
    auto globals = KalvoVMGlobals::getInstance();
    if (!globals || !globals->application()) return nullptr;
    return globals->application()->page();
}

}  // namespace

GroupsController::GroupsController() = default;
GroupsController::~GroupsController() = default;

// A window's mediator looks this proxy up by name right after registering its controller, so the
// registration has to happen here and not later.
void GroupsController::initialize() {
    proxy_ = std::make_shared<GroupsProxy>();
    if (auto context = facade()) context->registerProxy(proxy_);
}

// "42" passes, "a::b" and "newgroup" do not. The bytes are read as unsigned so that those from
// 0x80 up, as in UTF-8 text, are not taken for negative values below 0x20.
bool GroupsController::isUsableGroupId(std::string_view id) {
    if (id.empty() || id == NEW_GROUP || id.find("::") != std::string_view::npos) return false;
    for (unsigned char c : id)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// "/help/groups" passes, "help" and "/help?a=1" do not. A query in the path would clash with
// CONTENT_SUFFIX, which openFAQ appends and which starts with its own question mark.
bool GroupsController::isSitePath(std::string_view path) {
    return !path.empty() && path.front() == '/' && path.find("//") == std::string_view::npos &&
           path.find_first_of("?#") == std::string_view::npos;
}

void GroupsController::openFAQ(Text page) {
    if (page.isNull() || !isSitePath(page.view())) {
        log().warn("help page {0} is not a path on the site", {Value(page)});
        return;
    }
    auto user = signedOnUser();
    auto links = user ? user->commonLinkInfo() : nullptr;
    const std::string base = links && !links->baseUrl().isNull() ? links->baseUrl().str() : std::string();
    auto page_ = pageHost();
    // The page expects the parts unencoded, the second question mark inside "url".
    if (page_ && page_->available()) {
        // The base stands before the overlay path and not before the page, so "url" carries only a
        // path on the site.
        const Value address(Text(base + OVERLAY_PATH + page.str() + CONTENT_SUFFIX));
        page_->call("client_overlay", Args(&address, 1));
        return;
    }
    if (page_) page_->navigateToUrl(base + page.str() + CONTENT_SUFFIX, "_blank");
}

void GroupsController::openOwnView(std::shared_ptr<platform::Event>) {
    auto context = facade();
    if (!context) return;
    auto user = signedOnUser();
    auto profile = user ? user->profile() : nullptr;
    auto membership = profile ? profile->groupMemberInfo() : nullptr;
    const Text groupId = membership ? membership->groupId() : Text();
    const bool usable = !groupId.isNull() && isUsableGroupId(groupId.view());
    if (!groupId.isNull() && !groupId.view().empty() && !usable)
        log().warn("own group id {0} names no window", {Value(groupId)});
    // With the usable id "42" the name ends in "42"; once the created flag is set, or without a
    // usable id, it ends in "newgroup".
    const Text name(std::string(WINDOW_PREFIX) + (usable && !ownGroupCreated_ ? groupId.str() : NEW_GROUP));
    if (Contexts::has(name.view())) {
        Contexts::get(name.view())->as<IGroups>().maximizeGroupWindow();
        return;
    }
    auto made = context->createContext(name, Text(contexts::Groups));
    if (made && made->initialized()) {
        windowComplete(name, true);
        return;
    }
    // No failure handler is passed because nothing is stored for an own window that would have to
    // be cleared.
    context->watchContextInitialization(name, weakly(&GroupsController::windowComplete, name, true), nullptr);
}

void GroupsController::openOtherGroupById(Text groupId) {
    auto context = facade();
    if (!context) return;
    if (groupId.isNull() || !isUsableGroupId(groupId.view())) {
        log().warn("group id {0} names no window", {Value(groupId)});
        return;
    }
    const Text name(std::string(WINDOW_PREFIX) + groupId.str());
    if (Contexts::has(name.view())) {
        Contexts::get(name.view())->as<IGroups>().maximizeGroupWindow();
        return;
    }
    auto made = context->createContext(name, Text(contexts::Groups));
    if (made && made->initialized()) {
        Contexts::get(name.view())->as<IGroups>().openGroupById(groupId);
        return;
    }
    // Each pending window opens the group it was made for.
    pendingOtherGroups_[name.str()] = groupId;
    // Both handlers get the context name, the key under which the id waits: completion takes the
    // entry out and opens the group, failure only erases it.
    context->watchContextInitialization(name, weakly(&GroupsController::windowComplete, name, false),
                                        weakly(&GroupsController::windowFailed, name));
}

void GroupsController::windowFailed(const Text& name) {
    pendingOtherGroups_.erase(name.str());
}

void GroupsController::windowComplete(const Text& name, bool own) {
    // The context may have been deleted between its creation and this callback.
    if (!Contexts::has(name.view())) return;
    auto window = Contexts::get(name.view());
    if (own) {
        window->as<IGroups>().openView();
        return;
    }
    const auto pending = pendingOtherGroups_.find(name.str());
    if (pending == pendingOtherGroups_.end()) return;
    // The id is copied before its entry is erased, and the entry goes before the window opens, so
    // a repeated completion for this name finds nothing to do.
    const Text id = pending->second;
    pendingOtherGroups_.erase(pending);
    window->as<IGroups>().openGroupById(id);
}

}  // namespace kalvo::groups
