/*
 * Draws one friend as a row and keeps it in step with its entry and the list's selection.
 * setData() stores the entry and calls commit(), which fills the texts and picture, or returns and
 * runs again once a profile still on its way arrives. commit() then asks for a new layout, since
 * the place of the second line depends on the first. The tick is not stored: updateDisplayList()
 * works it out at each drawing.
 */
#include "module/share/FriendSyncProfileRenderer.h"

#include <string>

#include "core/profile/ProfileHost.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/CheckBox.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo {

namespace {

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // A string of blanks only must leave here, since substr() throws for a start of npos. For "
    // Ann " the first hit is 2 and the last is 4, which gives 4 - 2 + 1 = 3 characters.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

constexpr double PICTURE = 50;
constexpr double LINE_HEIGHT = 15;

}  // namespace

FriendSyncProfileRenderer::FriendSyncProfileRenderer() {
    setUseHandCursor(true);
    setButtonMode(true);
    // The mouse meets the row as a whole, so a click on the check box counts as a click on the row
    // and the list alone decides about the selection.
    setMouseChildren(false);
    checkBox_ = std::make_shared<CheckBox>();
    checkBox_->setName(Text("checkBox"));
    image_ = std::make_shared<ProfileImage>();
    line1_ = std::make_shared<platform::Label>();
    line1_->setSelectable(false);
    line2_ = std::make_shared<platform::Label>();
    line2_->setSelectable(false);
}

FriendSyncProfileRenderer::~FriendSyncProfileRenderer() = default;

void FriendSyncProfileRenderer::createChildren() {
    platform::Canvas::createChildren();
    if (checkBox_->parent()) return;
    for (const auto& child : std::initializer_list<platform::DisplayObjectPtr>{checkBox_, image_, line1_, line2_})
        addChild(child);
}

void FriendSyncProfileRenderer::setData(const Value& item) {
    data_ = item;
    // Empty when the item is of another type; commit() then blanks both lines.
    entry_ = item.as<SocialNetworkFriendInfo>();
    commit();
}

bool FriendSyncProfileRenderer::isSelected() const {
    if (entry_ && entry_->isKalvoFriend()) return true;
    auto owner = std::dynamic_pointer_cast<platform::ListBase>(parent());
    // The list need not be the direct parent, so the search climbs until it meets one or runs out
    // of parents. A row outside any list counts as not selected.
    for (auto p = parent(); p && !owner; p = p->parent()) owner = std::dynamic_pointer_cast<platform::ListBase>(p);
    if (!owner) return false;
    for (const Value& selected : owner->selectedItems())
        if (platform::strictEquals(selected, data_)) return true;
    return false;
}

void FriendSyncProfileRenderer::commit() {
    if (!entry_) {
        line1_->setText(Text(""));
        line2_->setText(Text(""));
        return;
    }
    std::shared_ptr<IBaseProfileInfo> profile;
    try {
        profile = ProfileHost::getInstance()->getBaseProfileInfo(static_cast<int32_t>(entry_->profileId()));
    } catch (const ItemPendingError& pending) {
        // Drawn again when it arrives, while the row still shows the same entry.
        ItemPendingError(pending).addResponder(makeResponder(platform::weaklyGuarded(
            platform::weakOf(this),
            [shown = std::weak_ptr<SocialNetworkFriendInfo>(entry_)](const FriendSyncProfileRenderer& row) {
                // The row may have been given another entry by then, and that one has its own
                // commit(). The entry is held weakly, so waiting doesn't keep it alive; the first
                // test keeps an empty row from matching an expired entry, as both would be null.
                return row.entry_ && row.entry_ == shown.lock();
            },
            &FriendSyncProfileRenderer::commit)));
        return;
    }
    if (!profile) return;
    std::string tip;
    if (!profile->city().isNull() && !profile->city().view().empty()) tip += profile->city().str() + ", ";
    const Text sex = profile->sex() ? profile->sex()->val() : Text();
    const Text sexName = sex == "MALE"      ? texts::toolbar::male()
                         : sex == "FEMALE"  ? texts::toolbar::female()
                         : sex == "UNKNOWN" ? texts::toolbar::unknown()
                                            : Text();
    // City, age and sex in that order, such as "Rome, 30 years, male" with English texts; a
    // missing city leaves "30 years, male".
    tip += std::to_string(profile->age()) + " " + texts::toolbar::years().str() + ", " +
           (sexName.isNull() ? std::string() : sexName.str());
    setToolTip(Text(tip));
    image_->setProfileInfo(profile);
    const auto& network = entry_->socialNetworkInfo();
    std::string networkName;
    if (network) {
        const Text& first = network->socialNetworkFirstname();
        const Text& last = network->socialNetworkLastname();
        // With both names missing this is a single space, which updateDisplayList() trims before
        // deciding whether the line shows.
        networkName =
            (first.isNull() ? std::string() : first.str()) + " " + (last.isNull() ? std::string() : last.str());
    }
    line1_->setText(Text(networkName));
    line2_->setText(profile->name());
    invalidateDisplayList();
}

void FriendSyncProfileRenderer::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    checkBox_->setSelected(isSelected());
    checkBox_->setActualSize(CheckBox::BOX_SIZE, CheckBox::BOX_SIZE);
    checkBox_->move(10, (h - CheckBox::BOX_SIZE) / 2);
    image_->setActualSize(PICTURE, PICTURE);
    image_->move(31, (h - PICTURE) / 2);
    // In a row 66 high, top is 25.5: two lines sit at 17.5 and 33.5. Without a network name the
    // second line moves up to 17.5, into the place of the hidden one.
    const bool firstShown = !trimmed(line1_->text().isNull() ? std::string() : line1_->text().str()).empty();
    line1_->setVisible(firstShown);
    const double top = (h - LINE_HEIGHT) / 2;
    // The text starts 10 to the right of the picture, 31 + 50 + 10 = 91, and takes the remaining
    // width; the lower bound keeps a row narrower than 91 from getting a negative size.
    line1_->setActualSize(std::max(0.0, w - 91), LINE_HEIGHT);
    line1_->move(91, top - 8);
    line2_->setActualSize(std::max(0.0, w - 91), LINE_HEIGHT);
    line2_->move(91, firstShown ? top + 8 : top - 8);
}

}  // namespace kalvo
