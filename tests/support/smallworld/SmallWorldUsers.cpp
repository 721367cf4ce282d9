/*
 * Keeps the users' looks, registers users with the profile service and builds their sign-on
 * answers. avatarPath() links the parts: the same path locates a saved look on disk and names the
 * directory it is served under. From the saved thumbnails the code also works out which colours
 * tell one user from the others and which make up head, shirt and trousers. Sign-on answers are
 * built from the stored profile, with members added according to flags, so a user has to be
 * registered first and the reply set again after a flag changes.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "platform/display/BitmapData.h"
#include "platform/render/PngCodec.h"
#include "runtime/context/Contexts.h"
#include "support/avatars/AvatarFiles.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"

// The small world's users: their looks, profiles and sign-on answers.
namespace kalvo::testing {

// The operator's layout of an own avatar directory: the user directory (millions, thousands,
// units), "Avatars" and the look's folder. The client resets its own look to a template at sign-on
// when its directory does not spell its id this way.
std::string SmallWorld::avatarPath(int32_t userId) {
    std::string digits = std::to_string(userId);
    // Pads to nine digits so that the cuts below fall right: 1002 becomes 000001002 and gives
    // /User/000/001/002/Avatars/look. The last piece takes all that remains, so a ten-digit id
    // gets four digits there.
    if (digits.size() < 9) digits.insert(0, 9 - digits.size(), '0');
    return "/User/" + digits.substr(0, 3) + "/" + digits.substr(3, 3) + "/" + digits.substr(6) + "/Avatars/look";
}

const std::vector<SmallWorld::Look>& SmallWorld::looks() {
    static const std::vector<Look> all{{kUserId, kUserName, {"av-shirt-green", "av-trousers-moss"}},
                                       {1002, "Bobba", {"av-shirt-print", "av-trousers-plum"}},
                                       {kSecondUserId, kSecondUserName, {"av-shirt-orange", "av-trousers-berry"}}};
    return all;
}

namespace {

std::shared_ptr<BitmapData> savedThumbnail(int32_t userId) {
    // The leading slash has to go, because appending an absolute path would discard the folder in
    // front of it.
    const std::filesystem::path file = std::filesystem::path(SmallWorld::savedLooksFolder()) /
                                       SmallWorld::avatarPath(userId).substr(1) / "thumb" / "preview_300.png";
    // A missing file and one that yields no picture end in the same exception, so callers can use
    // the result without a null check.
    auto picture = std::filesystem::is_regular_file(file) ? PngCodec::readFile(file.string()) : nullptr;
    if (!picture) throw std::runtime_error("small world: no saved thumbnail " + file.string());
    return picture;
}

// The colours over at least a hundredth of the thumbnail's opaque pixels.
std::vector<uint32_t> mainColours(int32_t userId) {
    const auto picture = savedThumbnail(userId);
    std::map<uint32_t, int> counts;
    int opaque = 0;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            if (const uint32_t p = picture->getPixel32(x, y); p >> 24 == 0xFF) {
                // Only fully opaque pixels count, which keeps half-transparent edges out of both
                // the counts and the total.
                ++counts[p & 0xFFFFFF];
                ++opaque;
            }
    std::vector<uint32_t> out;
    // With 20000 opaque pixels a colour needs 200 of them to stay. The map is ordered, so the
    // colours come out ascending by RGB value, not by frequency. A thumbnail without opaque pixels
    // gives an empty list.
    for (const auto& [colour, count] : counts)
        if (count * 100 >= opaque) out.push_back(colour);
    return out;
}

}  // namespace

// Takes the user's main colours and drops those within 40 per channel of a main colour of another
// look. What is left identifies this user among looks(); it can be empty if the looks are too much
// alike.
std::vector<uint32_t> SmallWorld::lookColours(int32_t userId) {
    std::vector<uint32_t> others;
    for (const auto& look : looks())
        if (look.userId != userId)
            for (uint32_t c : mainColours(look.userId)) others.push_back(c);
    std::vector<uint32_t> own;
    for (uint32_t c : mainColours(userId))
        if (!nearColour(others, c, 40)) own.push_back(c);
    return own;
}

SmallWorld::LookParts SmallWorld::lookParts(int32_t userId) {
    const auto picture = savedThumbnail(userId);
    const auto main = mainColours(userId);
    // The runs of main colours from the top down, row by row (a row counts as its most frequent
    // main colour: seen from the front the legs stand apart), each run at least a twentieth of the
    // height.
    std::vector<uint32_t> runs;
    uint32_t current = 0;
    int length = 0;
    // Closes the current run. In a picture 300 high a run needs 15 rows to count. A colour equal
    // to the last one kept is not added again, so 40 red rows, 5 blue and 40 red give a single red
    // entry. Short pieces are not summed: 10 red, 5 blue and 10 red give none.
    auto endRun = [&] {
        if (length * 20 >= picture->height() && (runs.empty() || runs.back() != current)) runs.push_back(current);
        length = 0;
    };
    for (int y = 0; y < picture->height(); ++y) {
        std::map<uint32_t, int> inRow;
        for (int x = 0; x < picture->width(); ++x)
            if (const uint32_t p = picture->getPixel32(x, y);
                p >> 24 == 0xFF && std::find(main.begin(), main.end(), p & 0xFFFFFF) != main.end())
                ++inRow[p & 0xFFFFFF];
        // On a tie max_element keeps the first entry, which in this ordered map is the lower RGB
        // value. A row without main colours yields end().
        const auto most = std::max_element(inRow.begin(), inRow.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        const bool counted = most != inRow.end();
        // The run has to be closed before current changes, because endRun() stores current. A row
        // without main colours also breaks the run.
        if (!counted || most->first != current) endRun();
        if (counted) {
            current = most->first;
            ++length;
        }
    }
    // A run that reaches the bottom row has no following row to close it, so without this call the
    // lowest part would be lost.
    endRun();
    if (runs.size() != 3)
        throw std::runtime_error("small world: the saved look of user " + std::to_string(userId) + " shows " +
                                 std::to_string(runs.size()) + " parts down its middle, not head, shirt and trousers");
    return {runs[0], runs[1], runs[2]};
}

// Compares blue, green and red separately, and a single channel beyond the tolerance rules a
// colour out. 0x4477AA and 0x5077AA differ by 12 in red alone, so they are near at 40 but not at
// 10. An empty list gives false.
bool SmallWorld::nearColour(const std::vector<uint32_t>& colours, uint32_t rgb, int tolerance) {
    return std::any_of(colours.begin(), colours.end(), [&](uint32_t c) {
        for (int shift : {0, 8, 16})
            if (std::abs(int(rgb >> shift & 0xFF) - int(c >> shift & 0xFF)) > tolerance) return false;
        return true;
    });
}

// Works on the profile of the signed-in user in the client's current context, so sign-on has to
// come first. Entries are added without clearing the list beforehand. Cetta is the one friend
// shown offline.
void SmallWorld::putFriendList() {
    auto profile = Contexts::get(contexts::User)->as<IUserHost>().authUser()->profile();
    for (int32_t id : {kBobbaId, kAliceId, kCettaId}) {
        auto entry = std::make_shared<SocialNetworkFriendInfo>();
        entry->setProfileId(id);
        entry->setIsKalvoFriend(true);
        entry->setIsOnline(id != kCettaId);
        profile->socialNetworkFriendInfos()->addItem(Value(std::static_pointer_cast<Object>(entry)));
    }
}

void SmallWorld::plantSecondUser() {
    // Her client enters the start room: that is where the world says she is online.
    addUser(kSecondUserId, kSecondUserName, kStartRoom);
    // The profile can be read only after addUser() has stored it. This reply is the plain profile,
    // without the members signOnProfile() adds for the first user.
    signOn_->setReply(kSecondSignOnToken, WorldReply::ok(profiles_->ownProfile(kSecondUserId)));
}

// Without a looks folder the user is stored with no avatar directory. With one, a missing
// still.swf throws before setUser(), so no user with a broken look gets registered.
void SmallWorld::addUser(int32_t userId, const std::string& name, const std::string& room) {
    ProfileService::User user{.id = userId, .name = name, .room = room};
    if (!looksFolder_.empty()) {
        const std::string path = avatarPath(userId);
        const std::filesystem::path folder = std::filesystem::path(looksFolder_) / path.substr(1);
        if (!std::filesystem::is_regular_file(folder / "swf" / "still.swf"))
            throw std::runtime_error("small world: no saved look of user " + std::to_string(userId) + " in " +
                                     folder.string() + " (smallworld_avatars saves the looks)");
        avatars_->serveStored(path, folder);
        user.avatarDir = avatars_->directory(path);
    }
    profiles_->setUser(std::move(user));
}

// Adds what the first user's profile has beyond the stored one: her country and her role as leader
// of the group.
Value SmallWorld::ownProfile(const Value& profile) {
    return withMembers(profile, {{"currentCountry", Value(Text(kUserCountry))},
                                 {"groupMemberInfo", groupMembership(kGroupId, "LEADER")}});
}

Value SmallWorld::groupMembership(const std::string& groupId, const std::string& role) {
    return typedObject("com.kalvo.domain.MyGroupMemberInfo",
                       {{"groupId", Value(Text(groupId))},
                        {"groupRole", typedObject("com.kalvo.domain.GroupRole", {{"val", Value(Text(role))}})},
                        {"allowedToCreate", Value(true)}});
}

// Adds members step by step according to the flags. The result shows the state at the time of the
// call, helpInfo included, so code that sets a flag later has to set the sign-on reply again, as
// sellHelps() and sellDimes() do.
Value SmallWorld::signOnProfile(const Value& profile) const {
    Value own = ownProfile(profile);
    if (helpsSold_) own = withMembers(own, {{"helpInfo", shop_->functionalItems().helpInfo(kUserId)}});
    if (dimesSold_) own = withMembers(own, {{"dimes", Value(kUserDimes)}, {"buyDimesEnabled", Value(true)}});
    if (returningUser_) own = withMembers(own, {{"sessionCount", Value(3)}});
    return clientEdition_ ? withMembers(own, {{"affiliate", Value(Text(kClientEdition))}}) : own;
}

// Sets the flag first, because signOnProfile() adds the affiliate only when it is set. Helps or
// dimes already on sale stay in the new reply, since their flags are read again.
void SmallWorld::useClientEdition() {
    clientEdition_ = true;
    signOn_->setReply(kSignOnToken, WorldReply::ok(signOnProfile(profiles_->ownProfile(kUserId))));
}

}  // namespace kalvo::testing
