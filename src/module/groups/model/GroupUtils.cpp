/*
 * Converts group roles to ids and text keys, shrinks pictures to JPEG bytes, and shortens numbers
 * and durations for display. resizeAndCompress takes its size from fittedSize, and the format
 * without a separator looks one up and hands on to the other. openOtherGroupById does its work in
 * a callback, once the groups controller has been resolved.
 */
#include "module/groups/model/GroupUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "domain/Groups.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/GroupRoles.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Matrix.h"
#include "platform/render/JpegCodec.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "texts/Shared.texts.h"

namespace kalvo::groups {

namespace {

struct RoleText {
    std::string_view role;
    const char* key;
};
// In id order.
constexpr RoleText kRoles[] = {
    {GroupRole::NONE_VALUE, "GroupInfo_Right_Table_Role_None"},
    {GroupRole::MEMBER_VALUE, "GroupInfo_Right_Table_Role_Member"},
    {GroupRole::OFFICER_VALUE, "GroupInfo_Right_Table_Role_Officer"},
    {GroupRole::COLEADER_VALUE, "GroupInfo_Right_Table_Role_CoLeader"},
    {GroupRole::LEADER_VALUE, "GroupInfo_Right_Table_Role_Leader"},
};

std::string trimmed(std::string text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

// The short form of v over divisor: the whole part of the quotient, and its first decimal when
// that part is a single digit and the decimal is not 0.
std::string shortForm(double v, double divisor, std::string_view separator) {
    // With divisor 1000, 1,500 has whole "1500" and head "1", leaving tail "500", so the result is
    // "1.5". 12,345 gives "12", and 1,049 gives "1" because its first decimal is 0. Decimals are
    // cut, not rounded: 1,990 gives "1.9".
    const std::string whole = platform::numberToString(std::floor(v));
    const std::string head = platform::numberToString(std::floor(std::floor(v) / divisor));
    // Below the divisor the quotient is 0 but still takes one digit, so 999 splits into "0" and
    // "99" and gives "0.9".
    const std::string tail = whole.size() > head.size() ? whole.substr(head.size()) : std::string();
    if (head.size() == 1 && !tail.empty() && tail[0] != '0') return head + std::string(separator) + tail[0];
    return head;
}

}  // namespace

Text GroupUtils::roleToLocalizationId(const std::shared_ptr<GroupRole>& role) {
    // A null role takes the first row, so NONE must stay at index 0.
    if (!role) return Text(kRoles[0].key);
    // Roles are matched by their text value, so another GroupRole object with the same value is
    // found too.
    for (const auto& r : kRoles)
        if (role->val().view() == r.role) return Text(r.key);
    return Text("");
}

uint32_t GroupUtils::roleToId(const std::shared_ptr<GroupRole>& role) {
    return static_cast<uint32_t>(GroupRoles::rank(role));
}

std::shared_ptr<GroupRole> GroupUtils::idToRole(uint32_t id) {
    // Holds the addresses of the role constants, which are therefore read at the time of the call.
    // The id is the index, so the order must match the ids 0 to 4.
    static const std::shared_ptr<GroupRole>* const roles[] = {&GroupRole::NONE, &GroupRole::MEMBER, &GroupRole::OFFICER,
                                                              &GroupRole::COLEADER, &GroupRole::LEADER};
    return id <= GROUP_MEMBER_ROLE_ID_LEADER ? *roles[id] : GroupRole::NONE;
}

std::pair<int, int> GroupUtils::fittedSize(int width, int height, uint32_t maxWidth, uint32_t maxHeight) {
    if (width <= 0 || height <= 0) return {1, 1};
    // The 1.0 prevents enlarging. 300 x 200 into 150 x 150 gives min(1, 0.5, 0.75) = 0.5, so 150 x
    // 100. 320 x 4 into 40 x 40 gives 0.125, and the height of 0.5 is raised to 1.
    const double scale = std::min({1.0, double(maxWidth) / width, double(maxHeight) / height});
    // A very long picture must still give a picture: a side below one pixel is one pixel.
    return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
}

std::vector<uint8_t> GroupUtils::resizeAndCompress(const std::shared_ptr<platform::BitmapData>& picture,
                                                   uint32_t maxWidth, uint32_t maxHeight) {
    if (!picture) return {};
    const auto [w, h] = fittedSize(picture->width(), picture->height(), maxWidth, maxHeight);
    // JPEG has no transparency, so see-through parts of the picture show this white.
    platform::BitmapData canvas(w, h, false, 0xFFFFFFFF);
    platform::Bitmap source(picture, true);
    platform::Matrix matrix;
    // Each axis is scaled to its whole-pixel size, so the drawing fills the canvas even where
    // cutting to whole pixels shifts the proportions slightly.
    matrix.scale(double(w) / picture->width(), double(h) / picture->height());
    canvas.draw(source, matrix, nullptr, platform::BlendMode::Normal, nullptr, true);
    return platform::JpegCodec::encode(canvas, JPEG_QUALITY);
}

Text GroupUtils::format(const Value& value) {
    const Text separator = texts::toolbar::currencySeperator();
    return format(value, separator.isNull() ? std::string(".") : trimmed(separator.str()));
}

Text GroupUtils::format(const Value& value, std::string_view separator) {
    if (!value.isNumber()) return Text("0");
    const double v = platform::toNumber(value);
    if (v < 1) return Text("0");
    // The limits sit just below the round numbers: 998 stays as it is, 999 becomes "0.9K" and
    // 999,999 becomes "0.9M". NaN fails each of these comparisons and so ends at "---".
    if (v < 999) return Text(platform::numberToString(v));
    if (v < 999'999) return Text(shortForm(v, 1e3, separator) + "K");
    if (v < 999'999'999) return Text(shortForm(v, 1e6, separator) + "M");
    if (v < 999'999'999'999) return Text(shortForm(v, 1e9, separator) + "B");
    return Text("---");
}

Text GroupUtils::formatTime(uint32_t seconds) {
    // 90,061 seconds give one day, hour, minute and second, so "01:01:01:01"; 777,600 seconds,
    // nine full days, give "00:00:00:00".
    uint32_t rest = seconds;
    const uint32_t s = rest % 60;
    rest /= 60;
    const uint32_t m = rest % 60;
    rest /= 60;
    const uint32_t h = rest % 24;
    rest /= 24;
    const uint32_t d = rest % 9;
    char out[16];
    std::snprintf(out, sizeof out, "%02u:%02u:%02u:%02u", d, h, m, s);
    return Text(out);
}

std::shared_ptr<ProfileSearchRequest> GroupUtils::memberSearchRequest(const Text& nickname) {
    auto request = std::make_shared<ProfileSearchRequest>();
    request->setNickname(nickname);
    request->setMinAge(0);
    request->setMaxAge(120);
    request->setWithPicOnly(false);
    request->setSex(Sex::UNKNOWN);
    return request;
}

void GroupUtils::openOtherGroupById(const Text& groupId) {
    // groupId is captured by value because the callback may run after this function has returned.
    // An empty answer, or one without a CallProxy, opens nothing.
    Contexts::resolve({Text(contexts::GroupsController)}, [groupId](const std::vector<Value>& proxies) {
        if (auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
            proxy->as<IGroupsController>().openOtherGroupById(groupId);
    });
}

}  // namespace kalvo::groups
