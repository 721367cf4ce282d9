/*
 * Loads the pet food menu, shows the products of its first tag in pages and reports the chosen one
 * for feeding. Work begins once the shop is created and has a live host, in either order: start()
 * gets the shop factory, readConfiguration() the menu, and showProducts() builds the tiles. The
 * menu nodes are kept per runtime, so a later shop skips the load. Until the tiles stand, the
 * loading state hides the pager and disables the feed button. The feeding itself is left to
 * whoever listens for the event.
 */
#include "module/petProfile/PetFoodShopUI.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "framework/shop/controller/IShopConfigurationLoader.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/view/IShopProductsTile.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "module/petProfile/IPetCardHost.h"
#include "module/petProfile/PetProfile.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/ui/State.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "texts/Texts.gen.h"
#include "uikit/model/AbstractPageableData.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/Canvas.h"
#include "uikit/view/controls/PageableDataPager.h"

namespace kalvo {

namespace {

// Null nodes mean that no menu was read yet, an empty vector that one was read without any nodes.
// start() loads only in the first case.
struct FoodMenu {
    std::shared_ptr<std::vector<std::shared_ptr<Object>>> nodes;
};

// Takes either list form; any other value, null included, gives an empty list, so callers need no
// check of their own.
ValueList itemsOfList(const Value& list) {
    if (auto collection = list.as<ArrayCollection>()) return collection->items();
    if (auto array = list.as<Array>()) return array->items();
    return {};
}

}  // namespace

std::shared_ptr<std::vector<std::shared_ptr<Object>>>& PetFoodShopUI::productTagNodes() {
    return platform::perRuntime<FoodMenu>().nodes;
}

PetFoodShopUI::PetFoodShopUI()
    : title_(std::make_shared<platform::Label>()),
      tileListBackground_(std::make_shared<uikit::Canvas>()),
      pager_(std::make_shared<PageableDataPager>()),
      feedNow_(std::make_shared<uikit::Button>()),
      backButton_(std::make_shared<uikit::Button>()) {
    setName(Text("petFoodShop"));
    title_->setName(Text("feedTitle"));
    tileListBackground_->setName(Text("tileListBackground"));
    pager_->setHasNumbersToPage(true);
    pager_->setHasFirstAndLastPageLink(true);
    // The bar shares the buttons' row.
    pager_->setLinkPadding(2, 0);
    feedNow_->setName(Text("feedNow"));
    feedNow_->setLabel(texts::petProfile::feedButton);
    backButton_->setName(Text("backButton"));
    backButton_->setStyleName(Text("buttonGrey"));
    backButton_->setLabel(texts::petProfile::navBack);
    // While loading, neither the pager nor the feed button is of use.
    addState({Text(INIT_STATE),
              Text(),
              {std::make_shared<platform::SetProperty>(pager_, Text("visible"), Value(false)),
               std::make_shared<platform::SetProperty>(feedNow_, Text("enabled"), Value(false))}});
    // showProducts() leaves this state again, which undoes both overrides.
    setCurrentState(Text(INIT_STATE));
    // The handlers capture the bare pointer, so the subscriptions kept in listening_ must not
    // outlive the shop.
    listening_.push_back(feedNow_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) {
        if (auto* self = this) self->feedNow();
    }));
    listening_.push_back(backButton_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) {
        if (auto* self = this)
            self->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text("changeState"), Value(Text("profileState"))));
    }));
    listening_.push_back(addEventListener(Text("creationComplete"), [this](platform::Event& e) {
        // The target is compared so that the same event from a child does not start the load.
        if (auto* self = this; self && e.target() == self) self->start();
    }));
}

PetFoodShopUI::~PetFoodShopUI() {
    // A loader is still held here when its load is pending or has failed; after a success
    // readConfiguration() has already let it go.
    if (loader_) loader_->dispose();
}

void PetFoodShopUI::setPetName(Text name) {
    petName_ = std::move(name);
    title_->setText(texts::petProfile::feedTitle(Value(petName_)));
}

void PetFoodShopUI::createChildren() {
    if (title_->parent()) return;
    addChild(title_);
    addChild(tileListBackground_);
    addChild(pager_);
    addChild(feedNow_);
    addChild(backButton_);
    // Gives the title its text even when setPetName() was never called.
    title_->setText(texts::petProfile::feedTitle(Value(petName_)));
}

