// A shop page of 25 product tiles flipped to the next page of products: every tile is reused
// for another product with marks (VIP, limited, unique), a sale icon, a level star, the bonus-fame
// icon and two promotion overlays, then the page is laid out (and, in the second case, drawn).
// The tiles should stay within 2 ms a flip. A flip loads no overlay picture the first page has
// loaded already, and a pointer sweeping across the page makes no bubble.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/versioning/Versions.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "framework/shop/view/ProductItemRendererArt.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/render/Renderer.h"
#include "platform/text/PangoTextLayout.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/ui/style/StyleManager.h"
#include "platform/value/Runtime.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/bubbles/IBubble.h"

namespace {

using namespace kalvo;

// The page is a grid of 25 tiles in 5 columns, so 5 rows. The same count sizes the two product
// lists, which lets show() pair tile i with product i without a bounds check.
constexpr int kTiles = 25;
constexpr int kColumns = 5;
constexpr int kFrameMs = 33;

// The tests' font set (DejaVu alone). __FILE__ is relative to the build tree when the compiler
// cache rewrites paths, and this program lives in that tree's bench folder.
std::filesystem::path testFonts() {
    // Two parent steps lead from the source file to the folder above bench:
    // /w/bench/product_tiles.cpp gives /w/tests/platform/render/fonts.conf.
    const auto file = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/platform/render/fonts.conf";
    if (file.is_absolute()) return file;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // With the program at /w/build/bench/x and __FILE__ as ../bench/product_tiles.cpp, the join
    // gives /w/build/../tests/..., which folds to /w/tests/.... If the link cannot be read, the
    // relative path is returned and depends on the working directory.
    return ec ? file : (exe.parent_path().parent_path() / file).lexically_normal();
}

// A client started without launch parameters.
class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

// Counts the bubbles the tiles ask for.
class CountingBubbles : public ControllerMediator, public IBubbleManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("CountingBubbles"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBubbleManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Every request counts, whatever its arguments, and gets null back. No bubble comes to exist,
    // so removeBubble() has nothing to do.
    std::shared_ptr<IBubble> createBubble(DisplayObjectContainerPtr, Text, Value, Value, bool, std::shared_ptr<Array>,
                                          bool, std::shared_ptr<IProduct>) override {
        ++made;
        return nullptr;
    }
    void removeBubble(std::shared_ptr<IBubble>) override {}
    // Runs up from the construction of the shop and is never reset, so check() also sees bubbles
    // asked for during page flips.
    int made = 0;
};

// The runtime is the first member and so the last to be destroyed; the services installed in it
// stay available while the other members go.
struct Shop {
    platform::Runtime rt;
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(800, 600);
    platform::BitmapData frame{800, 600, false, 0xFF000000};
    platform::Renderer renderer;
    // Not owned; it belongs to the runtime and is null until the constructor sets it, so show()
    // must not run before that.
    platform::LayoutManager* layout = nullptr;
    std::unique_ptr<ProxyRepository> repository;
    std::unique_ptr<KalvoFacade> facade;
    std::shared_ptr<CountingBubbles> bubbles = std::make_shared<CountingBubbles>();
    std::shared_ptr<platform::Canvas> page = std::make_shared<platform::Canvas>();
    std::vector<std::shared_ptr<ProductItemRenderer>> tiles;
    std::vector<std::shared_ptr<ProductImpl>> pages[2];

    Shop() {
        // Must come before the text layout is installed, because fontconfig takes its
        // configuration file from this variable when it initialises. The 1 overwrites a value set
        // by the caller's environment, so text measures the same everywhere.
        setenv("FONTCONFIG_FILE", testFonts().c_str(), 1);
        platform::PangoTextLayout::install(rt);
        platform::EventLoop::install(rt, std::make_shared<platform::EventLoop>(clock, 1));
        layout = &platform::LayoutManager::of(rt);
        platform::StyleManager::of(rt).loadStyleSheet(
            "global { fontFamily: \"_sans\"; fontSize: 12; color: #000000; }");
        registerClientTypeBridges(TypeBridges::of(rt));
        repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
        facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
        // The counter is the context's only mediator, and the member keeps a second reference to
        // it so that check() can read the count.
        facade->createContext(Text("com.kalvo::BubbleManager"), Text(), {}, {bubbles});
        auto toolbar = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("toolbar"));
        for (const char* key : {"tagIcon_vip", "tagIcon_limited", "tagIcon_unique", "sale_green"})
            toolbar->set(Text(key), Value(std::static_pointer_cast<Object>(std::make_shared<BoughtCheckmark>())));
        platform::ResourceManager::getInstance().addResourceBundle(toolbar);
        // Page 0 holds products 0 to 24 and page 1 holds 25 to 49, so no product is on both and
        // every flip gives each tile another one.
        for (int p = 0; p < 2; ++p)
            for (int i = 0; i < kTiles; ++i) pages[p].push_back(product(p * kTiles + i));
        for (int i = 0; i < kTiles; ++i) {
            auto tile = std::make_shared<ProductItemRenderer>();
            // Tile 7 lands in column 7 % 5 = 2 and row 7 / 5 = 1.
            tile->move((i % kColumns) * ProductItemRenderer::WIDTH, (i / kColumns) * ProductItemRenderer::HEIGHT);
            page->addChild(tile);
            tiles.push_back(tile);
        }
        page->setWidth(800);
        page->setHeight(600);
        stage->addChild(page);
        // The first page's overlay pictures have arrived: they are in the shared cache.
        for (const char* name : {"bonusfp", "new", "hot"})
            platform::ImageContentCache::getInstance().put(
                Text(ProductItemRenderer::PROMOTION_CACHE_GROUP),
                Versions::getVersionedResourcePath(std::string("promotions/") + name + ".png"),
                std::make_shared<platform::BitmapData>(75, 75, true, 0xFF00FF00));
        // Needs the cached pictures above to be in place. It also puts page 0 on show before any
        // timing, so the first timed flip, to page 1, already reuses filled tiles.
        show(0);
    }
    // The page leaves the stage first, then the facade goes before the repository, all while the
    // runtime is still alive.
    ~Shop() {
        stage->removeChildren();
        tiles.clear();
        facade.reset();
        repository.reset();
    }

