/*
 * Fetches a user's avatar description, repairs or replaces it where needed and stores it in the
 * profile. getAvatarDescription returns it or throws a pending error that all callers share while
 * one fetch runs. From fetch the way leads to arrived and complete, to fillBases if a style lacks
 * its base, and to substitute when something fails; settle ends them all. Each step carries its
 * round number and does nothing once a newer fetch has begun. The success flag decides whether a
 * later call reuses the stored description or fetches again.
 */
#include "core/avatarStyles/AvatarDescriptionLoader.h"

#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/mapping/Mapping.h"
#include "core/or/ObjectRefImpl.h"
#include "core/profile/ProfileHost.h"
#include "core/profile/UserProfileData.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/Services.h"
#include "domain/Log.gen.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/services/Services.gen.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/proxy/ObjectPoolManager.h"
#include "texts/Shared.texts.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.avatarStyles.AvatarDescriptionLoader");
}

Value resultEvent(const std::shared_ptr<AvatarDescription>& description) {
    return Value(std::static_pointer_cast<Object>(
        std::make_shared<ResultEvent>(Value(std::static_pointer_cast<Object>(description)), nullptr, nullptr)));
}

// Entries that are no styles are skipped, so an index into the result counts styles only. The
// configuration names and the selected index are both applied to this list.
std::vector<std::shared_ptr<AvatarStyle>> stylesOf(const AvatarDescription& description) {
    std::vector<std::shared_ptr<AvatarStyle>> out;
    if (!description.avatarStyles()) return out;
    for (const Value& v : description.avatarStyles()->items())
        if (auto style = v.as<AvatarStyle>()) out.push_back(style);
    return out;
}

// Reads a repository object anew: at once when it is at hand, else through the two functions.
template <class OnObject, class OnFault>
void readFresh(const std::shared_ptr<ObjectRefImpl>& ref, int32_t priority, OnObject onObject, OnFault onFault) {
    ref->invalidate();
    ref->setPriority(priority);
    Value object;
    // A false return means the read is pending and one of the two functions runs later. Otherwise
    // onObject runs before this function returns, so callers must have their state ready
    // beforehand.
    if (!readOrRetry([&] { object = ref->getData(); },
                     [onObject](const Value& event) mutable { onObject(resultOf(event)); },
                     [onFault](const Value& event) mutable { onFault(event); }))
        return;
    onObject(object);
}

}  // namespace

AvatarDescriptionLoader::AvatarDescriptionLoader(int32_t profileId, uint32_t)
    : profileId_(profileId), bundle_(ProfileHost::getInstance()->getUserProfileData(profileId)) {}

AvatarDescriptionLoader::~AvatarDescriptionLoader() {
    // Callers still waiting hear nothing more; the error goes back to the pool.
    if (pending_) ObjectPoolManager::releaseItemPendingError(*pending_);
}

Text AvatarDescriptionLoader::descriptionName(int32_t profileId) {
    return Text("object:" + PathBuilder::buildUserDir(profileId).str() + "/AvatarDescription");
}

// The first style has no number and the others count from 2: index 0 gives "AvatarConfig", index 1
// "AvatarConfig2".
Text AvatarDescriptionLoader::configName(int32_t profileId, std::size_t styleIndex) {
    std::string name = "object:" + PathBuilder::buildUserDir(profileId).str() + "/AvatarConfig";
    if (styleIndex > 0) name += std::to_string(styleIndex + 1);
    return Text(name);
}

// Cuts what follows "://" at the slashes and drops the first and the last part: "host/a/b/swf"
// gives "s3:/a/b". A null directory, or one without a scheme, gives a null text.
Text AvatarDescriptionLoader::baseUriOfAvatarDir(const Text& avatarDir) {
    if (avatarDir.isNull()) return Text();
    const std::string_view dir = avatarDir.view();
    const auto scheme = dir.find("://");
    if (scheme == std::string_view::npos) return Text();
    std::vector<std::string_view> segments;
    std::string_view rest = dir.substr(scheme + 3);
    for (std::size_t slash; (slash = rest.find('/')) != std::string_view::npos; rest = rest.substr(slash + 1))
        segments.push_back(rest.substr(0, slash));
    // The last part is added even when empty, so "host/a/b/" gives "s3:/a/b" as well: the closing
    // slash costs only the empty part.
    segments.push_back(rest);
    std::string out = "s3:/";
    // With fewer than three parts the loop adds nothing and "s3:/" remains.
    for (std::size_t i = 1; i + 1 < segments.size(); ++i) {
        if (i > 1) out += "/";
        out += segments[i];
    }
    return Text(out);
}