void PetFoodShopUI::updateDisplayList(double w, double h) {
    title_->move(0, 0);
    title_->setActualSize(w, 20);
    tileListBackground_->move(0, 22);
    tileListBackground_->setActualSize(w, LIST_HEIGHT);
    if (shopTile_) {
        auto& list = shopTile_->component();
        // The list is a child of the background, so its position counts from there. A shop
        // narrower than the list puts it at the left edge instead of at a negative x.
        list.move(std::max(0.0, (w - LIST_WIDTH) / 2), 0);
        list.setActualSize(LIST_WIDTH, LIST_HEIGHT);
    }
    constexpr double gap = 4;
    // Each button as wide as its caption: the pager shares their row.
    const double backWidth = backButton_->getExplicitOrMeasuredWidth();
    const double feedWidth = feedNow_->getExplicitOrMeasuredWidth();
    const double row = h - uikit::Button::HEIGHT;
    backButton_->move(0, row);
    backButton_->setActualSize(backWidth, uikit::Button::HEIGHT);
    feedNow_->move(w - feedWidth, row);
    feedNow_->setActualSize(feedWidth, uikit::Button::HEIGHT);
    // Under the products, as large as its links: in the window's fixed height that is the
    // buttons' row, centred between them, where neither covers a link.
    const double left = backWidth + gap, right = std::max(left, w - feedWidth - gap);
    // With a width of 300, a back button of 70 and a feed button of 80, left is 74 and right 216,
    // so the pager gets at most 142. When the buttons leave no room, right equals left and the
    // width is 0, not negative.
    const double pagerWidth = std::min(pager_->getExplicitOrMeasuredWidth(), right - left);
    const double pagerHeight = std::min(pager_->getExplicitOrMeasuredHeight(), uikit::Button::HEIGHT);
    const double below = 22 + LIST_HEIGHT;
    // The pager goes under the list if it ends no lower than the top of the buttons. Otherwise it
    // moves into their row, centred by height: 4 lower than a button, it starts 2 below the row's
    // top.
    const double pagerTop = below + pagerHeight <= row ? below : row + (uikit::Button::HEIGHT - pagerHeight) / 2;
    // Uses the same test as the line above, and the two must agree: under the list the pager is
    // centred on the whole width, in the row only on the space between the buttons.
    pager_->move(below + pagerHeight <= row ? (w - pagerWidth) / 2 : left + (right - left - pagerWidth) / 2, pagerTop);
    pager_->setActualSize(pagerWidth, pagerHeight);
}

void PetFoodShopUI::setHost(std::weak_ptr<IPetCardHost> host) {
    host_ = std::move(host);
    // Starts only if start() has already run without a host. A host set before the shop is created
    // waits for creationComplete instead.
    if (startWanted_ && !host_.expired()) start();
}

void PetFoodShopUI::start() {
    auto host = host_.lock();
    // Remembers a start that came too early, so that setHost() can make up for it.
    startWanted_ = !host;
    if (!host) return;
    // The factory may arrive after the shop is gone, so the callback holds it weakly.
    host->withShopFactory(
        platform::weakly(platform::weakOf(this), [](PetFoodShopUI* self, std::shared_ptr<CallProxy> proxy) {
            if (!proxy) return;
            self->shopFactory_ = proxy;
            if (productTagNodes()) return self->showProducts();
            // Reused if a second start finds a load already under way.
            if (!self->loader_) self->loader_ = IShopConfigurationLoader::create(ShopType::PETFOOD);
            self->readConfiguration();
        }));
}

// Runs again from the top when a pending load reports back, so it must bear repeated calls; once
// the menu was read, loader_ is empty and a late call ends at once.
void PetFoodShopUI::readConfiguration() {
    if (!loader_) return;
    std::shared_ptr<Object> config;
    try {
        config = std::static_pointer_cast<Object>(loader_->config());
    } catch (ItemPendingError& pending) {
        const auto weak = platform::weakOf(this);
        pending.addResponder(makeResponder(weakly(weak, &PetFoodShopUI::readConfiguration)));
        return;
    } catch (const Error& failed) {
        // The shop stays in its loading state.
        Log::instance()
            .getLogger("com.kalvo.petProfile.PetFoodShopUI")
            ->warn(std::string("no pet food menu: ") + failed.what());
        return;
    }
    // The configuration is held by its own pointer, so the loader can go before the menu is read
    // out.
    loader_->dispose();
    loader_.reset();
    auto menuConfiguration = config ? config->get("menuConfiguration").asObject() : nullptr;
    const auto menu = itemsOfList(menuConfiguration ? menuConfiguration->get("menu") : Value());
    auto nodes = std::make_shared<std::vector<std::shared_ptr<Object>>>();
    // Only the children of the first menu entry count. Anything missing on the way there leaves
    // the list empty, and that empty list is stored too, so the next shop does not load again;
    // after a failed load it would.
    if (auto first = menu.empty() ? nullptr : menu.front().asObject())
        for (const Value& child : itemsOfList(first->get("children")))
            if (auto node = child.asObject()) nodes->push_back(node);
    productTagNodes() = nodes;
    showProducts();
}

