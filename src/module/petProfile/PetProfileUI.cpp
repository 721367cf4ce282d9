/*
 * Draws the pet's card and turns its clicks into host calls or events. Model changes lead to
 * refresh(), which rewrites the texts and bars and subscribes anew to the profiles, while
 * updateButtons() alone decides what can be clicked, from the room, ownership, stroking and user
 * level state. Profile reads that need the cache pass a callback that starts the same method
 * again, guarded by closed_. The host must be set before the first model, and close() ends the
 * card's work by dropping the model, the form and the watches on them.
 */
#include "module/petProfile/PetProfileUI.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/forms/FormEvent.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "module/petProfile/DirectPurchasePetEvent.h"
#include "module/petProfile/IPetCardHost.h"
#include "module/petProfile/PawWithNumber.h"
#include "module/petProfile/PetCategoryButton.h"
#include "module/petProfile/PetProfile.texts.h"
#include "module/petProfile/PetProfileProxy.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/Trazer.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/ColorProgressBar.h"
#include "uikit/view/controls/EditTextValueButton.h"
#include "uikit/view/controls/LinkLabel.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo {

namespace {

std::shared_ptr<platform::Label> label(const char* name, const Text& text = Text("")) {
    auto l = std::make_shared<platform::Label>();
    l->setName(Text(name));
    l->setSelectable(false);
    l->setText(text);
    return l;
}

// The range is the value at which the bar is full: 100 for happiness and energy, XP_RANGE for
// experience. The colour is stored as a double because it travels in a Value.
std::shared_ptr<ColorProgressBar> bar(const char* name, bool useFormula, double range, uint32_t color) {
    auto b = std::make_shared<ColorProgressBar>();
    b->setName(Text(name));
    b->setUseFormula(useFormula);
    b->setMaxProgressValue(range);
    b->setStyle(Text("barColor"), Value(static_cast<double>(color)));
    return b;
}

std::shared_ptr<LazyImage> picture(const char* name, const char* art) {
    auto image = std::make_shared<LazyImage>();
    image->setName(Text(name));
    image->setSource(Value(Text(std::string("com.kalvo.uikit.assets::") + art)));
    return image;
}

std::shared_ptr<PetCategoryButton> categoryButton(const char* name, const char* art) {
    auto button = std::make_shared<PetCategoryButton>();
    button->setName(Text(name));
    button->setIconClass(Value(Text(std::string("com.kalvo.uikit.assets::") + art)));
    // NAN means that there is no number to show. Of the four buttons made here, the stroke button
    // alone is given a count later, in refresh().
    button->setGreenBoxContent(NAN);
    return button;
}

// Wraps the host's cache proxy in a new stub on each call. The result is null when the host has
// gone or has no cache, so callers test it before they read.
std::shared_ptr<IProfileHost::Stub> profileCache(const std::weak_ptr<IPetCardHost>& host) {
    auto shown = host.lock();
    auto proxy = shown ? shown->profileCache() : nullptr;
    return proxy ? std::make_shared<IProfileHost::Stub>(proxy) : nullptr;
}

}  // namespace