// Never returns null; it throws while the profile is not loaded. Methods that use it, settle among
// them, can therefore throw too.
std::shared_ptr<IProfileInfo> AvatarDescriptionLoader::profile() const {
    auto info = bundle_->profileInfo();
    if (!info)
        throw Error("AvatarDescriptionLoader: the profile of user " + std::to_string(profileId_) + " is not loaded");
    return info;
}

std::shared_ptr<AvatarDescription> AvatarDescriptionLoader::getAvatarDescription(int32_t loadPriority, bool reload) {
    // A stored description without success, such as an untrusted substitute, is not reused but
    // fetched again.
    if (auto stored = profile()->avatarDescription(); stored && stored->success() && !reload) return stored;
    // A call during a running fetch joins it, even with reload set; its own loadPriority then has
    // no effect.
    if (pending_) throw *pending_;
    // Must be set before fetch, which may settle before it returns and then clears it. The copy
    // below lets the check after the fetch tell whether this very error is still the pending one.
    pending_ = ObjectPoolManager::getItemPendingError("AvatarDescription " + std::to_string(profileId_) + " pending");
    const ItemPendingError error = *pending_;
    fetch(loadPriority);
    // The fetch may have settled already (an object at hand); then the stored one is the answer.
    if (!pending_ || !pending_->sameAs(error)) return profile()->avatarDescription();
    throw error;
}

void AvatarDescriptionLoader::fetch(int32_t loadPriority) {
    const uint64_t round = ++round_;
    descriptionRef_ = std::make_shared<ObjectRefImpl>(descriptionName(profileId_));
    // -1 means that no HTTP status was seen in this round; neither place that derives success from
    // the status accepts it.
    lastHttpStatus_ = -1;
    auto weak = weakOf(this);
    // Registered before the read starts, so that a status reported during it is not missed. The
    // reference is a member and so outlives this call.
    statusListener_ = descriptionRef_->addEventListener(
        Text(HTTPStatusEvent::HTTP_STATUS), weakly(weak, [](AvatarDescriptionLoader* self, Event& e) {
            if (const auto* status = dynamic_cast<const HTTPStatusEvent*>(&e)) self->lastHttpStatus_ = status->status;
        }));
    // A fault goes to substitute with trusted set, so there the HTTP status decides about success.
    // The other ways into substitute pass false.
    readFresh(descriptionRef_, loadPriority, weakly(weak, &AvatarDescriptionLoader::arrived, round),
              weakly(weak, &AvatarDescriptionLoader::substitute, round, true));
}

void AvatarDescriptionLoader::arrived(uint64_t round, const Value& object) {
    if (round != round_) return;
    auto description = object.as<AvatarDescription>();
    if (!description) {
        // An answer that is null or of another type is reported and replaced; the substitute gets
        // no success, so the next call tries again.
        sendLog("AvatarDescription of User " + std::to_string(profileId_) + " is null", NULL_DESCRIPTION_CODE,
                object.isNullish() ? Text("null") : coerceText(object));
        return substitute(round, false);
    }
    try {
        // An exception while completing must not leave the callers waiting, so it ends in a
        // substitute instead.
        complete(round, description);
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const Error*>(&e);
        logger().debug("completing the avatar description failed: {0}\n{1}",
                       {Value(Text(e.what())), Value(Text(error ? error->stackTrace() : std::string()))});
        substitute(round, false);
    }
}

