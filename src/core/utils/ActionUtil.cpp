/*
 * Turns a text link into an action of the client. A link is trimmed, then either split at its
 * slashes and handed to the method that the verb table names, or, for a web address, decoded,
 * checked and opened in the browser. The verb methods read their parts by position and pass the
 * work to another context, mostly after waiting for it to load, so an action may finish long after
 * executeAction has returned. The static execute reaches the instance that initialize registered
 * for the current runtime, and getRequiredLevel reads the levels filled in there.
 */
#include "core/utils/ActionUtil.h"

#include <algorithm>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/external/HostingPage.h"
#include "core/features/FeatureHost.h"
#include "core/http/IHttpHost.h"
#include "core/mapping/Mapping.h"
#include "core/profile/ProfileHost.h"
#include "core/utils/Action.h"
#include "core/utils/ProfileOpeningOptions.h"
#include "core/utils/UserUtil.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "platform/host/PageHost.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// The live instance of this runtime, for ActionUtil::execute.
struct LiveActionUtil {
    // Held weakly, so the slot does not keep the instance alive; once its owners let go, execute
    // finds nothing and throws.
    std::weak_ptr<ActionUtil> instance;
};

// Returned by reference because initialize and dispose change the slot itself. There is one slot
// for each runtime, so runtimes do not see each other's instance.
LiveActionUtil& live() {
    return platform::perRuntime<LiveActionUtil>();
}