// Builds the controls with their fixed texts and wires their events; they join the display list
// later, in createChildren(). Values that depend on the pet are filled in by refresh().
PetProfileUI::PetProfileUI()
    : gender_(label("gender")),
      petname_(label("petname")),
      petType_(label("petType")),
      ownerCaption_(label("petOwnerNameLabel")),
      editButton_(std::make_shared<EditTextValueButton>()),
      petOwnerName_(std::make_shared<uikit::LinkLabel>()),
      preview_(std::make_shared<LazyQueuedImage>()),
      purchaseImage_(picture("purchaseImage", "IconPets24x24")),
      happinessIcon_(picture("happinessIcon", "HighscoreTabSocialPoints")),
      energyIcon_(picture("energyIcon", "EnergyIconStandard")),
      levelPaw_(std::make_shared<PawWithNumber>()),
      xpBar_(bar("xpBar", false, XP_RANGE, 0x3F6FD8)),
      happinessBar_(bar("happinessBar", false, 100, 0xD94F70)),
      energyBar_(bar("energyBar", false, 100, 0x6BBF3A)),
      ageLabel_(label("ageLabel", texts::petProfile::age())),
      ageValue_(label("ageCanvas")),
      strokedLabel_(label("strokedLabel", texts::petProfile::stroked())),
      strokedValue_(label("strokedValue")),
      strokeButton_(categoryButton("strokeButton", "PetProfileComeHere")),
      feedButton_(categoryButton("feedButton", "PetProfileBeg")),
      shopButton_(categoryButton("shopButton", "PetProfileBasket")),
      trickButton_(categoryButton("trickButton", "PetProfileJump")) {
    setName(Text("petProfileUI"));
    petname_->setWidth(NAME_WIDTH);
    editButton_->setName(Text("editButton"));
    editButton_->setPropertyName(Text("name"));
    editButton_->commitOnChange = true;
    editButton_->inputWidth = NAME_WIDTH;
    editButton_->inputHeight = 21;
    editButton_->yOffset = 5;
    editButton_->setStyle(Text("inputStyleName"), Value(Text("formTextInput")));
    petOwnerName_->setName(Text("petOwnerName"));
    preview_->setName(Text("preview"));
    preview_->setScaleContent(true);
    preview_->setButtonMode(true);
    purchaseImage_->setButtonMode(true);
    levelPaw_->setName(Text("levelPaw"));
    // Until the pet is known the tip shows without its name.
    levelPaw_->setToolTip(findText(texts::petProfile::BUNDLE, Text(texts::petProfile::keys::level_tooltip)));
    shopButton_->setToolTip(texts::petProfile::shop_tooltip());
    trickButton_->setToolTip(texts::petProfile::trick_tooltip());

    listenClick(strokeButton_->button(), &PetProfileUI::stroke);
    listenClick(feedButton_->button(), &PetProfileUI::feed);
    listenClick(shopButton_->button(), &PetProfileUI::openShop);
    listenClick(trickButton_->button(), &PetProfileUI::tricks);
    listenClick(preview_, &PetProfileUI::pictureClicked);
    listenClick(purchaseImage_, &PetProfileUI::purchaseImageClicked);
    listenClick(petOwnerName_, &PetProfileUI::ownerClicked);
    controls_.push_back(
        editButton_->addEventListener(Text(EditTextValueButton::EDIT_CLICKED), [this](platform::Event&) {
            if (auto* self = this) self->editClicked();
        }));
    // A changed name has a different width, so a new layout pass is requested to move the rename
    // control.
    controls_.push_back(editButton_->addEventListener(Text(EditTextValueButton::CHANGE), [this](platform::Event&) {
        if (auto* self = this) self->invalidateDisplayList();
    }));
    // The picture brightens under the pointer.
    controls_.push_back(preview_->addEventListener(Text(platform::MouseEvent::ROLL_OVER), [this](platform::Event&) {
        auto* self = this;
        if (!self) return;
        ColorTransform bright;
        bright.redOffset = bright.greenOffset = bright.blueOffset = 25;
        self->preview_->setColorTransform(bright);
    }));
    controls_.push_back(preview_->addEventListener(Text(platform::MouseEvent::ROLL_OUT), [this](platform::Event&) {
        if (auto* self = this) self->preview_->setColorTransform(ColorTransform{});
    }));
    // Gives the buttons a consistent starting state before any pet, host or user level is known.
    updateButtons();
}

PetProfileUI::~PetProfileUI() = default;

// Binds a click to a member function. The closed_ test is needed because close() leaves these
// subscriptions in place: a click that arrives afterwards does nothing.
void PetProfileUI::listenClick(const std::shared_ptr<platform::UIComponent>& control, void (PetProfileUI::*action)()) {
    controls_.push_back(control->addEventListener(Text(platform::MouseEvent::CLICK), [this, action](platform::Event&) {
        if (auto* self = this; self && !self->closed_) ((*self).*action)();
    }));
}