void AvatarDescriptionLoader::complete(uint64_t round, const std::shared_ptr<AvatarDescription>& description) {
    const auto styles = stylesOf(*description);
    bool baseMissing = false;
    for (std::size_t i = 0; i < styles.size(); ++i) {
        // The reference is set from the style's position, whatever the fetched object carried.
        styles[i]->setAvatarConfigRef(std::make_shared<ObjectRefImpl>(configName(profileId_, i)));
        // One style without a base is enough to send the whole description through fillBases. A
        // description without styles counts as complete.
        baseMissing = baseMissing || styles[i]->avatarBaseUri().isNull() || styles[i]->avatarBaseUri().empty();
    }
    if (!baseMissing) {
        description->setSuccess(true);
        return settle(round, description);
    }
    sendLog("AvatarDescriptionLoader: User " + std::to_string(profileId_) + " has style without avatarBaseUri",
            NULL_BASE_CODE);
    fillBases(round, description);
}

void AvatarDescriptionLoader::fillBases(uint64_t round, const std::shared_ptr<AvatarDescription>& description) {
    auto weak = weakOf(this);
    readFresh(std::make_shared<ObjectRefImpl>(Text(SELECTED_TEMPLATES)), 0,
              platform::weaklyGuarded(
                  weak, [round](AvatarDescriptionLoader& s) { return round == s.round_; },
                  [round, description](AvatarDescriptionLoader* self, const Value& object) {
                      // If the templates are not of the expected type, this changes nothing and
                      // the description is settled as it came.
                      self->selectedTemplatesResult(object, description);
                      self->settle(round, description);
                  }),
              weakly(weak, &AvatarDescriptionLoader::substitute, round, false));
}

void AvatarDescriptionLoader::selectedTemplatesResult(const Value& event,
                                                      const std::shared_ptr<AvatarDescription>& description) {
    auto templates = resultOf(event).as<AvatarSelectedTemplates>();
    if (!templates || !description) return;
    const std::string shared = "s3:" + std::string(SHARED_BASE_URL);
    const auto sex = profile()->sex();
    // Any other sex value, and a missing one, takes the female template.
    const bool male = sex && sex->val() == Sex::MALE_VALUE;
    const Text base(shared + (male ? templates->nakedMaleTemplateName() : templates->nakedFemaleTemplateName()).str());
    // Fills the gaps only; bases that came with the description stay.
    for (const auto& style : stylesOf(*description))
        if (style->avatarBaseUri().isNull() || style->avatarBaseUri().empty()) style->setAvatarBaseUri(base);
    // This is the status of the description's own fetch, as the template read has no listener.
    // After any other status, or none, the next call fetches again.
    description->setSuccess(lastHttpStatus_ == 200);
}

// Builds a description with a single default style from the compact profile. trusted only allows
// success; the status must agree.
void AvatarDescriptionLoader::substitute(uint64_t round, bool trusted) {
    if (round != round_) return;
    std::shared_ptr<IBaseProfileInfo> compact;
    try {
        compact = ProfileHost::getInstance()->getBaseProfileInfo(profileId_);
    } catch (ItemPendingError& pending) {
        auto weak = weakOf(this);
        // When the compact profile arrives, the method runs again from the top with the same round
        // and flag. If it fails, the callers get a description with an empty style list and no
        // selection.
        pending.addResponder(makeResponder(weakly(this, &AvatarDescriptionLoader::substitute, round, trusted),
                                           platform::weaklyGuarded(
                                               weak, [round](AvatarDescriptionLoader& s) { return round == s.round_; },
                                               [round](AvatarDescriptionLoader* self, const Value&) {
                                                   // Without the compact profile the substitute has no base;
                                                   // callers still hear.
                                                   auto bare = std::make_shared<AvatarDescription>();
                                                   bare->setAvatarStyles(std::make_shared<ArrayCollection>());
                                                   self->settle(round, bare);
                                               })));
        return;
    }
    auto style = std::make_shared<AvatarStyle>();
    style->setAvatarConfigRef(std::make_shared<ObjectRefImpl>(configName(profileId_, 0)));
    // Without a compact profile the base is null, and the description is settled all the same.
    style->setAvatarBaseUri(baseUriOfAvatarDir(compact ? compact->avatarDir() : Text()));
    const Value one(Text("1"));
    style->setName(texts::toolbar::defaultStyleName(one));
    auto description = std::make_shared<AvatarDescription>();
    description->setAvatarStyles(
        std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(style))}));
    description->setSelectedIndex(0);
    // With trusted set, 200 and 304 give success, while 404 and the initial -1 do not.
    description->setSuccess(trusted && lastHttpStatus_ >= 0 && lastHttpStatus_ < 400);
    settle(round, description);
}

