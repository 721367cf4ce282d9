/*
 * Drives a whole headless client through saving a look and copies the stored result to disk.
 * saveLook() and savePetLook() plant a sign-on answer, start a LookClient, wait for the start
 * room, dress the figure, start the save and return the storage folder it went to;
 * writeStoredFolder() writes that folder's files out. Between the steps they wait through settle()
 * for a state of the client and throw SaveFailed when it does not come in time. settle() and in()
 * enter the client's runtime scope, in which contexts and views are looked up.
 */
#include "support/smallworld/LookSaver.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/ClientHost.h"
#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/PetConfigImpl.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/creatorAvatar/controller/AvatarCreatorMediator.h"
#include "module/shopPet/ShopPetController.h"
#include "module/shopPet/ShopPetMediator.h"
#include "module/shopPet/ShopPetProxy.h"
#include "module/world2/room/ProductsBySku.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/net/HttpClient.h"
#include "platform/text/PangoTextLayout.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/RecordingPageHost.h"
#include "support/client/ShopPages.h"
#include "support/smallworld/AvatarProducts.h"
#include "support/smallworld/PetShop.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/S3Service.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {

using testing::SmallWorld;

namespace {

// One whole client signed on as a user of the small world, headless, on a manual clock: it runs
// as the desktop program does (its own runtime, stores, loop and stage frames).
class LookClient {
public:
    // The runtime comes first and its scope stays open for the whole constructor, because the text
    // layout, the loop and the host are set up in the current runtime. The stores directory is
    // emptied beforehand, so the client starts without anything an earlier run left there. The
    // host is started last, when the frame callback is in place.
    LookClient(SmallWorld& small, const std::string& token, std::filesystem::path stores) : stores_(std::move(stores)) {
        std::filesystem::remove_all(stores_);
        runtime_ = std::make_unique<Runtime>();
        Runtime::Scope scope(*runtime_);
        PangoTextLayout::install(*runtime_);
        loop_ = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 11);
        EventLoop::install(*runtime_, loop_);
        stage_ = std::make_shared<Stage>(AppOptions::kDefaultWidth, AppOptions::kDefaultHeight);
        page_ = std::make_shared<testing::RecordingPageHost>();
        page_->pageAvailable = false;
        AppOptions o;
        o.headless = true;
        o.serviceUrl = small.serviceUrl();
        o.clientBase = small.clientBase();
        o.manifest = SmallWorld::kManifest;
        o.mainContext = SmallWorld::kMainContext;
        o.environment = "testing";
        o.storesDirectory = stores_.string();
        o.launchParameters = {{"affiliate", "kalvo_de"}, {"room", SmallWorld::kStartRoom}};
        o.settings = {{"testing-domain", "kalvo.test"},
                      {"allow-insecure-grants", "true"},
                      {"sign-on-token", token},
                      {"channel-user", SmallWorld::kChannelUser},
                      {"channel-password", SmallWorld::kChannelPassword}};
        for (const auto& rule : small.connectRules()) {
            // "host:port:toHost:toPort"
            const auto a = rule.find(':'), b = rule.find(':', a + 1), c = rule.find(':', b + 1);
            // With "a:443:b:8080" the colons are at 1, 5 and 7, which gives "a", 443, "b" and
            // 8080. The hosts must not contain a colon themselves, and std::stoi throws when a
            // port does not begin with a number.
            o.connectTo.push_back({rule.substr(0, a), std::stoi(rule.substr(a + 1, b - a - 1)),
                                   rule.substr(b + 1, c - b - 1), std::stoi(rule.substr(c + 1))});
        }
        host_ = std::make_unique<ClientHost>(o, stage_, page_);
        // The callback holds the stage weakly, so it does not keep the stage alive, and a frame
        // that comes after the stage is gone does nothing.
        frames_ = loop_->onFrame([weak = std::weak_ptr<Stage>(stage_)] {
            if (auto stage = weak.lock()) stage->tick();
        });
        host_->start();
    }
    // Takes the client apart inside its runtime's scope: the frame callback and the host go before
    // the stage, page and loop they use. The runtime is dropped only after the scope on it has
    // ended, and the stores directory is removed once the host is gone.
    ~LookClient() {
        {
            Runtime::Scope scope(*runtime_);
            // Closes as the program does, so the room's leave is answered before the client goes.
            ClientCloseDispatcher::getInstance().dispatchClientClose();
            // The predicate never holds, so these rounds end by their limit. They give the calls
            // that the close sets off a chance to begin; otherwise the next line could find no
            // active transfer and stop waiting too early.
            for (int i = 0; i < 10; ++i) loop_->runUntil([] { return false; }, 20);
            loop_->runUntil([] { return HttpClient::of(Runtime::current()).activeTransfers() == 0; }, 5000);
            frames_.reset();
            host_.reset();
            stage_.reset();
            page_.reset();
            loop_.reset();
        }
        runtime_.reset();
        std::filesystem::remove_all(stores_);
    }
    LookClient(const LookClient&) = delete;
    LookClient& operator=(const LookClient&) = delete;