// --- inputs

void PetProfileUI::setHost(std::weak_ptr<IPetCardHost> host) {
    // The card holds the host weakly and does not keep it alive. Each action locks it again and
    // gives up quietly if it has gone.
    host_ = std::move(host);
}

// Call setHost() before the first call of this method. The flag below is raised before the host is
// looked up, so a first call without a host loads no user, later calls do not try again, and the
// feed button stays disabled.
void PetProfileUI::setProfileProxy(std::shared_ptr<PetProfileProxy> proxy) {
    // The signed-on user's compact profile is taken once, when the card is first given its pet.
    if (!authUserAsked_ && !closed_) {
        authUserAsked_ = true;
        loadBaseAuthUser();
    }
    // Giving the same proxy again is free: the watches and the shown values stay as they are.
    if (proxy == profileProxy_) return;
    profileProxy_ = std::move(proxy);
    watchModel();
    refresh();
}

void PetProfileUI::setIsOwnPetProfile(bool v) {
    isOwnPetProfile_ = v;
    updateButtons();
}

// The buttons are brought up to date before the event goes out, so listeners find them in the new
// state. There is no comparison with the old value, so the event is raised on every call, even for
// an unchanged flag.
void PetProfileUI::setIsPetInRoom(bool v) {
    isPetInRoom_ = v;
    updateButtons();
    dispatchEvent(std::make_shared<platform::Event>(Text(IS_PET_IN_ROOM_CHANGED)));
}

// Moves the subscription to the current proxy. The old one is dropped first, or a replaced model
// would go on refreshing this card.
void PetProfileUI::watchModel() {
    modelWatch_.clear();
    if (!profileProxy_) return refresh();
    const auto weak = platform::weakOf(this);
    modelWatch_.push_back(profileProxy_->addEventListener(
        Text("propertyChange"), platform::weakly(weak, [](PetProfileUI* self, platform::Event& e) {
            auto* change = dynamic_cast<platform::PropertyChangeEvent*>(&e);
            if (!change) return;
            const auto property = change->property().view();
            // Only a replaced profile object needs a refresh here. Changes inside a profile are
            // heard through petWatch_, and the presence in the room comes in through
            // setIsPetInRoom().
            if (property == "petProfile" || property == "petBaseProfile") self->refresh();
        })));
}

// Finds the owner from the best source at hand: the full profile, then the compact one, then the
// pet id. This gives an answer even before a profile has arrived. Zero means unknown, and callers
// treat it as a reason to stop.
int32_t PetProfileUI::ownerId() const {
    if (!profileProxy_) return 0;
    if (const auto& full = profileProxy_->petProfile(); full && full->owner() > 0) return full->owner();
    if (const auto& base = profileProxy_->petBaseProfile(); base && base->owner() > 0) return base->owner();
    // The pet id starts with its owner's profile id.
    const std::string id = profileProxy_->petProfileId().isNull() ? std::string() : profileProxy_->petProfileId().str();
    const auto dash = id.find('-');
    // At most nine digits are accepted, because 999999999 still fits in an int32_t while ten
    // digits might not. An id without a dash, or one that starts with it, gives 0.
    if (dash == std::string::npos || dash == 0 || dash > 9) return 0;
    int32_t owner = 0;
    // For "1234-7" the loop builds 1, 12, 123, 1234. Any other character before the dash makes the
    // whole result 0, so "12a-7" names no owner.
    for (std::size_t i = 0; i < dash; ++i) {
        if (id[i] < '0' || id[i] > '9') return 0;
        owner = owner * 10 + (id[i] - '0');
    }
    return owner;
}

