/*
 * Has the server set a user's avatar back to the naked template and logs the case through the
 * email service. A started tool is held in a per-runtime list while its chain runs: read the
 * selected templates, send the chosen template's URI to the profile service, then write the
 * directory it returns into the loaded profiles. finish() closes the chain on success and on
 * failure alike and takes the tool off the list. The log entry is sent beside this chain, and a
 * failure to send it does not stop the reset.
 */
#include "module/logindialog/controller/AvatarDirResetTool.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/mapping/Mapping.h"
#include "core/or/ObjectRefImpl.h"
#include "core/profile/ProfileHost.h"
#include "core/profile/UserProfileData.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/Services.h"
#include "domain/Log.gen.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/Services.gen.h"
#include "module/logindialog/controller/SessionStartSupport.h"
#include "platform/log/Log.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Responder.h"

namespace kalvo {

namespace {

using sessionstart::remoteService;

constexpr std::string_view kClassName = "AvatarDirResetTool";

// Tools whose answers are still out; the runtime holds them, so none outlives its client.
struct RunningTools {
    std::vector<std::shared_ptr<AvatarDirResetTool>> tools;
};

RunningTools& running() {
    return platform::perRuntime<RunningTools>();
}

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.logindialog.AvatarDirResetTool");
}

// Empty parts are kept: "/a/b" gives "", "a" and "b", and a text without a slash gives itself.
// isValidAvatarDir() counts parts from the end, so a trailing slash shifts its positions by one.
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        parts.push_back(text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}

// Decimal digits only, leading zeros allowed; anything else reads as 0.
uint64_t numberOf(const std::string& digits) {
    // Eighteen digits stay below 10^18 and fit in 64 bits, so the loop cannot overflow.
    if (digits.empty() || digits.size() > 18) return 0;
    uint64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    return n;
}

}  // namespace

AvatarDirResetTool::AvatarDirResetTool(std::shared_ptr<IUserData> authUser, std::shared_ptr<IMyProfileInfo> profile)
    : authUser_(std::move(authUser)), profile_(std::move(profile)) {
    // The given profile's id wins, then the signed-on user's, else 0. It is copied because
    // finish() releases profile_ while sendLog() may still need the id.
    profileId_ = profile_ ? static_cast<int32_t>(profile_->profileId()) : authUser_ ? authUser_->profileId() : 0;
}

AvatarDirResetTool::~AvatarDirResetTool() = default;

std::shared_ptr<AvatarDirResetTool> AvatarDirResetTool::start(std::shared_ptr<IUserData> authUser,
                                                              std::shared_ptr<IMyProfileInfo> profile) {
    auto tool = std::make_shared<AvatarDirResetTool>(std::move(authUser), std::move(profile));
    // Listed before the reset starts, because finish() can already run inside resetAvatarDir(); a
    // tool added after that would stay in the list.
    running().tools.push_back(tool);
    tool->resetAvatarDir();
    // Also runs when the reset has already finished; the local pointer keeps the tool alive until
    // the return.
    tool->sendLog();
    return tool;
}

// Compares the profile id with the three number parts in front of "Avatars". For
// "a/12/345/678/Avatars/x/y" there are 7 parts, so first is 1, the number reads 12345678 and part
// 4 is "Avatars": valid for that id only.
bool AvatarDirResetTool::isValidAvatarDir(std::string_view avatarDir, uint32_t profileId) {
    // Paths with one of these two folders are accepted for any profile id, without looking for a
    // number.
    if (avatarDir.find("/FirstRun/") != std::string_view::npos ||
        avatarDir.find("/Shared/AvatarTemplates/") != std::string_view::npos)
        return true;
    const auto parts = split(avatarDir);
    const auto n = static_cast<std::ptrdiff_t>(parts.size());
    const auto avatars = std::find(parts.begin(), parts.end(), "Avatars");
    const auto mobile = std::find(parts.begin(), parts.end(), "Mobile");
    // "Mobile" directly behind "Avatars" makes the tail one part longer.
    // "12/345/678/Avatars/Mobile/x/y" has 7 parts, so first is 0 and the number is again 12345678.
    const bool mobileLayout = avatars != parts.end() && mobile != parts.end() && mobile - avatars == 1;
    const std::ptrdiff_t first = mobileLayout ? n - 7 : n - 6;  // the millions of the number
    // Too few parts for the layout. Past this check first + 3 is at most n - 3, so the indexing
    // below stays in range.
    if (first < 0) return false;
    const std::string number =
        std::string(parts[first]) + std::string(parts[first + 1]) + std::string(parts[first + 2]);
    // Leading zeros do not matter: "000", "012" and "345" read as 12345. Parts with other
    // characters read as 0 and so fail for a non-zero id.
    return numberOf(number) == profileId && parts[first + 3] == "Avatars";
}

// Replaces the first "/swf" and appends the file name: "/a/swf/b" becomes
// "/a/thumb/b/preview_300.png". Without "/swf" only the file name is added.
Text AvatarDirResetTool::thumbOf(std::string_view avatarDir) {
    std::string dir(avatarDir);
    if (const std::size_t at = dir.find("/swf"); at != std::string::npos) dir.replace(at, 4, "/thumb");
    return Text(dir + "/preview_300.png");
}