// For the free functions here, which have no instance and so no log_.
const IKalvoLogger& logger() {
    static const auto log = LogUtil::getLogger(ActionUtil::classInfoStatic());
    return *log;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A text of blanks alone gives an empty string: first runs up to last and the second loop stops at
// once.
std::string trim(std::string_view s) {
    std::size_t first = 0;
    std::size_t last = s.size();
    while (first < last && isBlank(s[first])) ++first;
    while (last > first && isBlank(s[last - 1])) --last;
    return std::string(s.substr(first, last - first));
}

// Tells a part with text from one that is missing or empty, so "joinroom" and "joinroom/" are
// treated alike.
bool filled(const ActionUtil::Parts& parts, std::size_t i) {
    return i < parts.size() && !parts[i].empty();
}

// A missing part is null; an empty one stays empty.
Text partOrNull(const ActionUtil::Parts& parts, std::size_t i) {
    return i < parts.size() ? Text(parts[i]) : Text();
}

// The integer of the leading decimal digits; 0 without any.
int32_t leadingInteger(const ActionUtil::Parts& parts, std::size_t i) {
    if (i >= parts.size()) return 0;
    // Summed as a double, so a long run of digits cannot overflow an integer on the way; the
    // conversion to 32 bits comes last.
    double value = 0;
    for (char c : parts[i]) {
        // Stops at the first other character: "12abc" gives 12, while "-5" and "OWN_PROFILE" give
        // 0.
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return toInt32(value);
}

// The whole part as a number, then as an unsigned integer; 0 when it is no number.
uint32_t wholeUnsigned(const ActionUtil::Parts& parts, std::size_t i) {
    // Stricter than leadingInteger: "12abc" is no number as a whole and gives 0, which the callers
    // take as "no profile".
    return i < parts.size() ? toUint32(toNumber(Value(Text(parts[i])))) : 0u;
}

// Throws instead of returning 0, because 0 stands for "no id" elsewhere and would be passed on as
// if it were a profile.
int32_t ownProfileId() {
    auto user = Contexts::get(contexts::User)->as<IUserHost>().authUser();
    if (!user) throw Error("an action link needs the signed-on user, and there is none");
    return user->profileId();
}

std::shared_ptr<CallProxy> worldBus() {
    return Contexts::get(contexts::WorldBus);
}

// Runs the step once the context is loaded and initialised; never when it fails to load.
void waitFor(std::string_view context, std::function<void(const std::shared_ptr<CallProxy>&)> step) {
    // The step may run after the caller has returned. It must own what it uses, which is why the
    // callers capture ids, texts and shared pointers by value and never the parts of the link.
    Contexts::resolve({Text(context)}, [step = std::move(step)](const std::vector<Value>& proxies) {
        auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
        if (proxy) step(proxy);
    });
}

// Hands the receiver's compact profile to the gift shop, waiting for the profile cache when
// the profile is still on its way.
void setGiftReceiver(const std::shared_ptr<CallProxy>& giftShop, int32_t profileId) {
    // Filled by the read below through a reference, which is only used while this call runs; the
    // two later callbacks capture values instead.
    std::shared_ptr<IBaseProfileInfo> receiver;
    const bool loaded =
        readOrRetry([&] { receiver = ProfileHost::getInstance()->getBaseProfileInfo(profileId, true, false); },
                    [giftShop, profileId](const Value&) { setGiftReceiver(giftShop, profileId); },
                    [profileId](const Value&) {
                        logger().debug("gift link: the profile of {0} could not be loaded", {Value(profileId)});
                    });
    // When the profile is still pending, the retry callback starts this function again from the
    // top. Going on here would hand over a null receiver.
    if (!loaded) return;
    IGiftShop::Stub(giftShop).setReceiver(std::dynamic_pointer_cast<BaseProfileInfo>(receiver));
}

// Writes one code point as one to four bytes: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
// Surrogate halves are not checked here; unescape replaces them before it calls.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code of count hexadecimal digits at s[at], or -1.
int32_t hexAt(std::string_view s, std::size_t at, std::size_t count) {
    // Covers an escape cut off at the end of the text, also when at already lies past the end.
    if (at + count > s.size()) return -1;
    int32_t value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const int d = hexDigit(s[i]);
        if (d < 0) return -1;
        // For "20AC" the value runs 2, 32, 522, 8364. With the two or four digits asked for here
        // it stays below 65536, so -1 remains free as the failure mark.
        value = value * 16 + d;
    }
    return value;
}

// An absolute http or https address: the scheme, a host, and no control character (C0, DEL or
// C1), so a decoded link cannot smuggle line breaks or a script address into the browser.
bool isAbsoluteWebAddress(std::string_view url) {
    if (!PageHost::isWebAddress(url)) return false;
    // In UTF-8 the C1 controls U+0080 to U+009F are the byte pairs C2 80 to C2 9F, so a test of
    // single bytes would not recognise them.
    for (std::size_t i = 0; i + 1 < url.size(); ++i)
        if (static_cast<unsigned char>(url[i]) == 0xC2 && static_cast<unsigned char>(url[i + 1]) < 0xA0 &&
            static_cast<unsigned char>(url[i + 1]) >= 0x80)
            return false;
    // Relies on the check above having established the "://"; without it find would give npos and
    // the sum would wrap around.
    const std::size_t start = url.find("://") + 3;
    const std::size_t end = url.find_first_of("/?#", start);
    std::string_view authority =
        url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    return !authority.empty() && authority.front() != ':';
}

}  // namespace

ActionUtil::ActionUtil() : log_(LogUtil::getLogger(classInfoStatic())) {}

ActionUtil::~ActionUtil() = default;

// The object must already be owned by a shared_ptr when this runs, since shared_from_this needs an
// owner.
void ActionUtil::initialize() {
    live().instance = std::static_pointer_cast<ActionUtil>(shared_from_this());
    // emplace does not replace an existing entry, so clearing first makes a repeated initialize
    // start from fresh levels.
    requiredLevels_.clear();
    requiredLevels_.emplace(Action::GIFT, static_cast<int32_t>(UserUtil::GIFT_MIN_LEVEL));
}

void ActionUtil::dispose() {
    LiveActionUtil& slot = live();
    // Clears the slot only if it is this instance's own or already dead. A newer instance that
    // registered before this one was disposed stays reachable.
    if (slot.instance.lock().get() == this || slot.instance.expired()) slot.instance.reset();
}