// Rewrites the card from whatever part of the model is present. A missing profile leaves its own
// fields as they were, so the compact and the full profile may arrive in either order. Every
// watched change runs the whole method again.
void PetProfileUI::refresh() {
    // Dropped first and built again below. Otherwise each refresh would add another set of
    // listeners, and profiles that were replaced would still be heard.
    petWatch_.clear();
    const auto full = profileProxy_ ? profileProxy_->petProfile() : nullptr;
    const auto base = profileProxy_ ? profileProxy_->petBaseProfile() : nullptr;
    const auto weak = platform::weakOf(this);
    auto again = weakly(weak, &PetProfileUI::refresh);
    if (base) {
        for (const char* type : {"nameChanged", "avatarDirChanged"})
            petWatch_.push_back(base->addEventListener(Text(type), again));
        petname_->setText(base->name().isNull() ? Text("") : base->name());
        // A missing sex, like any value other than the female one, shows the male sign.
        const bool female = base->sex() && base->sex()->val().view() == AvatarSex::FEMALE_VALUE;
        gender_->setText(Text(female ? "\u2640" : "\u2642"));
        // Without a directory the previous picture stays, instead of a path made of the file name
        // alone being requested.
        if (!base->avatarDir().isNull() && !base->avatarDir().empty())
            preview_->setSource(Value(Text(base->avatarDir().str() + "/thumb/preview_150.png")));
    }
    // The tips take the name from the compact profile even where the numbers come from the full
    // one; until it is there they are built with an empty name.
    const Text name = base && !base->name().isNull() ? base->name() : Text("");
    if (full) {
        for (const char* type : {"petLevelChanged", "xpChanged", "happinessChanged", "energyChanged",
                                 "totalStrokesChanged", "localStrokeCountChanged"})
            petWatch_.push_back(full->addEventListener(Text(type), again));
        levelPaw_->setPawValue(full->level());
        xpBar_->setCurrentProgressValue(full->xp());
        happinessBar_->setCurrentProgressValue(full->happiness());
        energyBar_->setCurrentProgressValue(full->energy());
        ageValue_->setText(Text(std::to_string(full->age()) + " " + texts::petProfile::ageDays().str()));
        strokedValue_->setText(
            Text(std::to_string(full->totalStrokes()) + " " + texts::petProfile::strokeTimes().str()));
        petType_->setText(full->petType().isNull() ? Text("") : findText(texts::petProfile::BUNDLE, full->petType()));
        // Clamped at zero, so a count above the daily limit never shows as a negative number of
        // strokes left.
        const int32_t left = std::max(0, STROKES_PER_DAY - full->localStrokeCount());
        strokeButton_->setGreenBoxContent(left);
        strokeButton_->setToolTip(texts::petProfile::stroke_tooltip(Value(name), Value(left)));
    }
    levelPaw_->setToolTip(texts::petProfile::level_tooltip(Value(name)));
    happinessBar_->setToolTip(texts::petProfile::happiness_tooltip(Value(name)));
    energyBar_->setToolTip(texts::petProfile::energy_tooltip(Value(name)));
    ownerCaption_->setText(texts::petProfile::owner);
    showOwnerName();
    updateButtons();
    // The name may have a new length, and the rename control is placed by it.
    invalidateDisplayList();
}

// Fills in the owner's name from the profile cache. With no known owner or no cache the label
// keeps its text; a later refresh() tries again.
void PetProfileUI::showOwnerName() {
    const int32_t owner = ownerId();
    auto cache = profileCache(host_);
    if (owner <= 0 || !cache) return;
    const auto weak = platform::weakOf(this);
    platform::readOrRetry(
        [&] {
            if (auto profile = cache->getBaseProfileInfo(owner)) petOwnerName_->setText(profile->name());
        },
        platform::weaklyGuarded(
            weak, [](PetProfileUI& s) { return !s.closed_; },
            [](PetProfileUI* self, const Value&) { self->showOwnerName(); }));
}

// Reads the signed-on user's compact profile, whose level unlocks feeding. Without a host, user or
// cache it returns with baseAuthUser_ unset, which updateButtons() treats as a level that is too
// low.
void PetProfileUI::loadBaseAuthUser() {
    auto host = host_.lock();
    auto user = host ? host->authUser() : nullptr;
    auto cache = profileCache(host_);
    if (!user || !cache) return;
    const int32_t id = user->profileId();
    const auto weak = platform::weakOf(this);
    platform::readOrRetry(
        [&] {
            baseAuthUser_ = cache->getBaseProfileInfo(id);
            dispatchPropertyChange(Text("baseAuthUser"), Value(), Value());
            // The user's level decides the feed button, and the user may rise while the card shows.
            if (auto observable = std::dynamic_pointer_cast<platform::EventDispatcher>(baseAuthUser_))
                userLevelWatch_ =
                    observable->addEventListener(Text("propertyChange"), weakly(weak, &PetProfileUI::updateButtons));
            updateButtons();
        },
        platform::weaklyGuarded(
            weak, [](PetProfileUI& s) { return !s.closed_; },
            [](PetProfileUI* self, const Value&) { self->loadBaseAuthUser(); }));
}

// The one place that derives the buttons' state, so every change to one of its inputs must be
// followed by a call. For someone else's pet in the room, with the level reached, stroking and
// feeding are enabled and tricks are not. Away from the room only the shop button remains enabled.
void PetProfileUI::updateButtons() {
    const bool levelReached = baseAuthUser_ && baseAuthUser_->level() >= FEED_LEVEL;
    // While a stroke awaits its answer the button is off, so a second click cannot send another
    // request.
    strokeButton_->setEnabled(isPetInRoom_ && !isStroking_);
    feedButton_->setEnabled(isPetInRoom_ && levelReached);
    const Text name =
        profileProxy_ && profileProxy_->petBaseProfile() ? profileProxy_->petBaseProfile()->name() : Text("");
    // The tip follows the level alone: a user who has reached it sees the normal feed tip even
    // while the pet is away and the button is disabled.
    feedButton_->setToolTip(levelReached ? texts::petProfile::feed_tooltip(Value(name))
                                         : texts::petProfile::feedRestriction_tooltip(Value(name)));
    trickButton_->setEnabled(isPetInRoom_ && isOwnPetProfile_);
    shopButton_->setEnabled(true);
    editButton_->setVisible(isOwnPetProfile_);
    // Taken out of the layout as well as hidden, so that it claims no room on another user's pet.
    editButton_->setIncludeInLayout(isOwnPetProfile_);
    for (const auto& button : {strokeButton_, feedButton_, shopButton_, trickButton_})
        button->isOwnPetProfile = isOwnPetProfile_;
}

// --- actions

void PetProfileUI::setStroking(bool v) {
    if (v == isStroking_) return;
    isStroking_ = v;
    dispatchPropertyChange(Text("isStroking"), Value(!v), Value(v));
    updateButtons();
}

// Disables the button, asks the host to stroke the pet and enables the button again on the answer.
// Success and failure share one responder, since either ends the wait; the new stroke count
// reaches the card through the profile's own events.
void PetProfileUI::stroke() {
    if (!profileProxy_) return;
    auto host = host_.lock();
    if (!host) return;
    // Must come before the host call. If the answer arrived during that call, raising the flag
    // afterwards would leave the button disabled.
    setStroking(true);
    const auto weak = platform::weakOf(this);
    auto done = weakly(weak, &PetProfileUI::setStroking, false);
    // A false result means that the request was not taken up, so the flag is lowered here and not
    // left to wait for an answer.
    if (!host->strokePet(profileProxy_->petProfileId(), makeResponder(done, done))) setStroking(false);
}

// Only asks for the "feedState" view by an event; the card sends no food itself. tricks() does the
// same with "trickState".
void PetProfileUI::feed() {
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(CHANGE_STATE), Value(Text("feedState"))));
}

void PetProfileUI::tricks() {
    Trazer::traze(Value(std::static_pointer_cast<Object>(shared_from_this())), {Value(Text("trick"))});
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(CHANGE_STATE), Value(Text("trickState"))));
}

