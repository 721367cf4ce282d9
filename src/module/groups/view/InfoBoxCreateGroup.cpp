/*
 * Builds the box for founding a group and keeps creation locked until the shop has answered with
 * the product. createChildren wires the listeners, places the parts and sends the request;
 * productsArrived then works out the price and unlocks editing, while a fault, a missing product
 * or a missing permission ends in enterComingSoon. Typing drives nameChanged, and pressing create
 * locks the controls and sends one bubbling event, after which resetButtonStates opens editing
 * again. The host has to be set before the product answer arrives, because the VIP price is worked
 * out only then.
 */
#include "module/groups/view/InfoBoxCreateGroup.h"

#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/Groups.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/IProduct.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/VipMembership.h"
#include "module/groups/Groups.texts.h"
#include "module/groups/events/GroupRequestEvents.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/GroupImageView.h"
#include "module/groups/view/IGroupsViewHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/WeakResponder.h"
#include "uikit/model/PriceUtils.h"
#include "uikit/model/SoftKeyboardUtil.h"
#include "uikit/view/controls/AmountText.h"
#include "uikit/view/controls/KalvoTextInputMX.h"

namespace kalvo::groups {

namespace {

// Strips blanks, tabs and line breaks at both ends and keeps those inside. Null and blank-only
// text both give an empty, non-null result. For two spaces, "My Club" and one more space, first is
// 2 and last is 8, so the 7 characters from index 2 remain.
Text trimmed(const Text& text) {
    const std::string_view v = text.isNull() ? std::string_view() : text.view();
    const auto first = v.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return Text("");
    const auto last = v.find_last_not_of(" \t\r\n");
    return Text(std::string(v.substr(first, last - first + 1)));
}

}  // namespace

InfoBoxCreateGroup::InfoBoxCreateGroup()
    : headlineText_(std::make_shared<platform::Label>()),
      // The explanation is a sentence: it wraps in the frame instead of being cut off.
      descriptionText_(std::make_shared<platform::TextControl>()),
      groupNameInput_(std::make_shared<KalvoTextInputMX>()),
      editButton_(std::make_shared<platform::Button>()),
      createButton_(std::make_shared<platform::Button>()),
      groupImageView_(std::make_shared<GroupImageView>()) {
    setPercentWidth(100);
    setPercentHeight(100);
    headlineText_->setText(texts::groups::GroupCreation_Headline);
    headlineText_->setStyleName(Text("whiteFontBold20"));
    descriptionText_->setText(texts::groups::GroupCreation_Description);
    descriptionText_->setStyleName(Text("whiteFont14"));
    groupNameInput_->setText(texts::groups::GroupCreation_NameUndefined);
    // The name, edit, picture and create controls start disabled, since there is no product to pay
    // for yet. The create button is unlocked separately from the others, because it also needs a
    // name of allowed length.
    groupNameInput_->setEnabled(false);
    editButton_->setStyleName(Text("standardEditButton"));
    editButton_->setEnabled(false);
    createButton_->setEnabled(false);
    groupImageView_->setActualWidth(PICTURE_SIZE);
    groupImageView_->setActualHeight(PICTURE_SIZE);
    groupImageView_->setImageButtonsEnabled(false);
    // The group does not exist yet: the chosen picture travels with the creation request, and
    // nothing here may touch the picture of a group the server may still hold for the user.
    groupImageView_->setIsPreSettingPictureBeforeCreateGroup(true);
    groupImageView_->setDeleteOnlyRemoves(true);
    SoftKeyboardUtil::watch(*groupNameInput_);
}

InfoBoxCreateGroup::~InfoBoxCreateGroup() = default;

void InfoBoxCreateGroup::listenToParts() {
    // Bound weakly to the component, which exists as a shared object only once made.
    const auto weak = platform::weakOf(this);
    listening_.push_back(groupNameInput_->addEventListener(Text(platform::Event::CHANGE),
                                                           weakly(weak, &InfoBoxCreateGroup::nameChanged)));
    listening_.push_back(groupNameInput_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                           weakly(weak, &InfoBoxCreateGroup::clearPlaceholder)));
    listening_.push_back(editButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                       weakly(weak, &InfoBoxCreateGroup::editClicked)));
    listening_.push_back(createButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                         weakly(weak, &InfoBoxCreateGroup::createClicked)));
}