// For callers without a reference to the instance. It throws when none is registered in the
// current runtime, so it works only between initialize and dispose.
void ActionUtil::execute(Text actionLink, Text callerId) {
    auto instance = live().instance.lock();
    if (!instance) throw Error("Action Util context not available.");
    instance->executeAction(std::move(actionLink), std::move(callerId));
}

const std::vector<ActionUtil::VerbRow>& ActionUtil::verbs() {
    // Built on first use and shared by all instances, which works because the rows hold member
    // pointers and no object. Two verbs may name the same method.
    static const std::vector<VerbRow> rows{
        {Action::CALL_JS, &ActionUtil::callJS},
        {Action::EVENT, &ActionUtil::event},
        {Action::SHOP, &ActionUtil::openShop},
        {Action::ROOM_CHOOSER, &ActionUtil::roomChooser},
        {Action::PROFILE, &ActionUtil::profile},
        {Action::JOIN_ROOM, &ActionUtil::joinRoom},
        {Action::JOIN_ROOM_AND_HELP_HLO, &ActionUtil::joinRoomAndHelpHlo},
        {Action::STAGEVIEW, &ActionUtil::stageView},
        {Action::BILLING, &ActionUtil::billing},
        {Action::ACTIVITY_STREAM, &ActionUtil::activityStream},
        {Action::MESSAGES, &ActionUtil::messages},
        {Action::VIP_SCREEN, &ActionUtil::vipScreen},
        {Action::OPEN_SOCIAL_NETWORK_INVITE, &ActionUtil::socialNetworkInvite},
        {Action::OPEN_AVATAR_CONTEST, &ActionUtil::avatarContest},
        {Action::OPEN_VIP_DIALOG, &ActionUtil::vipScreen},
        {Action::BUY_NOW, &ActionUtil::buyNow},
        {Action::CHAT, &ActionUtil::chat},
        {Action::GIFT, &ActionUtil::gift},
        {Action::REQUEST_FRIENDSHIP, nullptr},
        {Action::INTERACTION, &ActionUtil::interaction},
        {Action::REQUEST_GAME, &ActionUtil::requestGame},
        {Action::OPEN_SOCIAL_NETWORK_INVITE_WITHOUT_SYNC, &ActionUtil::socialNetworkInvite},
        {Action::JOIN_INITIAL_ROOM, &ActionUtil::joinInitialRoom},
        {Action::OPEN_HIGH_SCORE, &ActionUtil::highscore},
        {Action::OPEN_URL, nullptr},
        {Action::PLAY_ROCK_PAPER_SCISSORS, nullptr},
        {Action::PLAY_FOUR_WINS, nullptr},
        {Action::PLAY_FLIRT_GAME, nullptr},
        {Action::PLAY_MEMORY, nullptr},
        {Action::PLAY_PENALTY_GAME, nullptr},
    };
    return rows;
}