// For the user's own pet the id is enough to open the pet shop. The gift shop for another user's
// pet needs the full profile, so until that has loaded the click has no effect.
void PetProfileUI::openShop() {
    if (!profileProxy_) return;
    auto host = host_.lock();
    if (!host) return;
    if (isOwnPetProfile_) return host->openPetShop(profileProxy_->petProfileId());
    if (auto pet = profileProxy_->petProfile()) host->openPetGiftShop(pet);
}

// The picture of an own pet leads to the shop, while that of another user's pet starts a direct
// purchase. The small purchase icon starts the purchase in both cases.
void PetProfileUI::pictureClicked() {
    if (isOwnPetProfile_) return openShop();
    directPurchase();
}

void PetProfileUI::purchaseImageClicked() {
    directPurchase();
}

// Raises the purchase event with the owner's name, which must be read from the cache first. An
// unknown owner or a missing cache ends it without an event.
void PetProfileUI::directPurchase() {
    const int32_t owner = ownerId();
    auto cache = profileCache(host_);
    if (owner <= 0 || !cache) return;
    const auto weak = platform::weakOf(this);
    platform::readOrRetry(
        [&] {
            // The event is raised after the read and inside the same step, so a read that throws
            // sends nothing. If the cache returns no profile, the event still goes out, with a
            // null name.
            auto profile = cache->getBaseProfileInfo(owner);
            const Text name = profile ? profile->name() : Text();
            dispatchEvent(std::make_shared<DirectPurchasePetEvent>(Text(DirectPurchasePetEvent::DIRECT_PURCHASE_PET),
                                                                   name, true));
        },
        platform::weaklyGuarded(
            weak, [](PetProfileUI& s) { return !s.closed_; },
            [](PetProfileUI* self, const Value&) { self->directPurchase(); }));
}

void PetProfileUI::ownerClicked() {
    const int32_t owner = ownerId();
    auto host = host_.lock();
    if (owner <= 0 || !host) return;
    host->showProfile(owner);
}

// Creates the rename form on the first click that finds a compact profile. Later clicks return at
// once, because form_ is kept until close().
void PetProfileUI::editClicked() {
    if (form_ || !profileProxy_ || !profileProxy_->petBaseProfile()) return;
    form_ = std::make_shared<PetProfileUpdateForm>();
    // The form is given its profile before the edit button receives it, so the button never sees a
    // form without data.
    form_->initForm(profileProxy_->petBaseProfile());
    form_->setFormUIComponent(std::static_pointer_cast<platform::UIComponent>(shared_from_this()));
    editButton_->setForm(form_);
    const auto weak = platform::weakOf(this);
    formWatch_ = form_->addEventListener(Text(FormEvent::COMMITED), weakly(weak, &PetProfileUI::nameStored));
    dispatchPropertyChange(Text("form"), Value(), Value(std::static_pointer_cast<Object>(form_)));
}

void PetProfileUI::nameStored() {
    // The form wrote the new name into the compact profile; the room hears of it.
    dispatchEvent(std::make_shared<platform::Event>(Text(PET_NAME_EDITED), true));
    invalidateDisplayList();
}

// Raises closed_ first, so that callbacks still under way are turned away by their guards.
// Dropping the proxy also makes ownerId() return 0. Nothing here lowers the flag again, so a
// closed card is not reused.
void PetProfileUI::close() {
    closed_ = true;
    baseAuthUser_.reset();
    profileProxy_.reset();
    formWatch_.reset();
    userLevelWatch_.reset();
    modelWatch_.clear();
    petWatch_.clear();
    form_.reset();
    // The edit button holds the form too, so it has to let go of it separately, and it stops
    // watching its text input.
    editButton_->setForm(nullptr);
    editButton_->unwatchTextInput();
}

// --- layout