    // Builds product n from its number alone, so runs are repeatable. Tile i shows n = i and n = i
    // + 25 in turn. These differ in parity, so isUnique changes on every flip, and so does the
    // level: tile 3 goes from 3 to 28, tile 10 from 10 to 35 % 30 = 5.
    static std::shared_ptr<ProductImpl> product(int n) {
        auto p = std::make_shared<ProductImpl>();
        p->setSku(Text("sku" + std::to_string(n)));
        auto attributes = makeObject();
        attributes->set(Text("title"), Value(Text("Product " + std::to_string(n))));
        attributes->set(Text("description"), Value(Text("A fine thing")));
        attributes->set(Text("isVip"), Value(Text("yes")));
        attributes->set(Text("isUnique"), Value(Text(n % 2 ? "yes" : "no")));
        attributes->set(Text("inSale"), Value(Text("yes")));
        attributes->set(Text("reqLevel"), Value(Text(std::to_string(n % 30))));
        attributes->set(Text("bonusFp"), Value(Text("5")));
        // Both names, and the bonus icon's, need a picture in the shared cache. A name added here
        // without one put there in the constructor could show up as an overlay request and fail
        // the benchmark.
        attributes->set(Text("promotionName"), Value(Text("new,hot")));
        p->setAttributes(attributes);
        ValueList tags;
        for (const char* identifier : {"virtual:vip", "virtual:limited", "virtual:unique", "virtual:coins"}) {
            auto tag = std::make_shared<ProductTagImpl>();
            tag->setIdentifier(Text(identifier));
            tags.push_back(Value(std::static_pointer_cast<Object>(tag)));
        }
        p->setProductTags(std::make_shared<ArrayCollection>(std::move(tags)));
        p->setLimit(100);
        // At most 49 of the 100 are sold, so no product reaches its limit.
        p->setSold(n);
        p->setBoughtCount(0);
        return p;
    }

    // Setting the data and laying out belong together: validateNow() does the layout at once, so
    // its cost falls inside the timed flip and not in a later frame.
    void show(int pageNumber) {
        for (int i = 0; i < kTiles; ++i)
            tiles[i]->setData(Value(std::static_pointer_cast<Object>(pages[pageNumber][i])));
        layout->validateNow();
    }

    // Overlay pictures of the shown page that had to be requested.
    int overlayRequests() const {
        // Walks the tiles as they stand, so it must run after show() and before the next flip. A
        // tile without a bonus icon adds nothing for it.
        int requests = 0;
        for (const auto& tile : tiles) {
            for (const auto& overlay : tile->promotionImagesPart()) requests += overlay->fromCache() ? 0 : 1;
            if (tile->bonusFpIconPart() && !tile->bonusFpIconPart()->fromCache()) ++requests;
        }
        return requests;
    }

    // The pointer crosses every tile, one frame on each.
    void sweep() {
        // The pointer stays 33 ms on each tile, 25 x 33 = 825 ms in all, and leaves before the
        // next is entered. A bubble made on entry or within that frame is counted.
        for (const auto& tile : tiles) {
            tile->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OVER), false));
            platform::EventLoop::of(rt).advance(kFrameMs);
            tile->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OUT), false));
        }
        // One more second of loop time lets a delayed bubble that survived its roll-out appear and
        // be counted.
        platform::EventLoop::of(rt).advance(1000);
    }
};

// Called after the timing loop, so the sweep costs no measured time. The requests are a sum over
// all flips, so a single one fails the run.
void check(benchmark::State& state, Shop& shop, int requests) {
    shop.sweep();
    state.counters["overlay_requests"] = requests;
    state.counters["bubbles_in_sweep"] = shop.bubbles->made;
    if (requests) state.SkipWithError("a page flip requested overlay pictures again");
    if (shop.bubbles->made) state.SkipWithError("a sweep across the page made a bubble");
}

void BM_ProductTilesPageFlip(benchmark::State& state) {
    Shop shop;
    int next = 1, requests = 0;
    for (auto _ : state) {
        shop.show(next);
        // Alternates 1, 0, 1, 0, so no flip shows the page that is already up.
        next = 1 - next;
        // Counting the requests walks every tile and is not part of a flip, so the timer stops for
        // it.
        state.PauseTiming();
        requests += shop.overlayRequests();
        state.ResumeTiming();
    }
    check(state, shop, requests);
}
BENCHMARK(BM_ProductTilesPageFlip)->Unit(benchmark::kMillisecond);

void BM_ProductTilesPageFlipAndDraw(benchmark::State& state) {
    Shop shop;
    int next = 1, requests = 0;
    for (auto _ : state) {
        shop.show(next);
        // Draws into the same 800 x 600 bitmap each time, so allocating a frame is not part of the
        // measurement.
        shop.renderer.renderStage(*shop.stage, shop.frame);
        benchmark::DoNotOptimize(shop.frame.data());
        next = 1 - next;
        state.PauseTiming();
        requests += shop.overlayRequests();
        state.ResumeTiming();
    }
    check(state, shop, requests);
}
BENCHMARK(BM_ProductTilesPageFlipAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace
