/*
 * Gives the user an avatar from a shared template as a chain of asynchronous steps: settle the
 * template's name, load its configuration, buy the items it lists, store the configuration in the
 * user's directory, then send the server the avatar base. Each step is started by the answer to
 * the one before and works on templateName_, config_ and profileId_. Failures lead to end(),
 * except a failed configuration while the view is open, which lets the user pick again. end()
 * raises the login event once and removes the mediator, so the server's answer to the last call is
 * handled by static functions.
 */
#include "module/logindialog/controller/AvatarSetupMediator.h"

#include <functional>
#include <string>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/avatarStyles/AvatarDescriptionLoader.h"
#include "core/builder/PathBuilder.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/or/ObjectPublisher.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ObjectStoreDescription.h"
#include "core/profile/ProfileHost.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/Services.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/InventoryTag.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/services/IKalvoRPCManager.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/logindialog/Auth.texts.h"
#include "module/logindialog/controller/AvatarDirResetTool.h"
#include "module/logindialog/controller/LoginMediator.h"
#include "module/logindialog/controller/SessionStartSupport.h"
#include "module/logindialog/view/AvatarSetupView.h"
#include "platform/log/Log.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"

namespace kalvo {

namespace {

using sessionstart::readStored;

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.logindialog.AvatarSetupMediator");
}

// Null when the login manager's weakly held manager is gone or does not implement this interface.
std::shared_ptr<IKalvoRPCManager> kalvoRpcManager() {
    return std::dynamic_pointer_cast<IKalvoRPCManager>(LoginMediator::rpcManager());
}

// The skus of a configuration's slots, slot by slot, each slot's in its order.
std::vector<Text> skusOf(const AvatarConfig& config) {
    std::vector<Text> skus;
    const auto& slots = config.compressedSkus();
    // Without slots the list is empty, which buyItems() takes as nothing to buy.
    if (!slots) return skus;
    // A slot's list may be an ArrayCollection or a plain Array; a value of another kind adds
    // nothing. Repeated skus are kept, so one that stands in two slots is returned twice.
    auto add = [&](const Value& list) {
        if (auto c = list.as<platform::ArrayCollection>())
            for (const Value& sku : c->items()) skus.push_back(platform::toDisplayText(sku));
        else if (auto a = list.as<Array>())
            for (const Value& sku : a->items()) skus.push_back(platform::toDisplayText(sku));
    };
    for (const auto& [slot, list] : slots->members().entries()) add(list);
    return skus;
}

}  // namespace

AvatarSetupMediator::AvatarSetupMediator(bool autoAssignDefault, bool updateAvatarDescription)
    : autoAssignDefault_(autoAssignDefault), updateAvatarDescription_(updateAvatarDescription) {}

AvatarSetupMediator::~AvatarSetupMediator() = default;

Text AvatarSetupMediator::defaultTemplateOf(const AvatarSelectedTemplates& pool, bool female) {
    return female ? pool.defaultFemaleTemplateName() : pool.defaultMaleTemplateName();
}

void AvatarSetupMediator::initialize() {
    // Holds until dispose() clears it; storeConfig() and end() use it to tell whether the mediator
    // still belongs to its context.
    registered_ = true;
    auto user = sessionstart::authUser();
    // Without a user or profile the id is 0 and female_ stays false, so the male defaults apply.
    auto profile = user ? user->profile() : nullptr;
    profileId_ = user ? user->profileId() : 0;
    female_ = profile && profile->sex() && profile->sex()->val() == Sex::FEMALE_VALUE;
    if (!autoAssignDefault_) {
        chooseTemplate();
        return;
    }
    // A member rather than a local, so that the reference outlives this method while its data is
    // still pending.
    pool_ = std::make_shared<ObjectRefImpl>(Text(TEMPLATES_URI));
    Value data;
    try {
        // False means that the data is not there yet and that poolArrived() or poolFailed() will
        // carry on. Going further now would choose a template before the pool is known.
        if (!readOrRetry([&] { data = pool_->getData(); }, withResult(weakly(&AvatarSetupMediator::poolArrived)),
                         weakly(&AvatarSetupMediator::poolFailed)))
            return;
    } catch (const std::exception& e) {
        // A read that throws at once ends the set-up as a later fault does, so the login event
        // still goes out.
        logger().error("Error loading avatar templates:\n{0}", {Value(Text(e.what()))});
        end();
        return;
    }
    // At hand: the default of the sex becomes the chosen template.
    if (auto pool = data.as<AvatarSelectedTemplates>())
        Mapping::getInstance().setSsoAvatarTemplateName(defaultTemplateOf(*pool, female_));
    // Reads the name back from Mapping. If the data was no template list, or its default is empty,
    // a name set earlier or the view decides instead.
    chooseTemplate();
}