void PetProfileUI::createChildren() {
    // A parent on the first child shows that the children were added before; a repeated call then
    // adds nothing twice.
    if (petname_->parent()) return;
    // The element type is spelled out because the controls have different classes and a plain
    // braced list could not deduce a common one.
    for (const std::shared_ptr<platform::UIComponent>& child :
         std::initializer_list<std::shared_ptr<platform::UIComponent>>{
             gender_,       petname_,       editButton_, petType_,    ownerCaption_,  petOwnerName_,
             preview_,      purchaseImage_, levelPaw_,   xpBar_,      happinessIcon_, happinessBar_,
             energyIcon_,   energyBar_,     ageLabel_,   ageValue_,   strokedLabel_,  strokedValue_,
             strokeButton_, feedButton_,    shopButton_, trickButton_})
        addChild(child);
}

void PetProfileUI::placeRenameControl() {
    // The control follows the end of the name and never moves past the label.
    petname_->validateNow();
    // Without a text field the width counts as 0 and the control sits RENAME_GAP from the label's
    // left edge.
    const double textWidth = petname_->textField() ? petname_->textField()->textWidth() : 0;
    editButton_->move(petname_->x() + std::min(textWidth, petname_->width()) + RENAME_GAP, petname_->y());
    editButton_->setActualSize(EditTextValueButton::SIZE, EditTextValueButton::SIZE);
}

// Most positions are fixed. The preview and its purchase icon depend on the width, and the button
// row on both width and height.
void PetProfileUI::updateDisplayList(double w, double h) {
    gender_->move(0, 0);
    gender_->setActualSize(20, 18);
    petname_->move(22, 0);
    petname_->setActualSize(NAME_WIDTH, 18);
    // Must follow the two lines above, since it reads the label's position and width.
    placeRenameControl();
    petType_->move(22, 20);
    petType_->setActualSize(170, 18);
    ownerCaption_->move(0, 40);
    ownerCaption_->setActualSize(60, 18);
    petOwnerName_->move(62, 40);
    petOwnerName_->setActualSize(140, 18);
    // The picture keeps to the right edge but never starts left of 200, clear of the bars that end
    // at 184. A width of 400 puts it at 250; any width below 350 leaves it at 200.
    const double previewX = std::max(200.0, w - 150);
    preview_->move(previewX, 0);
    preview_->setActualSize(150, 175);
    // Sets the icon into the lower right corner of the 150 by 175 picture.
    purchaseImage_->move(previewX + 150 - 24, 175 - 24);
    purchaseImage_->setActualSize(24, 24);
    levelPaw_->move(0, 64);
    levelPaw_->setActualSize(PawWithNumber::SIZE, PawWithNumber::SIZE);
    xpBar_->move(34, 72);
    xpBar_->setActualSize(150, 12);
    happinessIcon_->move(0, 100);
    happinessIcon_->setActualSize(20, 20);
    happinessBar_->move(34, 104);
    happinessBar_->setActualSize(150, 12);
    energyIcon_->move(0, 124);
    energyIcon_->setActualSize(20, 20);
    energyBar_->move(34, 128);
    energyBar_->setActualSize(150, 12);
    ageLabel_->move(0, 150);
    ageLabel_->setActualSize(80, 18);
    ageValue_->move(84, 150);
    ageValue_->setActualSize(100, 18);
    strokedLabel_->move(0, 170);
    strokedLabel_->setActualSize(80, 18);
    strokedValue_->move(84, 170);
    strokedValue_->setActualSize(100, 18);
    // Four buttons across the panel, 4 apart; the tricks button 85 wide.
    const double gap = 4, tricksWidth = 85;
    // With w = 400 this is (400 - 12 - 85) / 3 = 101, so the buttons start at 0, 105 and 210 and
    // the tricks button fills 315 to 400. Rounding down keeps whole sizes; at 402 the two spare
    // units stay free on the right.
    const double other = std::floor((w - 3 * gap - tricksWidth) / 3);
    const double top = h - PetCategoryButton::HEIGHT;
    double x = 0;
    for (const auto& button : {strokeButton_, feedButton_, shopButton_}) {
        button->move(x, top);
        button->setActualSize(other, PetCategoryButton::HEIGHT);
        x += other + gap;
    }
    trickButton_->move(x, top);
    trickButton_->setActualSize(tricksWidth, PetCategoryButton::HEIGHT);
}

}  // namespace kalvo