// Gives at least one part, even for an empty text, so executeAction may read parts[0] untested. A
// slash at the end gives an empty last part: "profile/12/" becomes "profile", "12" and "".
ActionUtil::Parts ActionUtil::splitLink(std::string_view afterPrefix) {
    Parts parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t slash = afterPrefix.find('/', from);
        parts.emplace_back(
            afterPrefix.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from));
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    // "a\" followed by "b" was the text a/b; the joined part may end in a backslash again.
    for (std::size_t i = 1; i < parts.size();) {
        std::string& before = parts[i - 1];
        if (!before.empty() && before.back() == '\\') {
            before.back() = '/';
            before += parts[i];
            // The index stays where it is after a join, so the next part is tested against the
            // joined text: "a\", "b\", "c" becomes "a/b\", "c" and then "a/b/c".
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return parts;
}

// Unlike splitLink, this leaves backslashes alone, so an escaped slash still separates two parts.
// The prefix is cut off by length without being compared, so the link must begin with it,
// untrimmed. A null link, or one no longer than the prefix, gives one empty part.
std::shared_ptr<Array> ActionUtil::getActionParts(Text actionLink) {
    const std::string_view link = actionLink.isNull() ? std::string_view() : actionLink.view();
    const std::string_view rest = link.size() > PREFIX.size() ? link.substr(PREFIX.size()) : std::string_view();
    auto parts = makeArray();
    std::size_t from = 0;
    while (true) {
        const std::size_t slash = rest.find('/', from);
        parts->push(
            Value(Text(rest.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from))));
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    return parts;
}

Text ActionUtil::getMainAction(Text actionLink) {
    // front needs no test, because getActionParts pushes a part before it can leave its loop.
    return getActionParts(std::move(actionLink))->items().front().asText();
}

// Gives -1 for a verb without an entry. executeAction does not consult the levels, so a caller
// that wants to respect them asks here first.
int32_t ActionUtil::getRequiredLevel(Text actionLink) {
    const Text verb = getMainAction(std::move(actionLink));
    const auto it = requiredLevels_.find(verb.view());
    return it == requiredLevels_.end() ? -1 : it->second;
}

// A link with the action prefix never throws for an unknown verb; it just does nothing. Text that
// is neither an action nor a web link throws, and that includes null and blank text. The verb
// methods may throw too, for example when they need the signed-on user and there is none.
void ActionUtil::executeAction(Text actionLink, Text callerId) {
    const std::string link = trim(actionLink.isNull() ? std::string_view() : actionLink.view());
    log_->info("executeAction: {0}", {Value(Text(link))});
    if (link.starts_with(PREFIX)) {
        const Parts parts = splitLink(std::string_view(link).substr(PREFIX.size()));
        const auto& table = verbs();
        const auto row = std::find_if(table.begin(), table.end(), [&](const VerbRow& r) { return r.verb == parts[0]; });
        // The pointer is tested as well as the row, since some rows hold null and calling through
        // one would be undefined.
        if (row != table.end() && row->run) (this->*row->run)(parts, callerId);
        return;
    }
    if (link.starts_with("http://") || link.starts_with("https://")) {
        openWebLink(link);
        return;
    }
    throw Error(link + " action not found");
}

// Decodes "%XX" and "%uXXXX" in a single pass. Both name a code point and not a byte, so "%E9"
// comes out as the two UTF-8 bytes C3 A9. Decoded text is not read again: "%2541" gives "%41". An
// escape that is cut short or has wrong digits is copied as it stands.
std::string ActionUtil::unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '%') {
            if (i + 1 < text.size() && text[i + 1] == 'u') {
                int32_t unit = hexAt(text, i + 2, 4);
                if (unit >= 0) {
                    // Moves past the first escape before the look at the second, so the test for
                    // the low half reads at i.
                    i += 6;
                    uint32_t cp = static_cast<uint32_t>(unit);
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        // A pair of escaped halves is one character; a half alone is none.
                        const int32_t low =
                            i + 1 < text.size() && text[i] == '%' && text[i + 1] == 'u' ? hexAt(text, i + 2, 4) : -1;
                        if (low >= 0xDC00 && low <= 0xDFFF) {
                            // Each half carries ten bits: "%uD83D%uDE00" gives 0x10000 + 0xF400 +
                            // 0x200 = 0x1F600.
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
                            // Only a matching low half is consumed. Any other text after a lone
                            // high half stays in place and is decoded by the next turn of the
                            // loop.
                            i += 6;
                        } else {
                            cp = 0xFFFD;
                        }
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        cp = 0xFFFD;
                    }
                    appendUtf8(out, cp);
                    continue;
                }
            } else if (const int32_t code = hexAt(text, i + 1, 2); code >= 0) {
                appendUtf8(out, static_cast<uint32_t>(code));
                i += 3;
                continue;
            }
        }
        // Reached by plain characters and by the "%" of a malformed escape; the characters after
        // that "%" are then read as ordinary text.
        out += text[i++];
    }
    return out;
}