// Needs no test of ended_, because end() ignores a second call.
void AvatarSetupMediator::poolFailed(const Value& event) {
    logger().error("Error loading avatar templates:\n{0}|{1}",
                   {Value(Text(faultCodeOf(event).str())), Value(Text(faultStringOf(event).str()))});
    end();
}

void AvatarSetupMediator::poolArrived(const Value& value) {
    // The set-up may have ended while the read was pending; a late answer must not start the chain
    // again.
    if (ended_) return;
    auto pool = value.as<AvatarSelectedTemplates>();
    if (!pool) {
        logger().error("Error loading avatar templates:\nno template list in {0}", {Value(Text(TEMPLATES_URI))});
        end();
        return;
    }
    // Loaded only now: the default of the sex is taken, and the registration's choice stays.
    templateName_ = defaultTemplateOf(*pool, female_);
    loadTemplateConfig();
}

// A name in Mapping skips the view. A null and an empty name both count as no choice and open it.
void AvatarSetupMediator::chooseTemplate() {
    const Text chosen = Mapping::getInstance().ssoAvatarTemplateName();
    if (!chosen.isNull() && !chosen.empty()) {
        templateName_ = chosen;
        loadTemplateConfig();
        return;
    }
    showView();
}

// Puts the view up without waiting for the template names, which are filled in when the stored
// list answers. The chain then rests until the user's pick reaches templateChosen().
void AvatarSetupMediator::showView() {
    auto user = sessionstart::authUser();
    auto profile = user ? user->profile() : nullptr;
    view_ = std::make_shared<AvatarSetupView>();
    // An unknown sex is shown as such, while female_ is false in that case, so the male names are
    // offered.
    view_->setSexValue(profile && profile->sex() ? profile->sex()->val() : Text(Sex::UNKNOWN_VALUE));
    viewFinished_ =
        view_->addEventListener(Text(AvatarSetupEvent::SETUP_FINISHED), weakly(&AvatarSetupMediator::templateChosen));
    followOrientation();
    // The names of the user's sex, once the template list is there.
    auto pool = std::make_shared<ObjectRefImpl>(Text(TEMPLATES_URI));
    // The callbacks hold the view weakly and take female by value. They do not touch the mediator,
    // and an answer that comes after the view is gone changes nothing.
    std::weak_ptr<AvatarSetupView> view = view_;
    const bool female = female_;
    readStored(pool,
               platform::weakly(view,
                                [female](AvatarSetupView* shown, const Value& value) {
                                    auto templates = value.as<AvatarSelectedTemplates>();
                                    // An answer of another type leaves the view without names and
                                    // shows no error.
                                    if (!templates) return;
                                    std::vector<Text> names;
                                    const auto& list =
                                        female ? templates->femaleTemplateNames() : templates->maleTemplateNames();
                                    if (list)
                                        for (const Value& name : list->items())
                                            names.push_back(platform::toDisplayText(name));
                                    shown->setTemplateNames(std::move(names));
                                }),
               platform::weakly(view, [](AvatarSetupView* shown) {
                   shown->displayError(texts::auth::avatarSetup_templatesFailed());
               }));
    Contexts::get(contexts::GuiManager)->as<IGuiManager>().addModalDialog(view_);
}