void InfoBoxCreateGroup::createChildren() {
    Canvas::createChildren();
    // listening_ doubles as the mark that the listeners exist, and the headline's parent as the
    // mark that the parts are placed, so a repeated call adds neither a second time.
    if (listening_.empty()) listenToParts();
    if (headlineText_->parent()) return;
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::UIComponent>>{
             headlineText_, descriptionText_, groupNameInput_, editButton_, groupImageView_, createButton_})
        addChild(part);
    requestProduct();
}

void InfoBoxCreateGroup::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    g.beginFill(0x000000, 0.5);
    g.drawRect(0, 0, w, h);
    g.endFill();
    // The parts form a block 360 wide and 330 high, centred in the box: at 790 by 540 it starts at
    // x = 215, y = 105. The picture, 139 high, runs from y + 110 to y + 249 and so ends above the
    // button at y + 260.
    const double x = (w - 360) / 2, y = (h - 330) / 2;
    headlineText_->setActualSize(360, 26);
    headlineText_->move(x, y);
    descriptionText_->setActualSize(360, 40);
    descriptionText_->move(x, y + 30);
    groupNameInput_->setActualSize(220, 24);
    groupNameInput_->move(x, y + 76);
    editButton_->setActualSize(24, 24);
    editButton_->move(x + 226, y + 76);
    groupImageView_->move(x + 110, y + 110);
    createButton_->setActualSize(200, 30);
    createButton_->move(x + 80, y + 260);
}

void InfoBoxCreateGroup::requestProduct() {
    // The flag is set before the request goes out and is not cleared afterwards. Both
    // createChildren and the owner may therefore call this, and the shop is asked once per box,
    // even when the answer is a fault.
    if (requested_) return;
    requested_ = true;
    auto skus = std::make_shared<Array>();
    skus->push(Value(Text(SKU)));
    // Without the product there is nothing to buy.
    raiseRequest(*this, ProductsBySku{std::move(skus)},
                 responder(this, &InfoBoxCreateGroup::productsAnswered, &InfoBoxCreateGroup::enterComingSoon));
}

void InfoBoxCreateGroup::productsAnswered(const Value& answer) {
    productsArrived(platform::resultOf(answer));
}

// Takes a plain array or a collection and uses only the first item. An empty answer, or a first
// item that is not a product, leads to the coming-soon state.
void InfoBoxCreateGroup::productsArrived(const Value& result) {
    ValueList items;
    if (auto a = result.as<Array>()) items = a->items();
    if (auto c = result.as<platform::ArrayCollection>()) items = ValueList(c->items());
    auto product = items.empty() || !items.front().isObject()
                       ? nullptr
                       : std::dynamic_pointer_cast<IProduct>(items.front().asObject());
    if (!product) {
        enterComingSoon();
        return;
    }
    product_ = product;
    auto price = product->getProductprice();
    int32_t amount = price ? price->price() : 0;
    // The signed-on user's own profile and compact profile (null while it is not cached).
    auto user = host_ ? host_->ownUser() : nullptr;
    auto own = user ? user->profile() : nullptr;
    bool vip = false;
    // The VIP status comes from the profile cache, while the discount comes from the user's own
    // profile. If the host, the user or either profile is absent, the list price stands.
    if (auto host = host_ ? host_->profiles() : std::nullopt; host && user) {
        try {
            auto base = host->getBaseProfileInfo(user->profileId());
            vip = base && VipMembership::isVip(base->vipStatus());
        } catch (const ItemPendingError&) {
            // Not cached yet: the list price is shown, as for everyone.
            vip = false;
        }
    }
    if (vip && own) amount = PriceUtils::getVipPrice(amount, own->vipDiscount());
    const bool dimes = price && price->currency() && price->currency()->val().view() == ProductCurrency::DIMES_VALUE;
    priceText_ = dimes ? AmountText::dimes(amount) : AmountText::coins(amount);
    // Permission is tested only after product_ and priceText_ are filled, so both can be read even
    // while the box stays closed.
    if (!allowed_) {
        enterComingSoon();
        return;
    }
    // This is the one place that clears comingSoon_, so that state ends only when the product
    // arrives while creating is allowed. The create button gets its price label here but is not
    // enabled; that waits for a name.
    comingSoon_ = false;
    enableEditing(true);
    createButton_->setIcon(Value(Text("com.kalvo.uikit.assets::CoinIcon18x18")));
    createButton_->setLabel(Text(texts::groups::GroupCreation_CreateButton().str() + " (" + priceText_.str() + ")"));
}