void ActionUtil::openWebLink(std::string_view link) {
    // Decoding comes before the check, because it can bring in characters that the raw link did
    // not show, and the decoded address is the one opened.
    const std::string url = unescape(link);
    // The address stays out of the log: it comes from data and may carry anything.
    if (!isAbsoluteWebAddress(url)) {
        log_->warn("a web link that is no absolute http or https address once decoded is not opened");
        return;
    }
    const auto context = facade();
    const auto host = context ? context->httpHost() : nullptr;
    if (!host) {
        log_->warn("a web link cannot be opened: the context has no browser host");
        return;
    }
    host->openLink(url, "_blank");
}

// "callJS/f/1/2" calls f with the texts "1" and "2"; numbers are not converted. The name must
// match an entry of the allowed list exactly, and this is tested before any argument is built.
void ActionUtil::callJS(const Parts& parts, const Text&) {
    if (parts.size() < 2) return;
    const std::string& function = parts[1];
    const auto page = HostingPage::current();
    if (!page) {
        log_->debug("callJS: the hosting page cannot be scripted");
        return;
    }
    const auto& allowed = Mapping::getInstance().allowedPageFunctions;
    if (std::find(allowed.begin(), allowed.end(), function) == allowed.end()) {
        log_->warn("callJS: the page function {0} is not allowed", {Value(Text(function))});
        return;
    }
    ValueList arguments;
    for (std::size_t i = 2; i < parts.size(); ++i) arguments.emplace_back(Text(parts[i]));
    // A failure in the page's script is logged and ends here, so it does not reach whoever ran the
    // link.
    try {
        // Args is given a pointer into the list, so the list must stay alive and unchanged until
        // the call returns.
        page->call(function, Args(arguments.data(), arguments.size()));
    } catch (const std::exception&) {
        log_->warn("callJS: the page function {0} failed: {1}",
                   {Value(Text(function)), Value(platform::errorMessage(std::current_exception()))});
    }
}

// A missing or non-numeric id becomes 0 and the details are still asked for.
void ActionUtil::event(const Parts& parts, const Text&) {
    const int32_t id = leadingInteger(parts, 1);
    waitFor(contexts::Events, [id](const std::shared_ptr<CallProxy>& p) { IEvents::Stub(p).openEventDetails(id); });
}

void ActionUtil::openShop(const Parts& parts, const Text&) {
    if (parts.size() < 2) return;
    const std::string& type = parts[1];
    // The array is shared with the waiting step, which keeps it alive until the shop's context has
    // loaded.
    auto tags = makeArray();
    for (std::size_t i = 2; i < parts.size(); ++i) tags->push(Value(Text(parts[i])));
    // A link that ends in "/" after the type names no tag.
    if (parts.size() == 3 && parts[2].empty()) tags->items().clear();
    // A type other than these does nothing and logs nothing.
    if (type == ShopType::AVATAR_VALUE) {
        log_->debug("open avatar shop with tags: {0}", {Value(tags)});
        waitFor(contexts::AvatarShop,
                [tags](const std::shared_ptr<CallProxy>& p) { IShop::Stub(p).openShop(tags, true); });
    } else if (type == ShopType::ROOM_VALUE) {
        log_->debug("open room shop with tags: {0}", {Value(tags)});
        waitFor(contexts::ShopOpener, [tags](const std::shared_ptr<CallProxy>& p) {
            IShopOpener::Stub(p).shopOpenerOpenRoomShop(tags, false, true);
        });
    } else if (type == ShopType::FURNITURE_VALUE) {
        log_->debug("open furniture shop with tags: {0}", {Value(tags)});
        waitFor(contexts::ShopOpener, [tags](const std::shared_ptr<CallProxy>& p) {
            IShopOpener::Stub(p).shopOpenerOpenFurnitureShop(tags, false, true);
        });
    }
}

// Uses get and not waitFor, so the call is made at once, before this method returns.
void ActionUtil::roomChooser(const Parts&, const Text&) {
    Contexts::get(contexts::RoomChooser)->as<IRoomChooser>().showRoomChooser();
}