// Can run several times: after a failed configuration the view stays open, and the next pick
// replaces templateName_ and loads again.
void AvatarSetupMediator::templateChosen(Event& event) {
    auto* chosen = dynamic_cast<AvatarSetupEvent*>(&event);
    if (!chosen || ended_) return;
    templateName_ = chosen->templateName;
    loadTemplateConfig();
}

void AvatarSetupMediator::followOrientation() {
    // Orientation matters on mobile alone; elsewhere the view keeps its own setting and nothing is
    // subscribed.
    if (!features::on(features::mobile)) return;
    view_->setPortrait(!features::on(features::landscape));
    std::weak_ptr<AvatarSetupView> view = view_;
    // The handler reads the feature again instead of taking a value from the event, so the view
    // follows the state at the time of the call.
    orientation_ = features::host().addEventListener(
        Text("landscapeChanged"),
        platform::weakly(view, [](AvatarSetupView* shown) { shown->setPortrait(!features::on(features::landscape)); }));
}

void AvatarSetupMediator::loadTemplateConfig() {
    // A template named "Beach" is read from "object:/Shared/AvatarTemplates/Beach".
    configRef_ = std::make_shared<ObjectRefImpl>(Text("object:" + std::string(UPLOAD_BASE_URL) + templateName_.str()));
    readStored(configRef_, weakly(&AvatarSetupMediator::configArrived), weakly(&AvatarSetupMediator::configFailed));
}

void AvatarSetupMediator::configArrived(const Value& value) {
    if (ended_) return;
    // Kept as a member because the purchase lies between this answer and the storing of the
    // configuration.
    config_ = value.as<AvatarConfig>();
    if (!config_) {
        // The empty value is no fault event, so configFailed() logs the uri without a fault code.
        configFailed(Value());
        return;
    }
    buyItems();
}

void AvatarSetupMediator::configFailed(const Value& event) {
    if (ended_) return;
    const Text uri = configRef_ ? configRef_->uri() : Text();
    if (event.as<platform::FaultEvent>())
        logger().error("Error loading avatar config:\n{0}|{1}\ntemplate uri: {2}",
                       {Value(Text(faultCodeOf(event).str())), Value(Text(faultStringOf(event).str())), Value(uri)});
    else
        logger().error("Error loading avatar config:\ntemplate uri: {0}", {Value(uri)});
    if (view_) {
        // The user may pick again.
        view_->displayError(texts::auth::avatarSetup_configFailed());
        return;
    }
    // Nobody could choose again: the session goes on without the template.
    end();
}

// Puts one request for each sku into a single purchase. The configuration is stored from the
// purchase's answer, so a failed purchase leaves the user's stored configuration as it was.
void AvatarSetupMediator::buyItems() {
    auto requests = std::make_shared<platform::ArrayCollection>();
    for (const Text& sku : skusOf(*config_)) {
        auto request = std::make_shared<LineItemPurchaseRequest>();
        request->setSku(sku);
        requests->addItem(Value(std::static_pointer_cast<Object>(request)));
    }
    // A template without skus needs no purchase, and without this shortcut an empty one would be
    // sent.
    if (requests->length() == 0) {
        storeConfig();
        return;
    }
    try {
        Contexts::get(contexts::Inventory)
            ->as<IInventory>()
            .purchaseByRequest(
                Text(InventoryTag::AVATAR), requests,
                makeResponder(weakly(&AvatarSetupMediator::unlessEnded, &AvatarSetupMediator::storeConfig),
                              weakly(&AvatarSetupMediator::stepFailed, "purchasing skus")),
                PurchaseType::AVATAR_INIT);
    } catch (const std::exception& e) {
        // A call that throws before it is sent ends the set-up just as a fault answer does through
        // stepFailed().
        logger().warn("Error purchasing skus:\n{0}|{1}", {Value(Text("Client.Error")), Value(Text(e.what()))});
        end();
    }
}

