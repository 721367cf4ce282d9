/*
 * Draws one row of the tab list by swapping a background object behind an icon. setData takes the
 * row's item and builds its icon and tooltip; the mouse listeners and updateDisplayList pick the
 * background, with selection going before hover. The selection is not stored here but asked from
 * the owning list, so the row has to be invalidated when the list's selection changes.
 */
#include "module/billingV2/view/BillingTeaserListItemRenderer.h"

#include <string>

#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/model/PaymentTabData.h"
#include "module/billingV2/view/BillingArt.h"
#include "module/billingV2/view/BillingTexts.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo::billing {

namespace {

DisplayObjectPtr instanceOf(const ClassInfo& picture) {
    if (!picture.factory()) return nullptr;
    return std::dynamic_pointer_cast<platform::DisplayObject>(picture.factory()());
}

}  // namespace

BillingTeaserListItemRenderer::BillingTeaserListItemRenderer() : backgroundClass_(&SideTabInactive::classInfoStatic()) {
    setButtonMode(true);
    setUseHandCursor(true);
    setMouseChildren(false);
}

BillingTeaserListItemRenderer::~BillingTeaserListItemRenderer() = default;

void BillingTeaserListItemRenderer::createChildren() {
    if (background_) return;
    background_ = instanceOf(*backgroundClass_);
    // Index 0 keeps the background under the icon, even if setData added the icon first.
    addChildAt(background_, 0);
    listeners_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                         platform::weakly(platform::weakOf(this), [](BillingTeaserListItemRenderer* row, Event&) {
                             // A selected row keeps its selected background under the mouse, and a
                             // row without data shows no hover.
                             if (row->selected() || row->data_.isUndefined() || row->data_.isNull()) return;
                             row->hovered_ = true;
                             row->showBackground(SideTabHover::classInfoStatic());
                         })));
    listeners_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                         platform::weakly(platform::weakOf(this), [](BillingTeaserListItemRenderer* row, Event&) {
                             if (!row->hovered_) return;
                             row->hovered_ = false;
                             if (!row->selected()) row->showBackground(SideTabInactive::classInfoStatic());
                         })));
}

void BillingTeaserListItemRenderer::setData(const Value& item) {
    data_ = item;
    // A row can be given another item while the mouse is over it; the old hover must not carry
    // over. The invalidated display list then picks the background again.
    hovered_ = false;
    invalidateDisplayList();
    if (icon_) removeChild(icon_);
    icon_.reset();
    auto* tab = data_.asPtr<PaymentTabData>();
    if (!tab) {
        setToolTip(Text());
        // The old icon is already gone here, so an empty row shows its background alone.
        return;
    }
    // A key that the bundle lacks leaves the tab with its background alone.
    const Value& picture = tab->teaserIcon();
    if (!picture.isUndefined() && !picture.isNull()) {
        icon_ = std::make_shared<LazyImage>();
        icon_->setName(Text("teaserIcon"));
        icon_->setSource(picture);
        icon_->move(0, 2);
        addChild(icon_);
    }
    const auto& provider = tab->teaserProvider();
    setToolTip(provider
                   ? findText(texts::toolbar::BUNDLE, "billingTitle_" + std::string(provider->paymentMethod().view()))
                   : Text());
}

// An undefined item is not selected, whatever the list reports. The list is held weakly, and once
// it is gone the row counts as unselected.
bool BillingTeaserListItemRenderer::selected() const {
    auto list = owner_.lock();
    return list && !data_.isUndefined() && strictEquals(list->selectedItem(), data_);
}

void BillingTeaserListItemRenderer::showBackground(const ClassInfo& picture) {
    // Repeated redraws with an unchanged state stop here and do not rebuild the picture.
    if (&picture == backgroundClass_) return;
    backgroundClass_ = &picture;
    // Before createChildren the class is just remembered; createChildren then makes its instance.
    if (!background_) return;
    removeChild(background_);
    background_ = instanceOf(picture);
    addChildAt(background_, 0);
}

void BillingTeaserListItemRenderer::measure() {
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
}

void BillingTeaserListItemRenderer::updateDisplayList(double, double) {
    if (selected())
        showBackground(SideTabSelected::classInfoStatic());
    else if (!hovered_)
        showBackground(SideTabInactive::classInfoStatic());
}

}  // namespace kalvo::billing