    // Runs the loop until pred holds, moving the clock by 20 ms whenever nothing is left to do at
    // once; false when it does not hold within maxClockMs of clock time.
    bool settle(const std::function<bool()>& pred, int64_t maxClockMs) {
        Runtime::Scope scope(*runtime_);
        // The limit counts clock time, not real time: 60000 ms in steps of 20 makes up to 3001
        // rounds. The predicate runs inside the runtime's scope, so it may look up contexts
        // without calling in().
        for (int64_t t = 0; t <= maxClockMs; t += 20) {
            // Real time only goes by for answers on their way: a save is some 160 display frames
            // of the client's own work.
            const bool waiting = HttpClient::of(Runtime::current()).activeTransfers() > 0;
            if (loop_->runUntil(pred, waiting ? 10 : 1)) return true;
            loop_->advance(20);
        }
        // The clock was moved once more after the last check, so the predicate is asked a final
        // time before the wait counts as failed.
        return pred();
    }
    // Runs f in this client's runtime and hands back its result. The plain auto return type drops
    // references, so the caller gets a value of its own and not a reference into the client.
    template <class F>
    auto in(F&& f) {
        Runtime::Scope scope(*runtime_);
        return f();
    }
    // A missing GUI manager and a null status both come back as an empty string, so the result can
    // be compared and put into messages without further checks.
    std::string roomStatus() {
        return in([] {
            auto gui = Contexts::available(contexts::GuiManager);
            if (!gui) return std::string();
            const Text status = gui->as<IGuiManager>().getRoomStatus();
            return status.isNull() ? std::string() : status.str();
        });
    }
    const std::shared_ptr<Stage>& stage() const { return stage_; }
    ClientHost& host() { return *host_; }

private:
    std::filesystem::path stores_;
    std::unique_ptr<Runtime> runtime_;
    std::shared_ptr<EventLoop> loop_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<testing::RecordingPageHost> page_;
    std::unique_ptr<ClientHost> host_;
    platform::Subscription frames_;
};

// Makes a new collection on each call, so no two slots share a list. listOf({}) gives an empty
// list, not a null one.
std::shared_ptr<ArrayCollection> listOf(const std::vector<std::shared_ptr<LineItem>>& items) {
    auto out = std::make_shared<ArrayCollection>();
    for (const auto& i : items) out->addItem(Value(std::static_pointer_cast<Object>(i)));
    return out;
}