void InfoBoxCreateGroup::enterComingSoon() {
    // The flag outlasts the call: while it is set, nameChanged does not enable the create button
    // and setIsAllowedToCreate(true) does not open editing.
    comingSoon_ = true;
    enableEditing(false);
    createButton_->setIcon(Value::null());
    createButton_->setLabel(texts::groups::GroupCreation_ComingSoon);
    createButton_->setEnabled(false);
}

// The create button is left out on purpose of this switch, as it depends on the name's length as
// well.
void InfoBoxCreateGroup::enableEditing(bool on) {
    editButton_->setEnabled(on);
    groupNameInput_->setEnabled(on);
    groupImageView_->setImageButtonsEnabled(on);
}

void InfoBoxCreateGroup::setIsAllowedToCreate(bool v) {
    allowed_ = v;
    if (!v) {
        enterComingSoon();
        return;
    }
    if (!comingSoon_) enableEditing(true);
}

// Both limits are inclusive, and null counts as length 0. The length is in UTF-16 units, so a
// character outside the basic plane, such as most emoji, counts as two.
bool InfoBoxCreateGroup::lengthAllowed(const Text& name) {
    const auto n = name.isNull() ? 0 : static_cast<int32_t>(name.utf16Length());
    return n >= GroupConfig::GROUP_NAME_CHARS_MIN && n <= GroupConfig::GROUP_NAME_CHARS_MAX;
}

void InfoBoxCreateGroup::resetButtonStates() {
    createButton_->setEnabled(false);
    enableEditing(true);
}

// Only the name's length is tested here. Unlike nameChanged, this does not look at the permission
// or the product, so the caller must know that both are there.
void InfoBoxCreateGroup::enableCreateButton() {
    createButton_->setEnabled(lengthAllowed(groupNameInput_->text()));
}

void InfoBoxCreateGroup::nameChanged() {
    if (!allowed_ || !product_ || comingSoon_) return;
    // The raw text is measured, including blanks at its ends. A padded name can therefore enable
    // the button and still be refused in createClicked, which measures the trimmed name.
    createButton_->setEnabled(lengthAllowed(groupNameInput_->text()));
}

void InfoBoxCreateGroup::clearPlaceholder() {
    if (placeholderCleared_ || !groupNameInput_->enabled()) return;
    // Only the untouched placeholder is removed. A name the user has typed stays, and the flag is
    // set only once the placeholder has really been cleared.
    if (groupNameInput_->text() != texts::groups::GroupCreation_NameUndefined()) return;
    groupNameInput_->setText(Text(""));
    SoftKeyboardUtil::discardTextInputText();
    placeholderCleared_ = true;
}

void InfoBoxCreateGroup::editClicked() {
    clearPlaceholder();
    // The input takes the focus, which brings up the soft keyboard where there is one.
    groupNameInput_->setFocus();
}

void InfoBoxCreateGroup::createClicked() {
    // The controls are locked before any event goes out, so a second press cannot send a second
    // request. They stay locked on both paths below until resetButtonStates or another enabling
    // call opens them.
    createButton_->setEnabled(false);
    groupNameInput_->setEnabled(false);
    groupImageView_->setImageButtonsEnabled(false);
    const Text name = trimmed(groupNameInput_->text());
    groupNameInput_->setText(name);
    if (!lengthAllowed(name)) {
        dispatchEvent(
            std::make_shared<GroupsViewEvent>(Text(GroupsViewEvent::CREATE_GROUP_FAULT), Value::null(), true));
        return;
    }
    auto payload = makeObject();
    payload->set(Text("name"), Value(name));
    auto image = groupImageView_->imageSource();
    payload->set(Text("image"), image ? Value(std::static_pointer_cast<Object>(image)) : Value::null());
    // The costs are the formatted price text shown on the button, not a number to calculate with.
    // Image and product are null when there is none.
    payload->set(Text("costs"), Value(priceText_));
    payload->set(Text("product"), product_ ? Value(std::dynamic_pointer_cast<Object>(product_)) : Value::null());
    dispatchEvent(std::make_shared<GroupsViewEvent>(Text(GroupsViewEvent::CREATE_GROUP), Value(payload), true));
}

}  // namespace kalvo::groups