void AvatarDirResetTool::applyAvatarDir(int32_t profileId, const Text& avatarDir) {
    auto host = ProfileHost::getInstance();
    if (!host) return;
    // A profile that is not loaded comes with the new directory when it is.
    try {
        readIfLoaded([&] {
            if (auto base = host->getBaseProfileInfo(profileId)) base->setAvatarDir(avatarDir);
        });
    } catch (const std::exception& e) {
        logger().warn("the compact profile of {0} keeps its avatar directory: {1}",
                      {Value(static_cast<double>(profileId)), Value(Text(e.what()))});
    }
    // A separate try, so that a failure on the compact profile does not keep the picture from
    // being updated.
    try {
        readIfLoaded([&] {
            auto data = host->getUserProfileData(profileId);
            if (auto profile = data ? data->profileInfo() : nullptr) profile->setAvatarThumb(thumbOf(avatarDir.view()));
        });
    } catch (const std::exception& e) {
        logger().warn("the profile of {0} keeps its avatar picture: {1}",
                      {Value(static_cast<double>(profileId)), Value(Text(e.what()))});
    }
}

void AvatarDirResetTool::resetAvatarDir() {
    // Held in a member so that the reference outlives this call while the read is pending;
    // finish() lets it go.
    templates_ = std::make_shared<ObjectRefImpl>(Text(TEMPLATES_URI));
    templates_->invalidate();
    try {
        // Templates that are at hand are handled inside this call, later ones through the result
        // handler; both ways lead to selectedTemplatesResult().
        readOrRetry(
            [&] {
                const Value data = templates_->getData();
                selectedTemplatesResult(data);
            },
            withResult(weakly(this, &AvatarDirResetTool::selectedTemplatesResult)),
            weakly(this, &AvatarDirResetTool::finish));
    } catch (const std::exception& e) {
        platform::trace(Text(std::string("AvatarDirResetTool: templates not read: ") + e.what()));
        // Without this the tool would stay in the running list, as no answer is coming that could
        // end it.
        finish();
    }
}

void AvatarDirResetTool::sendLog() {
    const std::string id = std::to_string(profileId_);
    std::string oldDir;
    // A profile still loading sends no old directory.
    readIfLoaded([&] {
        if (auto base = ProfileHost::getInstance()->getBaseProfileInfo(profileId_)) oldDir = base->avatarDir().str();
    });
    const std::string shortMessage = std::string(kClassName) + ": User " + id + " has invalid AvatarDir";
    std::string message = shortMessage;
    const Text version = Mapping::getInstance().runtimeVersion;
    // A version that is null, empty or "unset" leaves its line out of the message.
    if (!version.isNull() && !version.empty() && version != "unset") message += "\nair version: " + version.str();
    message += "\nOld AvatarDir: " + oldDir + "\nResetting to naked AvatarDir";
    try {
        auto entry = std::make_shared<LogMessage>();
        entry->setShortMessage(Text(shortMessage));
        entry->setMessage(Text(message));
        entry->setLogSeverity(std::make_shared<LogSeverity>(Text(LogSeverity::Warning_VALUE)));
        entry->setFaultCode(Text(FAULT_CODE));
        auto email = remoteService<EmailService>(Services::EMAIL);
        // Caught below, so a missing service is reported in the same way as a failed send and does
        // not reach start().
        if (!email) throw Error("no remote service " + std::string(Services::EMAIL));
        email->log(std::make_shared<FireAndForgetResponder>(), entry);
    } catch (const std::exception& e) {
        logger().warn("the reset of user {0} was not logged: {1}", {Value(Text(id)), Value(Text(e.what()))});
    }
}

void AvatarDirResetTool::selectedTemplatesResult(const Value& data) {
    auto templates = data.as<AvatarSelectedTemplates>();
    // The profile given at the start is preferred; the signed-on user's is the fallback. With
    // neither, or with an answer of another type, the tool ends without asking the server for a
    // change.
    auto profile = profile_ ? profile_ : authUser_ ? authUser_->profile() : nullptr;
    if (!templates || !profile) {
        finish();
        return;
    }
    // A profile without a sex takes the female template, as does any value other than male.
    const bool male = profile->sex() && profile->sex()->val() == Sex::MALE_VALUE;
    const Text name = male ? templates->nakedMaleTemplateName() : templates->nakedFemaleTemplateName();
    const Text uri(std::string(SHARED_BASE_URI) + name.str());
    try {
        auto profiles = remoteService<ProfileService>(Services::PROFILE);
        if (!profiles) throw Error("no remote service " + std::string(Services::PROFILE));
        // The handlers refer to the tool weakly, so its entry in the running list is what keeps it
        // there for the answer.
        profiles->setAvatarBaseUri(makeResponder(weakly(this, &AvatarDirResetTool::onSetAvatarBaseUri),
                                                 weakly(this, &AvatarDirResetTool::finish)),
                                   uri, true, nullptr, false);
    } catch (const std::exception& e) {
        logger().warn("the avatar of user {0} was not reset: {1}",
                      {Value(static_cast<double>(profileId_)), Value(Text(e.what()))});
        finish();
    }
}

void AvatarDirResetTool::onSetAvatarBaseUri(const Value& event) {
    const Value dir = resultOf(event);
    // An answer that is not text leaves the loaded profiles as they are, but the tool still ends.
    if (dir.isText()) applyAvatarDir(profileId_, dir.asText());
    finish();
}

// Calling it again does no harm: the pointers are already empty and the list has no entry left to
// erase.
void AvatarDirResetTool::finish() {
    templates_.reset();
    profile_.reset();
    auto& tools = running().tools;
    auto self = shared_from_this();  // the list may hold the last reference
    tools.erase(std::remove(tools.begin(), tools.end(), self), tools.end());
}

}  // namespace kalvo