// The default figure (a medium male of type 3: head, body, legs) wearing the look's garments,
// each in the slot of its component type, as owned line items.
std::shared_ptr<AvatarConfigImpl> dress(const SmallWorld::Look& look, roommodel::ProductsBySku& products) {
    // Item ids are unique within one figure and count up in the order the items are made: head 1,
    // body 2, legs 3, then the garments from 4.
    int32_t nextItem = 1;
    auto owned = [&](const std::string& sku) {
        auto item = std::make_shared<LineItem>();
        // at() throws for a sku that is not loaded; saveLook() checks that all of them are there
        // before it calls dress().
        item->setProduct(products.at(sku));
        item->itemId()->setId(nextItem++);
        return item;
    };
    auto config = std::make_shared<AvatarConfigImpl>();
    config->setType(std::make_shared<AvatarType>(Text("TYPE3")));
    config->setSex(std::make_shared<AvatarSex>(Text("MALE")));
    config->setSize(std::make_shared<AvatarSize>(Text("M")));
    config->setChestSize(std::make_shared<AvatarChestSize>(Text("M")));
    // Each of these slots gets an empty list of its own first, because the garments are added
    // further down to the list that the slot's getter returns.
    for (auto setter : {&AvatarConfigImpl::setHead, &AvatarConfigImpl::setHair, &AvatarConfigImpl::setTrouser,
                        &AvatarConfigImpl::setFeet, &AvatarConfigImpl::setExtra, &AvatarConfigImpl::setAnimation,
                        &AvatarConfigImpl::setAppearanceEffect, &AvatarConfigImpl::setTorso})
        ((*config).*setter)(listOf({}));
    // A second loop, since these setters are named through AvatarConfig and the member pointers in
    // one braced list must all have the same type.
    for (auto setter : {&AvatarConfig::setDefaultHair, &AvatarConfig::setDefaultFeet, &AvatarConfig::setDefaultExtra})
        ((*config).*setter)(listOf({}));
    config->setDefaultHead(listOf({owned("av-head")}));
    config->setDefaultTorso(listOf({owned("av-body-shirt")}));
    config->setDefaultTrouser(listOf({owned("av-legs")}));
    using Slot = const std::shared_ptr<ArrayCollection>& (AvatarConfig::*)() const;
    // Maps a component type to the getter of the list it joins, so a MALE_TORSO garment is added
    // to torso(). Hair, feet and appearance effect have no entry here, so their lists stay empty.
    const std::map<std::string, Slot> slots{{"MALE_HEAD", &AvatarConfig::head},
                                            {"MALE_TORSO", &AvatarConfig::torso},
                                            {"MALE_TROUSER", &AvatarConfig::trouser},
                                            {"MALE_EXTRA", &AvatarConfig::extra},
                                            {"AVATAR_ANIMATION", &AvatarConfig::animation}};
    for (const auto& sku : look.garments) {
        const auto& product = testing::AvatarProducts::item(sku);
        // A product with an action goes to the animation slot whatever its own type is.
        const auto slot = slots.find(product.action ? "AVATAR_ANIMATION" : product.type);
        if (slot == slots.end())
            throw SaveFailed("the look of user " + std::to_string(look.userId) + " wears " + sku +
                             ", of a component type no slot of the figure takes");
        ((*config).*(slot->second))()->addItem(Value(std::static_pointer_cast<Object>(owned(sku))));
    }
    return config;
}

// Looked up anew on each call, because the shop's context appears only some time after it is asked
// for. Until then this is null, and the three helpers below pass the null on; they also return
// null when the registered object is of another class. They are called inside the client's scope.
std::shared_ptr<IContextFacade> petShop() {
    auto proxy = Contexts::available(testing::PetShop::kContext);
    return proxy ? proxy->facade() : nullptr;
}

std::shared_ptr<ShopPetMediator> petShopWindow() {
    auto context = petShop();
    return context ? std::dynamic_pointer_cast<ShopPetMediator>(context->retrieveMediator(Text("ShopMediator")))
                   : nullptr;
}

std::shared_ptr<ShopPetProxy> petShopModel() {
    auto context = petShop();
    return context ? std::dynamic_pointer_cast<ShopPetProxy>(context->retrieveProxy(Text("ShopProxy"))) : nullptr;
}

std::shared_ptr<ShopPetController> petShopController() {
    auto context = petShop();
    return context ? std::dynamic_pointer_cast<ShopPetController>(context->retrieveMediator(Text("ShopController")))
                   : nullptr;
}

// A client of the small world signed on as user, in its start room.
void signOn(SmallWorld& small, int32_t userId, const std::string& name, const std::string& token) {
    // The token links client and user: the service answers it with this user's profile, and the
    // client gets the same token in its settings. This has to come before the LookClient is made,
    // since its constructor already starts the client.
    small.signOnService().setReply(token, testing::WorldReply::ok(testing::SignOnService::profile(userId, name)));
}