void AvatarSetupMediator::storeConfig() {
    // dispose() clears registered_ but does not set ended_, so this stops a set-up that was
    // removed from outside while the purchase was running.
    if (!registered_) return;
    // The file name is joined to getUserDir() without a slash, whereas applyBaseUriAnswer() adds
    // one after buildUserDir(). The two helpers cannot be swapped without changing the path.
    const Text path(ProfileHost::getInstance()->getUserDir(profileId_).str() + "AvatarConfig");
    try {
        ObjectPublisher::publish(
            {std::make_shared<ObjectStoreDescription>(path, Value(std::static_pointer_cast<Object>(config_)), true)},
            kalvoRpcManager(),
            makeResponder(weakly(&AvatarSetupMediator::unlessEnded, &AvatarSetupMediator::setBaseUri),
                          weakly(&AvatarSetupMediator::stepFailed, "saving avatar config")));
    } catch (const std::exception& e) {
        logger().warn("Error saving avatar config:\n{0}|{1}", {Value(Text("Client.Error")), Value(Text(e.what()))});
        end();
    }
}

void AvatarSetupMediator::unlessEnded(void (AvatarSetupMediator::*step)()) {
    if (!ended_) (this->*step)();
}

// The step's text completes the logged sentence: "purchasing skus" gives "Error purchasing skus:"
// followed by the fault's code and text.
void AvatarSetupMediator::stepFailed(const char* step, const Value& event) {
    if (ended_) return;
    logger().warn("Error {0}:\n{1}|{2}",
                  {Value(Text(step)), Value(Text(faultCodeOf(event).str())), Value(Text(faultStringOf(event).str()))});
    end();
}

// The last step does not wait for its answer: the call is sent and the set-up ends at once, so a
// slow server does not hold up the login event.
void AvatarSetupMediator::setBaseUri() {
    const Text baseUri(std::string(BASE_URI_PREFIX) + templateName_.str());
    // Copied for the answer's handler, which must not capture this, since the mediator may be gone
    // by the time it runs.
    const bool update = updateAvatarDescription_;
    const int32_t id = profileId_;
    try {
        auto profiles = sessionstart::remoteService<ProfileService>(Services::PROFILE);
        if (!profiles) throw Error("no remote service " + std::string(Services::PROFILE));
        profiles->setAvatarBaseUri(
            makeResponder([baseUri, update, id](const Value& event) { onAvatarBaseUriSet(event, baseUri, update, id); },
                          nullptr),
            baseUri, true, nullptr, false);
    } catch (const std::exception& e) {
        // The configuration is already stored here, so a call that cannot be sent costs a warning
        // and the set-up still ends normally.
        logger().warn("the avatar base of user {0} was not set: {1}",
                      {Value(static_cast<double>(id)), Value(Text(e.what()))});
    }
    end();
}

void AvatarSetupMediator::onAvatarBaseUriSet(const Value& event, const Text& baseUri, bool updateDescription,
                                             int32_t profileId) {
    try {
        applyBaseUriAnswer(event, baseUri, updateDescription, profileId);
    } catch (const std::exception& e) {
        // The answer is the server's; nothing of its handling may reach the remote call.
        logger().warn("the avatar base answer was not applied: {0}", {Value(Text(e.what()))});
    }
}