void ActionUtil::profile(const Parts& parts, const Text&) {
    // Id 0 (no part, an empty one, or one such as "OWN_PROFILE") is the own profile.
    const int32_t id = leadingInteger(parts, 1);
    // An empty option counts as missing and is passed on as null.
    const Text option = filled(parts, 2) ? Text(parts[2]) : Text();
    Contexts::get(contexts::ProfileController)->as<IProfile2Controller>().showProfile(id, Text(), nullptr, option);
}

void ActionUtil::joinRoom(const Parts& parts, const Text&) {
    // An empty id is stopped here so that no room change is requested without a target.
    if (!filled(parts, 1)) {
        log_->warn("a joinroom link without a room id does nothing");
        return;
    }
    worldBus()->as<IWorldController>().requestRoomChange(Text(parts[1]), true);
}

void ActionUtil::joinRoomAndHelpHlo(const Parts& parts, const Text&) {
    if (!filled(parts, 1) || !filled(parts, 2)) {
        log_->warn("a joinRoomAndHelpHlo link without a room id and an object id does nothing");
        return;
    }
    // The link names the room first and the object second, but the call takes the object first:
    // parts 2 and 1 are swapped on purpose.
    worldBus()->as<IWorldController>().suggestHloHelpWithRoomChange(Text(parts[2]), Text(parts[1]), true);
}

void ActionUtil::stageView(const Parts& parts, const Text&) {
    // The own profile stands in only for a missing or empty part. "stageview/abc" gives 0, not the
    // own id. The id is settled now, before the wait, so a missing user throws to the caller of
    // the link.
    const int32_t id = filled(parts, 1) ? leadingInteger(parts, 1) : ownProfileId();
    waitFor(contexts::StageView, [id](const std::shared_ptr<CallProxy>& p) { IStageView::Stub(p).openStageView(id); });
}

void ActionUtil::billing(const Parts& parts, const Text&) {
    // With the feature off the link ends here, before the billing context is loaded.
    if (!features::on(features::billing)) return;
    const Text method = filled(parts, 1) ? Text(parts[1]) : Text();
    waitFor(contexts::Billing, [method](const std::shared_ptr<CallProxy>& p) {
        IBilling::Stub billing(p);
        // Null means the link named no payment method, so the general screen opens.
        if (method.isNull())
            billing.showBillingScreen();
        else
            billing.openPaymentMethod(method);
    });
}

void ActionUtil::activityStream(const Parts&, const Text&) {
    waitFor(contexts::Alert,
            [](const std::shared_ptr<CallProxy>& p) { INotificationView::Stub(p).openNotificationView(0); });
}

// The tab is read as a whole number, signs included, unlike the ids that use leadingInteger:
// "openMessages/2" opens tab 2.
void ActionUtil::messages(const Parts& parts, const Text&) {
    // -1 keeps the panel's current tab.
    const int32_t tab = filled(parts, 1) ? toInt32(toNumber(Value(Text(parts[1])))) : -1;
    waitFor(contexts::Alert,
            [tab](const std::shared_ptr<CallProxy>& p) { INotificationView::Stub(p).openNotificationView(tab); });
}

void ActionUtil::vipScreen(const Parts&, const Text&) {
    waitFor(contexts::PremiumMembership,
            [](const std::shared_ptr<CallProxy>& p) { IPremiumMembership::Stub(p).openPremiumMembershipDialog(); });
}

void ActionUtil::socialNetworkInvite(const Parts&, const Text&) {
    waitFor(contexts::Share, [](const std::shared_ptr<CallProxy>& p) { IIncentivation::Stub(p).openInvitation(); });
}

void ActionUtil::avatarContest(const Parts&, const Text& callerId) {
    // Read before the wait: the dialog gets the user who ran the link, and a missing user throws
    // here instead of inside the later callback.
    const int32_t own = ownProfileId();
    std::string page;
    if (callerId == CALLER_TASK)
        page = "/Client/AvatarContest/Open/Task";
    else if (callerId == CALLER_ADVERTISEMENT)
        page = "/Client/AvatarContest/Open/Banner";
    waitFor(contexts::AvatarContest, [own, page](const std::shared_ptr<CallProxy>& p) {
        IAvatarContestView::Stub(p).openAvatarContestDialog(own);
        // Tracked after the dialog has been asked to open, and only for the two callers that have
        // a page. With any other caller page stays empty.
        if (!page.empty()) Contexts::get(contexts::Analytics)->as<IAnalytics>().trackPage(Text(page));
    });
}

