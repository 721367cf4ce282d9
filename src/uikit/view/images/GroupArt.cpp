/*
 * Turns a table of names, sizes, colours and shapes into one drawable class per row. The row
 * number is the template argument of GroupPicture, which hands its row to the GroupArtPicture
 * constructor, where the drawing happens, and has a ClassInfo of its own under the qualified name.
 * groupPictures collects those infos once, in table order, for both lookup and registration. A new
 * row in the table is enough to add a picture.
 */
#include "uikit/view/images/GroupArt.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "platform/value/ClassInfo.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo {

namespace {

using Shape = GroupArtPicture::Shape;

struct GroupPictureSpec {
    const char* name;
    double width, height;
    uint32_t color;
    // Cast straight to GroupArtPicture::Shape, so these numbers must follow the order of its
    // enumerators.
    int shape;  // 0 fill, 1 stars, 2 disc
    int count;  // the stars drawn
};

// Star_1 is the top division's overlay (three stars), Star_3 the first one's (one star).
constexpr GroupPictureSpec kGroupPictures[] = {
    {"Mask", 100, 100, 0xFFFFFF, 0, 0},
    {"Star_1", 100, 100, 0xFFC72C, 1, 3},
    {"Star_2", 100, 100, 0xFFC72C, 1, 2},
    {"Star_3", 100, 100, 0xFFC72C, 1, 1},
    {"MASTER_highscore", 40, 40, 0x131313, 2, 0},
    {"DIAMOND_highscore", 40, 40, 0x826886, 2, 0},
    {"PLATINUM_highscore", 40, 40, 0xB0B5B9, 2, 0},
    {"GOLD_highscore", 40, 40, 0xD9BE7B, 2, 0},
    {"SILVER_highscore", 40, 40, 0xCCCCCC, 2, 0},
    {"BRONZE_highscore", 40, 40, 0xA2746F, 2, 0},
    {"WOOD_highscore", 40, 40, 0x552E19, 2, 0},
    {"MASTER_small", 24, 24, 0x131313, 2, 0},
    {"DIAMOND_small", 24, 24, 0x826886, 2, 0},
    {"PLATINUM_small", 24, 24, 0xB0B5B9, 2, 0},
    {"GOLD_small", 24, 24, 0xD9BE7B, 2, 0},
    {"SILVER_small", 24, 24, 0xCCCCCC, 2, 0},
    {"BRONZE_small", 24, 24, 0xA2746F, 2, 0},
    {"WOOD_small", 24, 24, 0x552E19, 2, 0},
    {"BadgeBgBronze", 60, 60, 0xC8793A, 2, 0},
    {"BadgesBgOneOff", 60, 60, 0x3F6FD8, 2, 0},
    {"BarBackgroundGreenGroup", 100, 21, 0x6BBF3A, 0, 0},
    {"BarBackgroundAmberGroup", 100, 21, 0xF0A830, 0, 0},
    {"BarBackgroundRedGroup", 100, 21, 0xD9403A, 0, 0},
    {"BarEmptyGroups", 100, 21, 0x3A3A3A, 0, 0},
    {"TasksFameIcon", 40, 40, 0xFFC72C, 1, 1},
    {"DimesGreyIcon40x34", 40, 34, 0x9AA3AB, 2, 0},
    {"EnergyIconStandard", 40, 40, 0xFFD200, 2, 0},
    {"HomeValueIcon", 40, 40, 0x3BAA5C, 2, 0},
    {"HelpBuoy", 40, 40, 0xE8453C, 2, 0},
    {"GroupCoins_24x24", 24, 24, 0xE8B730, 2, 0},
    {"GroupChallengeAutoWin", 106, 106, 0x6BBF3A, 1, 3},
    {"GroupRewardHeadWin", 80, 37, 0x6BBF3A, 0, 0},
    {"GroupRewardHeadDraw", 80, 37, 0xF0A830, 0, 0},
    {"GroupRewardHeadLoss", 80, 37, 0xD9403A, 0, 0},
    {"GroupHistoryEmpty", 120, 90, 0x6F4E37, 2, 0},
};
constexpr std::size_t kGroupPictureCount = std::size(kGroupPictures);

// A separate type for row N, so that the row gets its own static ClassInfo and can be created by
// name without arguments.
template <std::size_t N>
class GroupPicture final : public GroupArtPicture {
public:
    GroupPicture()
        : GroupArtPicture(kGroupPictures[N].width, kGroupPictures[N].height, kGroupPictures[N].color,
                          static_cast<Shape>(kGroupPictures[N].shape), kGroupPictures[N].count) {}
    static const ClassInfo& classInfoStatic() {
        // Static like the info built from it, so the text lives as long as the info does.
        static const std::string name = groupArtName(kGroupPictures[N].name);
        static const ClassInfo info({.qualifiedName = name, .base = &GroupArtPicture::classInfoStatic(), .factory = [] {
                                         return std::static_pointer_cast<Object>(std::make_shared<GroupPicture>());
                                     }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// Expands to one GroupPicture per index, so entry i of the result belongs to row i of the table.
template <std::size_t... N>
std::array<const ClassInfo*, kGroupPictureCount> groupPictureClasses(std::index_sequence<N...>) {
    return {&GroupPicture<N>::classInfoStatic()...};
}

// Built on the first call and kept; later calls return the same array.
const std::array<const ClassInfo*, kGroupPictureCount>& groupPictures() {
    static const auto all = groupPictureClasses(std::make_index_sequence<kGroupPictureCount>());
    return all;
}

}  // namespace

const ClassInfo& GroupArtPicture::classInfoStatic() {
    // Has no factory: the constructor is protected, and instances come from the GroupPicture
    // classes.
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.uikit.assets::GroupArtPicture", .base = &Sprite::classInfoStatic()});
    return info;
}

GroupArtPicture::GroupArtPicture(double w, double h, uint32_t color, Shape shape, int count) : color_(color) {
    Graphics& g = graphics();
    // Stars and discs can cover less than w x h, so the transparent box keeps the full size for
    // them too.
    drawArtFrameBox(g, w, h);
    switch (shape) {
        case Shape::Fill:
            g.beginFill(color);
            g.drawRect(0, 0, w, h);
            g.endFill();
            break;
        case Shape::Disc:
            g.beginFill(color);
            // The shorter side sets the radius: a 40 x 34 picture gets a circle of radius 17
            // around (20, 17).
            g.drawCircle(w / 2, h / 2, std::min(w, h) / 2);
            g.endFill();
            break;
        case Shape::Stars: {
            // A row of stars along the top edge, the rest left clear.
            const double size = std::min(h, w / 3);
            // Centres the row. At 100 x 100 a star is 33.3 wide, so three stars start at 0, two at
            // 16.7 and one at 33.3.
            const double left = (w - size * count) / 2;
            for (int i = 0; i < count; ++i) {
                const double c = size / 2, outer = size * 0.48, inner = size * 0.22;
                g.beginFill(color);
                // Ten corners in steps of 36 degrees, outer and inner in turn, starting straight
                // up because y grows downwards. The eleventh point, k = 10, falls on the first
                // again and closes the outline.
                for (int k = 0; k <= 10; ++k) {
                    const double r = k % 2 == 0 ? outer : inner;
                    const double a = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
                    const double x = left + i * size + c + r * std::cos(a), y = c + r * std::sin(a);
                    if (k == 0)
                        g.moveTo(x, y);
                    else
                        g.lineTo(x, y);
                }
                g.endFill();
            }
            break;
        }
    }
}

std::string groupArtName(std::string_view picture) {
    return "com.kalvo.uikit.assets::" + std::string(picture);
}

const ClassInfo* groupArtClass(std::string_view picture) {
    // The index found in the table is used in groupPictures, which has the same order: "Star_2" is
    // row 2 and gives entry 2. The name must match exactly and come without the package prefix.
    for (std::size_t i = 0; i < kGroupPictureCount; ++i)
        if (picture == kGroupPictures[i].name) return groupPictures()[i];
    return nullptr;
}

void registerGroupArt(platform::ClassRegistry& classes) {
    // A name the registry already knows keeps its class, so calling this again does no harm.
    for (const ClassInfo* info : groupPictures())
        if (!classes.findClass(info->qualifiedName())) classes.registerClass(*info);
}

}  // namespace kalvo