void AvatarSetupMediator::applyBaseUriAnswer(const Value& event, const Text& baseUri, bool updateDescription,
                                             int32_t profileId) {
    const Value dir = resultOf(event);
    // The answer has to be the new avatar directory as text; anything else leaves the cached
    // profiles and the description alone.
    if (!dir.isText()) return;
    AvatarDirResetTool::applyAvatarDir(profileId, dir.asText());
    if (!updateDescription) return;
    // The update function captures the loader to keep it alive, because the description may arrive
    // after this function has returned.
    auto loader = std::make_shared<AvatarDescriptionLoader>(profileId);
    auto update = [baseUri, profileId, loader](const std::shared_ptr<AvatarDescription>& description) {
        // A missing or unsuccessful description is not published, so the stored one stays.
        if (!description || !description->success()) return;
        const auto& styles = description->avatarStyles();
        // The first style alone is pointed at the new base and configuration; the others are
        // stored again as they were read.
        auto first = styles && styles->length() > 0 ? styles->items().front().as<AvatarStyle>() : nullptr;
        if (!first) return;
        auto host = ProfileHost::getInstance();
        first->setAvatarBaseUri(baseUri);
        first->setAvatarConfigRef(
            std::make_shared<ObjectRefImpl>(Text("object:" + host->getUserDir(profileId).str() + "AvatarConfig")));
        const std::string path = PathBuilder::buildUserDir(profileId).str() + "/AvatarDescription";
        // Nobody waits for this publish. If it throws, a debug line is written and the reference
        // below is still invalidated.
        try {
            ObjectPublisher::publish({std::make_shared<ObjectStoreDescription>(
                                         Text(path), Value(std::static_pointer_cast<Object>(description)), true)},
                                     kalvoRpcManager(), std::make_shared<FireAndForgetResponder>());
        } catch (const std::exception& e) {
            logger().debug("the avatar description of {0} was not stored: {1}",
                           {Value(static_cast<double>(profileId)), Value(Text(e.what()))});
        }
        // The next reader loads the new description.
        std::make_shared<ObjectRefImpl>(Text("object:" + path))->invalidate();
    };
    std::shared_ptr<AvatarDescription> description;
    try {
        // The update runs on one of two ways: from the answer handler when the data is pending and
        // this returns false, or at the end of this function when the description is at hand.
        if (!readOrRetry([&] { description = loader->getAvatarDescription(); },
                         [update](const Value& answer) { update(resultOf(answer).as<AvatarDescription>()); },
                         [](const Value&) {}))
            return;
    } catch (const std::exception& e) {
        logger().debug("the avatar description of {0} was not read: {1}",
                       {Value(static_cast<double>(profileId)), Value(Text(e.what()))});
        return;
    }
    update(description);
}

void AvatarSetupMediator::end() {
    // Several failures and the normal course can all arrive here; the first one counts.
    if (ended_) return;
    // Set before the event goes out, so a listener that leads back here finds the set-up ended.
    ended_ = true;
    auto context = facade();
    if (!context) return;
    auto self = shared_from_this();  // removal drops the context's reference
    // The order matters: listeners hear the login event while the mediator is still registered,
    // then the login manager hands out the first-session items, and the removal comes last.
    context->dispatchEvent(std::make_shared<Event>(Text(LOGIN_EVENT)));
    if (auto login = std::dynamic_pointer_cast<LoginMediator>(context->retrieveMediator(Text(LoginMediator::NAME))))
        login->initializeStuffIfFirstSession();
    // A listener may already have removed the mediator, in which case dispose() has cleared
    // registered_ and there is nothing left to remove.
    if (registered_) context->removeMediator(Text(NAME));
}

void AvatarSetupMediator::dispose() {
    registered_ = false;
    // Both subscriptions go before the view does, so that taking the view down cannot call back
    // into the set-up.
    orientation_.reset();
    viewFinished_.reset();
    if (view_) {
        try {
            Contexts::get(contexts::GuiManager)->as<IGuiManager>().removeModalDialog(view_);
        } catch (const std::exception& e) {
            // A view that cannot be removed is only traced, so the rest of the clean-up still
            // runs.
            platform::trace(Text(std::string("AvatarSetup: view not removed: ") + e.what()));
        }
        view_.reset();
    }
    pool_.reset();
    configRef_.reset();
}

}  // namespace kalvo