void PetFoodShopUI::showProducts() {
    // The tile list is built once; a second call changes nothing.
    if (shopTile_ || !shopFactory_) return;
    auto factory = shopFactory_->as<IShopFactory>();
    shopTile_ = factory.getProductTileList();
    if (!shopTile_) return;
    auto& list = shopTile_->component();
    list.setName(Text("shopTile"));
    list.setWidth(LIST_WIDTH);
    list.setHeight(LIST_HEIGHT);
    list.setStyle(Text("paddingTop"), Value(0));
    shopTile_->setScrollBarsEnabled(false);
    auto tags = std::make_shared<ArrayCollection>();
    const auto& nodes = productTagNodes();
    // Only the first node supplies a tag, so the products of the other nodes are not shown.
    if (nodes && !nodes->empty())
        if (auto tag = nodes->front()->get("tag"); tag.asObject()) tags->addItem(tag);
    // A menu without tag nodes leaves the shop without products.
    if (tags->length() > 0) {
        auto sort = std::make_shared<SortCriteria>();
        sort->setType(SortType::DATE);
        sort->setOrder(SortOrder::ASCENDING);
        pageableProductData_ = factory.getPageableProductData(PRODUCTS_PER_PAGE, tags, Value(sort), AdminType::NONE);
    }
    if (pageableProductData_) {
        shopTile_->setItemList(pageableProductData_->data());
        pager_->setPageableData(pageableProductData_);
        const auto weak = platform::weakOf(this);
        tileChanges_ =
            pageableProductData_->addEventListener(Text("change"), weakly(weak, &PetFoodShopUI::pageChanged));
    }
    const auto weak = platform::weakOf(this);
    tileChoice_ = list.addEventListener(Text(AddProductEvent::ADD_PRODUCT),
                                        platform::weakly(weak, [](PetFoodShopUI* self, platform::Event& e) {
                                            if (auto* choice = dynamic_cast<AddProductEvent*>(&e))
                                                self->chooseProduct(choice->product);
                                        }));
    // component() gives a reference, while addChild() needs the owning pointer, hence the way
    // through shared_from_this().
    tileListBackground_->addChild(std::dynamic_pointer_cast<platform::DisplayObject>(list.shared_from_this()));
    // Reached without products too: the shop then leaves its loading state with an empty list, and
    // feedNow() ignores clicks as nothing can be chosen.
    setCurrentState(Text());
    invalidateDisplayList();
}

void PetFoodShopUI::chooseProduct(const std::shared_ptr<IProduct>& product) {
    // The product is remembered, not its tile, because a tile shows another product after a page
    // change.
    selectedProduct_ = product;
    markSelection();
}

void PetFoodShopUI::pageChanged() {
    if (!shopTile_ || !pageableProductData_) return;
    // A page that arrives brings a list of its own, not new items in the old one: the tiles
    // follow it, and the chosen product stays marked wherever it shows.
    auto items = pageableProductData_->data();
    // A missing list becomes an empty one, so the products of the page before do not stay on show.
    shopTile_->setItemList(items ? items : std::make_shared<ArrayCollection>());
    // The tiles must take over the new items now: markSelection() compares the products they hold
    // and would otherwise see the old page.
    shopTile_->component().validateNow();
    markSelection();
}

void PetFoodShopUI::markSelection() {
    if (!shopTile_) return;
    // Goes through all tiles, so the mark also leaves the one chosen before. Products are compared
    // by pointer: an equal product in another object is not marked.
    for (int i = 0; i < shopTile_->tileCount(); ++i)
        if (auto tile = std::dynamic_pointer_cast<ProductItemRenderer>(shopTile_->tileAt(i)))
            tile->setIsSelected(selectedProduct_ && tile->product() == selectedProduct_);
}

void PetFoodShopUI::feedNow() {
    // The button is enabled even while nothing is chosen, so such a click ends here.
    if (!selectedProduct_) return;
    // The choice is kept afterwards, so another click reports the same product again.
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(FEED_PET),
                                                     Value(std::dynamic_pointer_cast<Object>(selectedProduct_)), true));
}

}  // namespace kalvo
