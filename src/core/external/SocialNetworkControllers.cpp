/*
 * Gives each social network a controller that registers itself under a feature switch, supplies
 * icon classes and chooses the kind of wall post. Facebook has its own controller, which talks to
 * the hosting page; the other networks share one template, steered by a SocialNetworkDescription
 * and a base class. initialize() sets up the photo id table where the base has one, then registers
 * the controller. getPostStrategy makes the post that its caller fills in and starts, and a
 * photo-media post comes back to the controller for its picture id.
 */
#include "core/external/SocialNetworkControllers.h"

#include <array>
#include <type_traits>

#include "core/external/HostingPage.h"
#include "core/external/PostStrategy.h"
#include "core/external/SocialNetworkUtils.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/value/Coerce.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// A network's icon: a tile in the network's colour with a lighter band, in the small size shown
// on pictures of network friends or the large one.
struct SocialNetworkIconStyle {
    // The class name the icon's ClassInfo reports. It is a view, so it must point at text that
    // outlives the class, as the literals below do.
    std::string_view qualifiedName;
    // Red, green and blue without alpha; picture() adds the opaque alpha byte.
    uint32_t colour;
    int size;
};

constexpr int kSmall = 16;
constexpr int kLarge = 32;

// The style is a template argument taken by reference, so each style object yields a class of its
// own with its own ClassInfo. That is why the small and large icons of a network are separate
// styles.
template <const SocialNetworkIconStyle& S>
class SocialNetworkIcon final : public Bitmap {
public:
    // picture() is static, so it can run before the Bitmap base has been constructed.
    SocialNetworkIcon() : Bitmap(picture()) {}
    static const ClassInfo& classInfoStatic() {
        // Built once per style on first use and then shared. The factory lets an icon be created
        // from its ClassInfo alone, without naming the C++ type.
        static const ClassInfo info(
            {.qualifiedName = S.qualifiedName, .base = &Bitmap::classInfoStatic(), .factory = [] {
                 return std::static_pointer_cast<Object>(std::make_shared<SocialNetworkIcon>());
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

private:
    // Draws the tile afresh for each icon, so no two icons share pixels. The colour is made opaque
    // first: 0x3B5998 becomes 0xFF3B5998.
    static BitmapDataPtr picture() {
        auto data = std::make_shared<BitmapData>(S.size, S.size, true, 0xFF000000 | S.colour);
        // The band is the bottom quarter: rows 12 to 15 of a 16 pixel tile, rows 24 to 31 of a 32
        // pixel one.
        const int band = S.size / 4;
        data->fillRect(Rectangle{0, S.size - band, S.size, band}, 0xFFFFFFFF);
        return data;
    }
};

// These styles must stay namespace-level constants, because a reference template argument needs an
// object with static storage.
constexpr SocialNetworkIconStyle facebookIcon{"com.kalvo.core.socialnetworks::FacebookIcon", 0x3B5998, kSmall};
constexpr SocialNetworkIconStyle facebookIconLarge{"com.kalvo.core.socialnetworks::FacebookIconLarge", 0x3B5998,
                                                   kLarge};
constexpr SocialNetworkIconStyle ulmaroskIcon{"com.kalvo.core.socialnetworks::UlmaroskIcon", 0xE8731C, kSmall};
constexpr SocialNetworkIconStyle ulmaroskIconLarge{"com.kalvo.core.socialnetworks::UlmaroskIconLarge", 0xE8731C,
                                                   kLarge};
constexpr SocialNetworkIconStyle peltorisIcon{"com.kalvo.core.socialnetworks::PeltorisIcon", 0x2E8B57, kSmall};
constexpr SocialNetworkIconStyle peltorisIconLarge{"com.kalvo.core.socialnetworks::PeltorisIconLarge", 0x2E8B57,
                                                   kLarge};
constexpr SocialNetworkIconStyle hanvoltIcon{"com.kalvo.core.socialnetworks::HanvoltIcon", 0xB22222, kSmall};
constexpr SocialNetworkIconStyle hanvoltIconLarge{"com.kalvo.core.socialnetworks::HanvoltIconLarge", 0xB22222, kLarge};
constexpr SocialNetworkIconStyle wexaIcon{"com.kalvo.core.socialnetworks::WexaIcon", 0x6A5ACD, kSmall};
constexpr SocialNetworkIconStyle wexaIconLarge{"com.kalvo.core.socialnetworks::WexaIconLarge", 0x6A5ACD, kLarge};
constexpr SocialNetworkIconStyle sorvatIcon{"com.kalvo.core.socialnetworks::SorvatIcon", 0x008B8B, kSmall};
constexpr SocialNetworkIconStyle sorvatIconLarge{"com.kalvo.core.socialnetworks::SorvatIconLarge", 0x008B8B, kLarge};
constexpr SocialNetworkIconStyle jaspIcon{"com.kalvo.core.socialnetworks::JaspIcon", 0xDAA520, kSmall};
constexpr SocialNetworkIconStyle jaspIconLarge{"com.kalvo.core.socialnetworks::JaspIconLarge", 0xDAA520, kLarge};

// Wraps the icon's class as a plain function, so a description can store its address and the
// ClassInfo is not built until someone asks for the icon.
template <const SocialNetworkIconStyle& S>
const ClassInfo& iconOf() {
    return SocialNetworkIcon<S>::classInfoStatic();
}

// A null function means the network has no icon and gives a null class object; Kimbel relies on
// this for both sizes.
std::shared_ptr<ClassObject> classObjectOf(const ClassInfo& (*cls)()) {
    return cls ? std::make_shared<ClassObject>(cls()) : nullptr;
}

// The parent class reported to the runtime. A network built on ControllerMediator reports Object
// as its parent, so the mediator does not appear in the class chain even though it is the C++
// base.
template <class Base>
const ClassInfo& baseClassOf() {
    if constexpr (std::is_base_of_v<SocialNetworkPhotoMediaController, Base>)
        return SocialNetworkPhotoMediaController::classInfoStatic();
    else
        return Object::classInfoStatic();
}

// Needs a controller already owned by a shared_ptr, since shared_from_this() has nothing to share
// before that. It therefore belongs in initialize() and not in a constructor. The cast turns the
// shared base pointer into the interface that the registry takes.
template <class Self>
void registerNetwork(Self& self, features::Switch feature) {
    SocialNetworkUtils::addSocialNetworkController(
        std::dynamic_pointer_cast<ISocialNetworkController>(self.shared_from_this()), feature);
}

}  // namespace

// --- Facebook

void FacebookController::initialize() {
    registerNetwork(*this, features::facebookIntegration);
}

// The first result is remembered, a false one too, and later calls return it without asking the
// page again. With the feature off the page is not called at all. This differs from
// isFacebookConnected(), which reads the page's answer.
bool FacebookController::isConnectAvailable() {
    if (connectKnown_) return connectAvailable_;
    // Whether the page could be asked at all; its answer is whether the user is connected.
    connectAvailable_ = features::on(features::facebookIntegration) && HostingPage::callQuietly("fb_connectStatus", {});
    connectKnown_ = true;
    return connectAvailable_;
}

std::shared_ptr<ClassObject> FacebookController::iconClass() {
    return classObjectOf(&iconOf<facebookIcon>);
}

std::shared_ptr<ClassObject> FacebookController::iconLargeClass() {
    return classObjectOf(&iconOf<facebookIconLarge>);
}

std::shared_ptr<PostStrategy> FacebookController::getPostStrategy(std::shared_ptr<WallPostType> postKind,
                                                                  Text postIndex) {
    return std::make_shared<PostStrategy>(std::move(postKind), std::move(postIndex));
}

// Asks the page on every call, so a user who connects later is noticed. No answer counts as not
// connected.
bool FacebookController::isFacebookConnected() {
    if (!features::on(features::facebookIntegration)) return false;
    const auto answer = HostingPage::callForAnswer("fb_connectStatus", {});
    return answer && toBoolean(*answer);
}

// The eight texts reach the page function by position, so their order is part of the contract with
// the page. Null texts are passed along and not dropped, which keeps the later ones in place.
void FacebookController::postToOwnFeed(Text text1, Text text2, Text text3, Text text4, Text text5, Text text6,
                                       Text text7, Text text8) {
    postToPage("postToOwnFeed", {Value(text1), Value(text2), Value(text3), Value(text4), Value(text5), Value(text6),
                                 Value(text7), Value(text8)});
}

void FacebookController::postToOwnFeedDirect(Text text1, Text text2, Text text3, Text text4, Text text5, Text text6,
                                             Text text7, Text text8) {
    postToPage("postToOwnFeedDirect", {Value(text1), Value(text2), Value(text3), Value(text4), Value(text5),
                                       Value(text6), Value(text7), Value(text8)});
}

// Shared by both feed functions. Nothing is sent, and the caller is not told, when
// isConnectAvailable() is false.
void FacebookController::postToPage(std::string_view function, const std::array<Value, 8>& texts) {
    if (isConnectAvailable()) HostingPage::callQuietly(function, texts);
}

bool FacebookController::isFacebookCanvas() {
    auto context = facade();
    const Text canvas = context ? context->getParameter(Text(CANVAS_PARAMETER)) : Text();
    // The parameter must be exactly "true"; "TRUE" or "1" do not count. The page is asked last, so
    // a client without the parameter makes no page call here. A missing facade leaves the text
    // null and the answer false.
    return !canvas.isNull() && canvas.view() == "true" && isFacebookConnected();
}

void FacebookController::giftUsers() {
    if (isConnectAvailable()) HostingPage::callQuietly("fb_giftUsers", {});
}

// --- the photo-media base

void SocialNetworkPhotoMediaController::initialize() {
    // The platform key is the main domain up to its first dot: "abc.def" gives "abc", and a domain
    // without a dot is used whole because substr then runs to the end. The key selects this
    // platform's row in the id table, so addPhotoMediaId must be given the same spelling.
    const Text& domain = Mapping::getInstance().mainDomain;
    if (domain.isNull() || domain.empty()) {
        platformKey_ = Text("kalvo");
    } else {
        const std::string_view d = domain.view();
        platformKey_ = Text(std::string(d.substr(0, d.find('.'))));
    }
    // Starts an empty table, replacing an existing one, so ids have to be added after initialize()
    // to be kept.
    table_ = std::make_unique<Table>();
}

void SocialNetworkPhotoMediaController::dispose() {
    // From here generatePhotoMediaId gives null, and photo-media posts fall back to their own
    // imageId.
    table_.reset();
}

// Looks up the id by platform key, then by the post type's value. Null means there is no table, no
// type, no row for the platform or no id for the type. find is used on both levels because
// operator[] would add empty entries while reading.
Text SocialNetworkPhotoMediaController::generatePhotoMediaId(std::shared_ptr<WallPostType> postKind) {
    if (!table_ || !postKind) return Text();
    auto platform = table_->find(platformKey_.str());
    if (platform == table_->end()) return Text();
    auto id = platform->second.find(postKind->val().str());
    return id == platform->second.end() ? Text() : id->second;
}

void SocialNetworkPhotoMediaController::addPhotoMediaId(Text platform, Text postKind, Text photoId) {
    // Ids may arrive while there is no table, so one is made on demand. Adding the same platform
    // and post kind again replaces the earlier id.
    if (!table_) table_ = std::make_unique<Table>();
    (*table_)[platform.str()][postKind.str()] = std::move(photoId);
}

// --- the partner networks

template <class Base, const SocialNetworkDescription& D>
const ClassInfo& PartnerNetworkController<Base, D>::classInfoStatic() {
    // Being a static inside a template member, this exists once per pair of base and description,
    // so each network has its own ClassInfo.
    static const ClassInfo info({.qualifiedName = D.qualifiedName, .base = &baseClassOf<Base>(), .factory = [] {
                                     return std::static_pointer_cast<Object>(
                                         std::make_shared<PartnerNetworkController>());
                                 }});
    return info;
}

template <class Base, const SocialNetworkDescription& D>
std::vector<const InterfaceDesc*> PartnerNetworkController<Base, D>::listNotificationInterests() const {
    // The description's flag decides this, not the base class. Kimbel, Ulmarosk and Sorvat have
    // the photo-media base and its table, yet do not list the photo-media interface; Wexa does.
    if (D.answersPhotoMedia) return {&ISocialNetworkController::desc, &ISocialNetworkPhotoMediaController::desc};
    return {&ISocialNetworkController::desc};
}

template <class Base, const SocialNetworkDescription& D>
void PartnerNetworkController<Base, D>::initialize() {
    // The table and platform key are set up before registration, so the controller can already
    // answer for photo ids when others find it. For a ControllerMediator base the call is compiled
    // out.
    if constexpr (std::is_base_of_v<SocialNetworkPhotoMediaController, Base>) Base::initialize();
    registerNetwork(*this, D.feature);
}

template <class Base, const SocialNetworkDescription& D>
void PartnerNetworkController<Base, D>::dispose() {
    // Drops the photo id table where the base has one; the other networks have nothing to release
    // here.
    if constexpr (std::is_base_of_v<SocialNetworkPhotoMediaController, Base>) Base::dispose();
}

template <class Base, const SocialNetworkDescription& D>
std::shared_ptr<ClassObject> PartnerNetworkController<Base, D>::iconClass() {
    return classObjectOf(D.icon);
}

template <class Base, const SocialNetworkDescription& D>
std::shared_ptr<ClassObject> PartnerNetworkController<Base, D>::iconLargeClass() {
    return classObjectOf(D.iconLarge);
}

// Chooses the strategy class from the description. The arguments are moved in whichever branch
// returns, and each call takes one branch, so the final return still finds them intact after a
// break.
template <class Base, const SocialNetworkDescription& D>
std::shared_ptr<PostStrategy> PartnerNetworkController<Base, D>::getPostStrategy(std::shared_ptr<WallPostType> postKind,
                                                                                 Text postIndex) {
    using Post = SocialNetworkDescription::Post;
    switch (D.post) {
        case Post::NoPhoto:
            return std::make_shared<NoPhotoPostStrategy>(std::move(postKind), std::move(postIndex));
        case Post::NoPost:
            return std::make_shared<NoPostStrategy>(std::move(postKind), std::move(postIndex));
        case Post::PhotoMedia:
            // The description alone is not enough: with a base that has no photo ids this branch
            // is compiled out and the network gets a plain post.
            if constexpr (std::is_base_of_v<SocialNetworkPhotoMediaController, Base>) {
                // The strategy keeps the controller weakly, so a post waiting to be sent does not
                // prolong the controller's life.
                auto self = std::dynamic_pointer_cast<ISocialNetworkPhotoMediaController>(this->shared_from_this());
                return std::make_shared<PhotoMediaPostStrategy>(std::move(postKind), std::move(self),
                                                                std::move(postIndex));
            }
            break;
        // Listed without a default, so a compiler that checks enum switches can point out a newly
        // added kind.
        case Post::Plain:
            break;
    }
    return std::make_shared<PostStrategy>(std::move(postKind), std::move(postIndex));
}

using Post = SocialNetworkDescription::Post;

// The fields are positional, so a new entry must keep this order. Kimbel has null icon functions,
// which makes both icon getters return null.
const SocialNetworkDescription kimbelNetwork{"com.kalvo.core.socialnetworks::KimbelController",
                                             "KimbelController",
                                             features::kimbelIntegration,
                                             "kimbel",
                                             "KIMBEL",
                                             nullptr,
                                             nullptr,
                                             Post::Plain,
                                             false};
// The fifth field is not simply the fourth in capitals: here it is "Ulmarosk", and for Hanvolt it
// is "HVLT". Neither can be derived from the other.
const SocialNetworkDescription ulmaroskNetwork{"com.kalvo.core.socialnetworks::UlmaroskController",
                                               "UlmaroskController",
                                               features::ulmaroskIntegration,
                                               "ulmarosk",
                                               "Ulmarosk",
                                               &iconOf<ulmaroskIcon>,
                                               &iconOf<ulmaroskIconLarge>,
                                               Post::Plain,
                                               false};
const SocialNetworkDescription peltorisNetwork{"com.kalvo.core.socialnetworks::PeltorisController",
                                               "PeltorisController",
                                               features::peltorisIntegration,
                                               "peltoris",
                                               "PELTORIS",
                                               &iconOf<peltorisIcon>,
                                               &iconOf<peltorisIconLarge>,
                                               Post::NoPhoto,
                                               false};
// NoPost means that starting a post hands nothing to a page or web view but still tracks the
// attempt.
const SocialNetworkDescription hanvoltNetwork{"com.kalvo.core.socialnetworks::HanvoltController",
                                              "HanvoltController",
                                              features::hanvoltIntegration,
                                              "hanvolt",
                                              "HVLT",
                                              &iconOf<hanvoltIcon>,
                                              &iconOf<hanvoltIconLarge>,
                                              Post::NoPost,
                                              false};
// PhotoMedia works together with the photo-media base in the instantiation below. Posts take their
// picture from the controller's table, and the last field lists the matching interface.
const SocialNetworkDescription wexaNetwork{"com.kalvo.core.socialnetworks::WexaController",
                                           "WexaController",
                                           features::wexaIntegration,
                                           "wexa",
                                           "WEXA",
                                           &iconOf<wexaIcon>,
                                           &iconOf<wexaIconLarge>,
                                           Post::PhotoMedia,
                                           true};
// Plain posts name the caller's imageId as their picture and do not consult the table, although
// this network's base has one.
const SocialNetworkDescription sorvatNetwork{"com.kalvo.core.socialnetworks::SorvatController",
                                             "SorvatController",
                                             features::sorvatIntegration,
                                             "sorvat",
                                             "SORVAT",
                                             &iconOf<sorvatIcon>,
                                             &iconOf<sorvatIconLarge>,
                                             Post::Plain,
                                             false};
const SocialNetworkDescription jaspNetwork{"com.kalvo.core.socialnetworks::JaspController",
                                           "JaspController",
                                           features::jaspIntegration,
                                           "jasp",
                                           "JASP",
                                           &iconOf<jaspIcon>,
                                           &iconOf<jaspIconLarge>,
                                           Post::NoPhoto,
                                           false};

// The template's member bodies live in this source file, so each network needs its line here for
// other sources to link against it. The first argument decides whether the controller carries a
// photo id table.
template class PartnerNetworkController<SocialNetworkPhotoMediaController, kimbelNetwork>;
template class PartnerNetworkController<SocialNetworkPhotoMediaController, ulmaroskNetwork>;
// Peltoris, Hanvolt and Jasp post without a picture or not at all, so the plain mediator base is
// enough for them.
template class PartnerNetworkController<ControllerMediator, peltorisNetwork>;
template class PartnerNetworkController<ControllerMediator, hanvoltNetwork>;
template class PartnerNetworkController<SocialNetworkPhotoMediaController, wexaNetwork>;
template class PartnerNetworkController<SocialNetworkPhotoMediaController, sorvatNetwork>;
template class PartnerNetworkController<ControllerMediator, jaspNetwork>;

}  // namespace kalvo
