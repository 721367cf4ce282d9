/*
 * Lists two kinds of products as buttons and lets the user choose at most one of each. New product
 * lists are stored and flagged by the setters, and rebuild then makes all rows anew and settles
 * which choice survives. The choice lives in bundle_ and extension_, where a null sku means none;
 * toggle changes them, and showSelection brings the buttons in line afterwards. buy reads the same
 * two fields and sends the skus out as a BuyEvent.
 */
#include "module/world2/hlo/view/HLOAquireHelpDialog.h"

#include <string>

#include "domain/catalogue/Catalogue.gen.h"
#include "module/world2/World2.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "uikit/model/ProductUtils.h"

namespace kalvo {

namespace {

// Falls back to an empty text for an attribute the product lacks, so the button's label can always
// be put together.
Text attribute(const IProduct& product, std::string_view name) {
    return platform::coerceText(ProductUtils::getAttributeValue(&product, name, Value(Text(""))));
}

}  // namespace

HLOAquireHelpDialog::HLOAquireHelpDialog(uint32_t value) : value_(value) {
    setAutomationName(Text(NAME));
    setShowMinimizeButton(false);
    setShowMaximizeButton(false);
}

HLOAquireHelpDialog::~HLOAquireHelpDialog() = default;

void HLOAquireHelpDialog::setHelpBundleProducts(std::shared_ptr<ArrayCollection> products) {
    helpBundleProducts_ = std::move(products);
    productsChanged_ = true;
    invalidateProperties();
}

void HLOAquireHelpDialog::setMaxhelpExtensionProducts(std::shared_ptr<ArrayCollection> products) {
    maxhelpExtensionProducts_ = std::move(products);
    productsChanged_ = true;
    invalidateProperties();
}

void HLOAquireHelpDialog::createChildren() {
    KalvoWindow::createChildren();
    if (box_) return;
    box_ = std::make_shared<platform::VBox>();
    addChild(box_);
    // Made once and kept in a member, because rebuild empties the box and puts this same button
    // back each time.
    buy_ = std::make_shared<platform::Button>();
    buy_->setName(Text(BUY));
    buy_->setLabel(texts::world::hloBuy());
    buyClick_ = buy_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, &HLOAquireHelpDialog::buy));
    rebuild();
}

void HLOAquireHelpDialog::commitProperties() {
    KalvoWindow::commitProperties();
    if (!productsChanged_) return;
    // The flag may be cleared even while box_ is still null and rebuild does nothing: the lists
    // stay stored, and createChildren calls rebuild itself.
    productsChanged_ = false;
    rebuild();
}

void HLOAquireHelpDialog::rebuild() {
    if (!box_) return;
    while (box_->numChildren() > 0) box_->removeChildAt(0);
    // The old rows go before the lists are filled, so listOf below finds just the products shown
    // now.
    bundles_.clear();
    extensions_.clear();
    fillList(helpBundleProducts_, bundles_, texts::world::hloAquireHelpBundles());
    fillList(maxhelpExtensionProducts_, extensions_, texts::world::hloAquireHelpExtensions());
    // The chosen bundle: the one the dialog was opened for, kept across a refill when still there.
    if (listOf(bundle_) != &bundles_) bundle_ = Text();
    // value_ is an index from 0, capped at the last row: with 3 bundles, 1 picks the second and 7
    // picks the third. As a null bundle_ also means "chosen off by the user", a refill selects
    // this default again in that case.
    if (bundle_.isNull() && !bundles_.empty())
        bundle_ = bundles_[value_ < bundles_.size() ? value_ : bundles_.size() - 1].sku;
    // An extension that is gone from the new list is dropped without a replacement.
    if (listOf(extension_) != &extensions_) extension_ = Text();
    // Added after both lists, which keeps the buy button at the bottom.
    box_->addChild(buy_);
    showSelection();
}

void HLOAquireHelpDialog::fillList(const std::shared_ptr<ArrayCollection>& products, std::vector<Row>& rows,
                                   const Text& heading) {
    // A missing or empty list gets no heading either.
    if (!products || products->length() == 0) return;
    auto title = std::make_shared<platform::Label>();
    title->setText(heading);
    box_->addChild(title);
    for (const Value& item : products->items()) {
        auto product = std::dynamic_pointer_cast<IProduct>(item.asObject());
        // Items that are no products, or have no sku, are skipped: the sku is the row's identity
        // for toggle, productButton and the button's name.
        if (!product || product->sku().isNull()) continue;
        Row row{product->sku(), std::make_shared<platform::Button>(), {}};
        row.button->setName(row.sku);
        row.button->setLabel(Text(attribute(*product, "title").str() + " " + attribute(*product, "price").str()));
        row.click = row.button->addEventListener(Text(platform::MouseEvent::CLICK),
                                                 weakly(this, &HLOAquireHelpDialog::toggle, row.sku));
        box_->addChild(row.button);
        rows.push_back(std::move(row));
    }
}

// Finds the list that shows a sku, or null for a null or unknown sku. The bundles are searched
// first, so a sku present in both lists counts as a bundle. The pointer is compared with the
// address of a member to tell the two kinds apart.
std::vector<HLOAquireHelpDialog::Row>* HLOAquireHelpDialog::listOf(const Text& sku) {
    if (sku.isNull()) return nullptr;
    for (auto* rows : {&bundles_, &extensions_})
        for (const auto& row : *rows)
            if (row.sku == sku) return rows;
    return nullptr;
}

bool HLOAquireHelpDialog::toggle(const Text& sku) {
    auto* rows = listOf(sku);
    if (!rows) return false;
    // A reference to the field of the sku's own list, so a choice in one list leaves the other
    // alone. With "a" chosen, toggling "b" of the same list gives "b", and toggling "b" again
    // gives none.
    Text& chosen = rows == &bundles_ ? bundle_ : extension_;
    chosen = chosen == sku ? Text() : sku;
    showSelection();
    return true;
}

void HLOAquireHelpDialog::showSelection() {
    for (auto& row : bundles_) row.button->setSelected(row.sku == bundle_);
    for (auto& row : extensions_) row.button->setSelected(row.sku == extension_);
    if (buy_) buy_->setEnabled(!selectedSkus().empty());
}

std::vector<Text> HLOAquireHelpDialog::selectedSkus() const {
    std::vector<Text> skus;
    if (!bundle_.isNull()) skus.push_back(bundle_);
    if (!extension_.isNull()) skus.push_back(extension_);
    return skus;
}

void HLOAquireHelpDialog::buy() {
    auto skus = selectedSkus();
    if (skus.empty()) return;
    dispatchEvent(std::make_shared<BuyEvent>(Text(BuyEvent::BUY_SKUS), std::move(skus)));
}

std::shared_ptr<platform::Button> HLOAquireHelpDialog::productButton(const Text& sku) const {
    for (const auto* rows : {&bundles_, &extensions_})
        for (const auto& row : *rows)
            if (row.sku == sku) return row.button;
    return nullptr;
}

}  // namespace kalvo