void ActionUtil::buyNow(const Parts& parts, const Text&) {
    if (!filled(parts, 1)) {
        log_->warn("a buyNow link without a SKU does nothing");
        return;
    }
    const Text sku(parts[1]);
    // The step ignores the proxy it gets: the membership context only has to be loaded first, and
    // the purchase itself goes to the inventory context.
    waitFor(contexts::PremiumMembership, [sku](const std::shared_ptr<CallProxy>&) {
        Contexts::get(contexts::Inventory)->as<IGenericBuyDialog>().buySku(sku);
    });
}

void ActionUtil::chat(const Parts& parts, const Text&) {
    // available is used here where other verbs use get, and a missing world bus makes the link do
    // nothing.
    const auto bus = Contexts::available(contexts::WorldBus);
    const uint32_t id = wholeUnsigned(parts, 1);
    if (!bus || id == 0) return;
    bus->as<IProfile2Controller>().showProfile(static_cast<int32_t>(id), Text(), nullptr,
                                               Text(ProfileOpeningOptions::OPEN_PRIVATE_CHAT));
}

void ActionUtil::gift(const Parts& parts, const Text&) {
    const uint32_t id = wholeUnsigned(parts, 1);
    // Covers a missing id and one that is no number, so the gift shop is not loaded without a
    // receiver.
    if (id == 0) return;
    waitFor(contexts::GiftShop,
            [id](const std::shared_ptr<CallProxy>& p) { setGiftReceiver(p, static_cast<int32_t>(id)); });
}

void ActionUtil::interaction(const Parts& parts, const Text&) {
    // The id is the second part after the verb, behind the name of the interaction. Both must be
    // there, or nothing is bought.
    const uint32_t id = wholeUnsigned(parts, 2);
    if (!filled(parts, 1) || id == 0) return;
    Contexts::get(contexts::UserInteraction)
        ->as<IUserInteraction>()
        .buyAndSendInteraction(Text(parts[1]), static_cast<int32_t>(id));
}

void ActionUtil::requestGame(const Parts& parts, const Text&) {
    const uint32_t id = wholeUnsigned(parts, 2);
    if (!filled(parts, 1) || id == 0) return;
    const std::string& game = parts[1];
    // "requestGame/fourWins/42" shows profile 42 with "fourWins" as the extra value, then tracks
    // "/Client/USB/conversationStarted/fourWins/open".
    worldBus()->as<IProfile2Controller>().showProfile(
        static_cast<int32_t>(id), Text(), nullptr, Text(ProfileOpeningOptions::OPEN_GAME_REQUEST), Value(Text(game)));
    Contexts::get(contexts::Analytics)
        ->as<IAnalytics>()
        .trackPage(Text("/Client/USB/conversationStarted/" + game + "/open"));
}

void ActionUtil::joinInitialRoom(const Parts&, const Text&) {
    // For profile 42 the room id is "0-42-0". Without a signed-on user ownProfileId throws, so no
    // id with a 0 in the middle is built for lack of one.
    const std::string room = "0-" + std::to_string(ownProfileId()) + "-0";
    worldBus()->as<IWorldController>().requestRoomChange(Text(room), true);
}

void ActionUtil::highscore(const Parts& parts, const Text&) {
    // Missing and empty stay distinct: "openHighscore" passes null twice, while
    // "openHighscore//week" passes an empty category and "week".
    const Text category = partOrNull(parts, 1);
    const Text period = partOrNull(parts, 2);
    waitFor(contexts::Highscore, [category, period](const std::shared_ptr<CallProxy>& p) {
        IHighscore::Stub(p).openHighscore(category, period);
    });
}

}  // namespace kalvo
