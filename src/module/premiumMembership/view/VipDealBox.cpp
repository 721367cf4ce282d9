/*
 * Builds one deal box from a Look and repaints it as the pointer enters and leaves. The
 * constructor sets size and pointer behaviour, createChildren() adds the parts and the roll
 * listeners, and hover() switches the state that updateDisplayList() paints. A price may come
 * before or after the children, because setPrice() stores it as well as passing it on.
 */
#include "module/premiumMembership/view/VipDealBox.h"

#include <string>

#include "module/premiumMembership/Billing.texts.h"
#include "module/premiumMembership/view/VipPageCanvas.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::premiumMembership {

namespace {
constexpr double BOX_HEIGHT = 150;
}  // namespace

// Copying the Look copies its char pointers, not the characters. The label name and both skins are
// read again later, so those strings must outlive the box; literals do.
VipDealBox::VipDealBox(const Look& look) : look_(look) {
    setName(Text(look.name));
    setWidth(look.width);
    setHeight(BOX_HEIGHT);
    setButtonMode(true);
    setUseHandCursor(true);
    setMouseChildren(false);
    setStyle(Text("borderSkin"), Value(Text(look.skin)));
}

VipDealBox::~VipDealBox() = default;

void VipDealBox::createChildren() {
    platform::Canvas::createChildren();
    // The sticker doubles as the mark that the parts are built; a second run would add every part
    // and listener twice.
    if (sticker_) return;
    if (look_.gold)
        sign_ = std::make_shared<GoldVIPIcon>();
    else
        sign_ = std::make_shared<StandardVIPIcon>();
    sign_->setX(12);
    sign_->setY(12);
    addChild(sign_);

    sticker_ = std::make_shared<BillingPriceSticker>();
    sticker_->setName(Text("priceSticker"));
    sticker_->setHasCoinsInfo(true);
    // Picks up a price that was set before the sticker existed.
    sticker_->setPrice(price_);
    // Right-aligned, leaving 8 pixels between the sticker and the box's edge.
    sticker_->move(look_.width - BillingPriceSticker::WIDTH - 8, 16);
    addChild(sticker_);

    monthLabel_ = std::make_shared<platform::Label>();
    monthLabel_->setName(Text(look_.monthLabelName));
    monthLabel_->setHtmlText(Text("<b>" + std::to_string(look_.months) + "</b> " + look_.monthsText().str()));
    monthLabel_->move(12, BOX_HEIGHT - 34);
    addChild(monthLabel_);

    if (look_.gold) {
        goldText_ = std::make_shared<PatchedText>();
        goldText_->setName(Text("vipBundle4"));
        goldText_->setSelectable(false);
        goldText_->setWidth(look_.width / 2 - 12);
        goldText_->setHtmlText(texts::billing::vipBundle4());
        goldText_->move(look_.width / 2, 70);
        addChild(goldText_);
    }
    // The listeners reach the box through a weak reference, so they do not keep it alive.
    listeners_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                         platform::weakly(platform::weakOf(this), [](VipDealBox* box, Event&) { box->hover(true); })));
    listeners_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                         platform::weakly(platform::weakOf(this), [](VipDealBox* box, Event&) { box->hover(false); })));
}

void VipDealBox::setPrice(const Text& price) {
    price_ = price;
    if (sticker_) sticker_->setPrice(price);
}

void VipDealBox::hover(bool over) {
    if (over == hovered_) return;
    hovered_ = over;
    // The skin changes through the style, but the fill is chosen in updateDisplayList(), so the
    // redraw has to be requested too.
    setStyle(Text("borderSkin"), Value(Text(over ? look_.hoverSkin : look_.skin)));
    invalidateDisplayList();
}

void VipDealBox::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    const VipDealColors& colors = look_.gold ? GOLD_DEAL_COLORS : VIP_DEAL_COLORS;
    auto& g = graphics();
    g.clear();
    g.lineStyle(2, colors.frame);
    g.beginFill(hovered_ ? colors.hover : colors.fill);
    // A line of width 2 is centred on its path, so the path is inset by 1: the left stroke covers
    // 0 to 2 and the right one w - 2 to w, all inside the box.
    g.drawRect(1, 1, w - 2, h - 2);
    g.endFill();
}

}  // namespace kalvo::premiumMembership