// The message carries both the room status and how far the start got, which tells a start that got
// stuck from a room that was not entered.
void enterRoom(LookClient& client) {
    if (!client.settle([&] { return client.roomStatus() == "roomEntered"; }, 120000))
        throw SaveFailed("the client did not enter the start room (room status \"" + client.roomStatus() +
                         "\", start reached " + client.host().reached() + ")");
}

}  // namespace

// Goes the way of a purchase: the shop is opened for the pet, the head is chosen and bought, and
// the shop renders and stores the new look. The catalogue, the money, the pet and its body are
// planted before the client signs on, so the client finds them from its start. The folder is read
// from the request that reaches the profile service, not from the client.
std::string savePetLook(testing::TestWorld& world, SmallWorld& small, const testing::PetWindows::Look& look,
                        const std::filesystem::path& stores, int64_t maxSaveClockMs) {
    using testing::PetShop;
    // The owner's pet as the shop finds it, and the head it buys for it.
    PetShop::plantCatalogue(world, small, look.type);
    PetShop::offerAccessory(small, testing::AvatarProducts::item(look.head), look.type);
    small.shopService().lineItemPurchases().setBalance(look.ownerId, PetShop::kCoins, 0);
    small.profileService().setPet(
        {.id = look.petId, .name = look.name, .room = "0-" + std::to_string(look.ownerId) + "-0", .type = look.type});
    PetShop::storeBody(world, small, look.ownerId, look.petId, look.body);

    const std::string token = "smallworld-pets-" + std::string(look.petId);
    signOn(small, look.ownerId, look.ownerName, token);
    LookClient client(small, token, stores);
    enterRoom(client);
    client.in([&] {
        // An empty result or a proxy of another class opens nothing; the wait below then runs out
        // and reports it.
        Contexts::resolve({Text(PetShop::kContext)}, [petId = look.petId](const std::vector<Value>& proxies) {
            if (auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                proxy->as<IPetShop>().openPetShopWithPetProfilId(Text(petId));
        });
    });
    // Shown and built: the preview takes a try-on only once the stored configuration's parts are in.
    if (!client.settle(
            [&] {
                return client.in([] {
                    auto window = petShopWindow();
                    auto model = petShopModel();
                    if (!window || !window->isShown() || !model || !model->avatarConfig() || !model->petProfile())
                        return false;
                    auto view = std::dynamic_pointer_cast<AvatarCreatorMediator>(model->avatarRenderer());
                    // Comparing the two pointers makes sure that the view shows the very
                    // configuration the model holds now, not an earlier one. After that the
                    // refresh must be finished and no mesh may still be on its way.
                    return view && view->renderer() && view->avatarConfig() == model->avatarConfig() &&
                           view->refreshFinished() && !view->renderer()->daeMap()->hasPendingDae();
                });
            },
            60000))
        throw SaveFailed("the pet shop did not show pet " + std::string(look.petId));
    std::shared_ptr<IProduct> head;
    if (!client.settle(
            [&] {
                return client.in([&] {
                    // The predicate fills head as a side effect, for use after the wait. The tile
                    // must be there as well in the round that succeeds, because the choice below
                    // looks it up again.
                    for (const auto& p : testing::shownProducts(petShopWindow()->browseSubview()))
                        if (p->sku().str() == look.head) head = p;
                    return head && testing::shownTile(petShopWindow()->browseSubview(), look.head);
                });
            },
            60000))
        throw SaveFailed("the pet shop did not offer " + std::string(look.head));
    client.in([&] {
        // The choice goes straight to the controller, with the product and its tile, and not as a
        // mouse press through the stage.
        petShopController()->productSelected(head, testing::shownTile(petShopWindow()->browseSubview(), look.head));
    });
    if (!client.settle(
            [&] {
                return client.in([&] {
                    // Worn and priced: the head is the configuration's hat, its mesh in, and the
                    // purchase costs its price.
                    auto model = petShopModel();
                    auto config = std::dynamic_pointer_cast<PetConfigImpl>(model->avatarConfig());
                    auto view = std::dynamic_pointer_cast<AvatarCreatorMediator>(model->avatarRenderer());
                    return model->purchaseAllowed() && model->currentPrice() > 0 && config && config->hat() &&
                           config->hat()->length() == 1 && view && view->renderer() &&
                           !view->renderer()->daeMap()->hasPendingDae();
                });
            },
            60000))
        throw SaveFailed("the pet shop did not dress pet " + std::string(look.petId) + " in " + look.head);
    // Counted before the purchase, since the world may already have recorded such requests. Only a
    // count above this one shows that the request of this purchase has arrived.
    const std::size_t asked = small.profileService().requests("setPetBaseUri").size();
    client.in([] { petShopWindow()->purchaseButtonPressed(); });
    if (!client.settle([&] { return small.profileService().requests("setPetBaseUri").size() > asked; }, maxSaveClockMs))
        throw SaveFailed("the pet's save did not finish within " + std::to_string(maxSaveClockMs) +
                         " ms of clock time");
    // The newest request is the one just waited for, and its second value is the address the look
    // is stored under.
    std::string base = small.profileService().requests("setPetBaseUri").back().at(1);
    // The shop's final answer: the look is the pet's and stored.
    if (!client.settle(
            [] {
                // The request above does not end the save by itself. Returning while the shop
                // still renders or has an action left after the purchase would destroy the client
                // in the middle of it.
                auto model = petShopModel();
                return model && !model->avatarIsRendering() && !model->postPurchaseAction();
            },
            maxSaveClockMs))
        throw SaveFailed("the pet shop did not finish storing the look of pet " + std::string(look.petId));
    // "s3:/a/b" becomes "/a/b", the form in which writeStoredFolder() compares paths. An address
    // without the prefix stays as it is.
    if (base.rfind("s3:", 0) == 0) base.erase(0, 3);
    return base;
}

// Needs no shop window: it creates the creator view as a context of its own, gives it the
// configuration from dress() and has it render and upload. The outcome comes back through the
// view's events, as a folder on success or a reason on failure.
std::string saveLook(SmallWorld& small, const SmallWorld::Look& look, const std::filesystem::path& stores,
                     int64_t maxSaveClockMs) {
    const std::string token = "smallworld-avatars-" + std::to_string(look.userId);
    signOn(small, look.userId, look.name, token);
    LookClient client(small, token, stores);
    enterRoom(client);

    // The creator view, a child context of the world as the shops make it, and the look's products.
    const std::string name = std::string(SmallWorld::kWorldContext) + "::AvatarCreator";
    // The three parts of the default figure come first, as dress() puts them on under whatever
    // garments the look has.
    std::vector<Text> skus{Text("av-head"), Text("av-body-shirt"), Text("av-legs")};
    for (const auto& sku : look.garments) skus.emplace_back(sku);
    roommodel::ProductsBySku products;
    // A flag of its own, so that an answer without products ends the wait too and the check after
    // it can name the sku that is missing. Both variables are written by reference from the
    // callback, so they live outside the block that starts the loading.
    bool productsIn = false;
    client.in([&] {
        Contexts::get(SmallWorld::kWorldContext)
            ->facade()
            ->createContext(Text(name), Text("com.kalvo.module::avatarCreator"));
        roommodel::loadProductsBySku(skus, [&](roommodel::ProductsBySku got) {
            products = std::move(got);
            productsIn = true;
        });
    });
    std::shared_ptr<AvatarCreatorMediator> view;
    if (!client.settle(
            [&] {
                auto context = Contexts::available(name);
                // The mediator is asked for only once the context is initialized; view stays null
                // until then, which also lets the message below tell which of the two answers did
                // not come.
                if (!context || !context->facade()->initialized()) return false;
                view = std::dynamic_pointer_cast<AvatarCreatorMediator>(
                    context->facade()->retrieveMediator(Text("AvatarCreatorMediator")));
                return view != nullptr && productsIn;
            },
            60000))
        throw SaveFailed(view ? "the shop did not answer the look's products" : "the creator view did not start");
    for (const auto& sku : skus)
        if (!products.count(sku.str())) throw SaveFailed("the shop has no product " + sku.str());

    // Dressed on the client's stage: the renderer draws on display frames.
    std::vector<std::string> signals;
    std::string base, failure;
    // The listeners write to the locals above by reference. As this is declared after them, it is
    // destroyed before them when a wait throws, so no listener outlives what it writes to.
    std::vector<Subscription> listening;
    std::shared_ptr<AvatarConfigImpl> config;  // the view holds it weakly while its items load
    client.in([&] {
        view->setBlockMouseRotation(true);
        view->setIsShopPreview(true);
        client.stage()->addChild(view->getRenderView());
        // Registered before the configuration is set, so that a completion signal raised while it
        // is being applied is counted too.
        for (const char* type : {AvatarCreatorMediator::IS_RENDERING_COMPLETE, AvatarCreatorMediator::UPLOAD_COMPLETE,
                                 AvatarCreatorMediator::UPLOAD_OPERATION_FAILED})
            listening.push_back(view->addEventListener(Text(type), [&](platform::Event& e) {
                signals.push_back(e.type().str());
                auto* data = dynamic_cast<KalvoVMDataEvent*>(&e);
                const std::string text = data && data->data.isText() ? data->data.asText().str() : std::string();
                if (e.type().view() == AvatarCreatorMediator::UPLOAD_COMPLETE) base = text;
                // An empty reason is replaced by a fixed text, because the wait for the save takes
                // an empty failure as "not failed yet".
                if (e.type().view() == AvatarCreatorMediator::UPLOAD_OPERATION_FAILED)
                    failure = text.empty() ? "no reason given" : text;
            }));
        config = dress(look, products);
        view->setAvatarConfig(config);
    });
    if (!client.settle(
            [&] {
                // One finished rendering is not enough by itself: no mesh may be pending in the
                // same round, or the figure could be saved with a part missing.
                return std::count(signals.begin(), signals.end(), "isRenderingComplete") > 0 &&
                       !view->renderer()->daeMap()->hasPendingDae();
            },
            120000))
        throw SaveFailed("the creator view did not finish dressing the look");

    client.in([&] {
        // Both are asked for in one go without running the loop in between; the work itself
        // proceeds while the next wait runs it.
        view->render(Text());
        view->upload();
    });
    // Either outcome ends the wait, so a failed upload is reported at once with its reason and not
    // as a timeout.
    if (!client.settle([&] { return !base.empty() || !failure.empty(); }, maxSaveClockMs))
        throw SaveFailed("the save did not finish within " + std::to_string(maxSaveClockMs) + " ms of clock time");
    if (!failure.empty()) throw SaveFailed(std::string("uploadOperationFailed: ") + failure);
    if (base.rfind("s3:", 0) == 0) base.erase(0, 3);
    client.in([&] {
        // The listeners go first, so an event raised by the cancelling no longer reaches the
        // locals.
        listening.clear();
        view->cancelRender(false);  // keeps the stored files
    });
    return base;
}

// Returns how many files were written. The folder is deleted with all it holds before anything is
// copied, so files of an earlier save do not mix with the new ones; when nothing is stored under
// base, the result is 0 and the folder is gone.
std::size_t writeStoredFolder(const testing::S3Service& storage, const std::string& base,
                              const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::size_t written = 0;
    for (const auto& [path, file] : storage.files()) {
        // The slash keeps out folders whose names merely begin alike: base "/a/1" takes
        // "/a/1/x.png" and leaves "/a/10/x.png".
        if (path.rfind(base + "/", 0) != 0) continue;
        // The extra 1 skips the slash after base, so "/a/1/thumb/p.png" leaves the relative
        // "thumb/p.png". With a leading slash the path would be absolute and would replace folder
        // instead of extending it.
        const std::filesystem::path target = folder / path.substr(base.size() + 1);
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary);
        out.write(file.data.data(), static_cast<std::streamsize>(file.data.size()));
        // Covers the opening as well as the write, since a stream that could not be opened stays
        // in its failed state.
        if (!out) throw SaveFailed("cannot write " + target.string());
        ++written;
    }
    return written;
}

}  // namespace kalvo::app