// The common end of a round. Waiting callers get a result even for a substitute, never a fault, so
// they have to look at the success flag to tell the difference.
void AvatarDescriptionLoader::settle(uint64_t round, const std::shared_ptr<AvatarDescription>& description) {
    if (round != round_) return;
    statusListener_ = {};
    // Stored before the responders run, so a responder that asks again finds this description.
    profile()->setAvatarDescription(description);
    if (!pending_) return;
    const ItemPendingError error = *pending_;
    pending_.reset();
    // Copied before the error goes back to the pool. Since pending_ is already cleared, a
    // responder may start a new fetch without joining the finished one.
    const auto responders = error.responders();
    ObjectPoolManager::releaseItemPendingError(error);
    const Value answer = resultEvent(description);
    for (const auto& r : responders) r->result(answer);
}

// Tries the selected index, then the style whose files lie in the profile's avatar directory, then
// the first style. Needs a stored description and throws without one.
std::shared_ptr<AvatarStyle> AvatarDescriptionLoader::getCurrentlySelectedAvatarStyle() {
    auto description = profile()->avatarDescription();
    if (!description)
        throw Error("AvatarDescriptionLoader: no avatar description of user " + std::to_string(profileId_));
    const auto styles = stylesOf(*description);
    const int32_t selected = description->selectedIndex();
    if (selected > -1 && static_cast<std::size_t>(selected) < styles.size()) return styles[selected];
    // May throw an ItemPendingError, which goes to the caller; this happens only when the index
    // selects no style.
    auto compact = ProfileHost::getInstance()->getBaseProfileInfo(profileId_);
    const Text avatarDir = compact ? compact->avatarDir() : Text();
    for (const auto& style : styles) {
        // A base "s3:/a/b" is reduced to "/a/b", made a public URL and extended by "/swf", which
        // is the form the avatar directory is compared in.
        std::string path = style->avatarBaseUri().isNull() ? std::string() : style->avatarBaseUri().str();
        if (path.rfind("s3:", 0) == 0) path.erase(0, 3);
        const Text files = Text(PathBuilder::buildS3Url(Text(path)).str() + "/swf");
        if (PathBuilder::comparePath(files, avatarDir)) return style;
        logger().debug("style {0} ({1}) is not the avatar directory {2}",
                       {Value(style->name()), Value(files), Value(avatarDir)});
    }
    // Null only when the description has no styles.
    return styles.empty() ? nullptr : styles.front();
}

// Sends a warning record to the server without waiting for an answer. Exceptions end here, so a
// missing service cannot disturb the loading that called it.
void AvatarDescriptionLoader::sendLog(std::string_view shortMessage, std::string_view faultCode,
                                      const Text& object) const {
    try {
        std::string message = std::string(shortMessage) + "\nclass: AvatarDescriptionLoader";
        const Text version = Mapping::getInstance().runtimeVersion;
        // The version line is left out while the version is null, empty or still "unset".
        if (!version.isNull() && !version.empty() && version != "unset") message += "\nair version: " + version.str();
        if (!object.isNull()) message += "\nobject: " + object.str();
        auto entry = std::make_shared<LogMessage>();
        entry->setShortMessage(Text(shortMessage));
        entry->setMessage(Text(message));
        entry->setFaultCode(Text(faultCode));
        entry->setLogSeverity(std::make_shared<LogSeverity>(Text(LogSeverity::Warning_VALUE)));
        auto rpc = Contexts::get(contexts::RPCManager)->as<IRPCManager>();
        auto email = std::dynamic_pointer_cast<EmailService>(rpc.getRemoteService(Text(Services::EMAIL)));
        if (!email) throw Error(Text("no log service"));
        email->log(std::make_shared<FireAndForgetResponder>(), entry);
    } catch (const std::exception& e) {
        // Loading goes on; only the server's record is lost.
        logger().warn("the log record {0} was not sent: {1}", {Value(Text(faultCode)), Value(Text(e.what()))});
    }
}

}  // namespace kalvo
