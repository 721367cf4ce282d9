/*
 * Stocks the avatar shop of the test world and dresses its users, so that client requests for
 * categories, products, prices, styles and looks find matching data. The helpers build typed
 * values that encode turns into AMF3 bytes for the repository, while the path methods give the
 * stored objects and the previews one set of names. plant runs plantCatalogue and then sets the
 * main user's level, status and balance; plantLook and plantLookWithFailingDescription give any
 * user a single look. The default body parts and the shirts of the styles are only referred to by
 * sku here, so they must be planted from the table of AvatarProducts as well.
 */
#include "support/smallworld/AvatarShop.h"

#include <utility>
#include <vector>

#include "platform/amf/Amf3Writer.h"
#include "platform/value/ArrayCollection.h"
#include "support/PictureBytes.h"
#include "support/avatars/AvatarFiles.h"
#include "support/smallworld/AvatarProducts.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldReply.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/S3Service.h"
#include "support/world/services/ShopService.h"

namespace kalvo::testing {

namespace {

// The folder below which the look, description and configuration paths of SmallWorld::kUserId lie.
// The plantLook methods build the same layout from the user id they are given.
std::string userDir() {
    return S3Service::userDir(SmallWorld::kUserId);
}

// An enum is stored as an object of its own alias with the constant's name in "val", so the sex of
// a figure is an AvatarSex object holding "MALE", not a bare string.
Value enumValue(const char* alias, const char* value) {
    return typedObject(alias, {{"val", Value(Text(value))}});
}

// Wraps the values in an ArrayCollection, which styles, component references and template names
// use; the sku lists of a configuration are plain arrays instead, see texts.
Value collection(const std::vector<Value>& items) {
    auto list = std::make_shared<platform::ArrayCollection>();
    for (const Value& v : items) list->addItem(v);
    return Value(std::static_pointer_cast<Object>(list));
}

Value texts(const std::vector<std::string>& items) {
    auto list = makeArray();
    for (const auto& t : items) list->push(Value(Text(t)));
    return Value(std::static_pointer_cast<Object>(list));
}

// Holds just the address of the component. The sku is not looked up here, so a misspelt one shows
// only when something follows the reference.
Value componentRef(const char* sku) {
    return typedObject("com.kalvo.domain.ObjectRef",
                       {{"uri", Value(Text(AvatarProducts::componentUri(sku)))}, {"isObject", Value(true)}});
}

// Each stored object gets a writer of its own: AMF3 can refer back to strings and objects written
// earlier in the same stream, and a separately stored object must not depend on another one's
// stream.
std::string encode(TestWorld& world, const Value& v) {
    platform::Amf3Writer writer(world.classes());
    writer.writeValue(v);
    return std::string(writer.bytes().begin(), writer.bytes().end());
}

// A stored configuration of the default figure (head, body, legs) of the sex, wearing the skus in
// the torso slot; base: its look folder ("s3:" and the path), empty for none.
Value configuration(const char* sex, const std::vector<std::string>& torso, const std::string& base) {
    // Every slot is present, even when nothing is worn in it. With torso {"av-shirt-green"},
    // "torso" holds that one sku and the other slots hold empty arrays. The string_view makes the
    // comparison one of text, not of pointers.
    auto skus = makeObject();
    for (const char* slot : {"hair", "head", "torso", "trouser", "feet", "extra", "animation", "appearanceEffect"})
        skus->set(Text(slot), texts(std::string_view(slot) == "torso" ? torso : std::vector<std::string>{}));
    std::vector<std::pair<const char*, Value>> members{
        {"type", enumValue("com.kalvo.domain.AvatarType", "TYPE3")},
        {"sex", enumValue("com.kalvo.domain.AvatarSex", sex)},
        {"size", enumValue("com.kalvo.domain.AvatarSize", "M")},
        {"chestSize", enumValue("com.kalvo.domain.AvatarChestSize", "M")},
        {"defaultHeadReferences", collection({componentRef("av-head")})},
        {"defaultTorsoReferences", collection({componentRef("av-body-shirt")})},
        {"defaultTrouserReferences", collection({componentRef("av-legs")})},
        {"compressedSkus", Value(skus)}};
    // Without a base the member is left out altogether, not stored as an empty text. Callers pass
    // the path without its scheme, since "s3:" is added here.
    if (!base.empty()) members.emplace_back("avatarBaseUri", Value(Text("s3:" + base)));
    return typedObject("com.kalvo.domain.AvatarConfig", std::move(members));
}

// The look must be the folder that the style's configuration gets as its base, as both store it as
// avatarBaseUri. It is passed without "s3:".
Value style(const char* name, const std::string& look) {
    return typedObject("com.kalvo.domain.AvatarStyle",
                       {{"name", Value(Text(name))}, {"avatarBaseUri", Value(Text("s3:" + look))}});
}

// A catalogue product of the avatar shop whose figure data AvatarProducts plants.
ShopService::Product catalogProduct(const AvatarProducts::Item& item, std::vector<std::string> tags,
                                    std::map<std::string, std::string> attributes) {
    ShopService::Product p{.id = item.id, .sku = item.sku, .type2 = item.type};
    if (item.effect) {
        // An effect has no component object, so it gets an alias of its own and no uri, the same
        // form in which AvatarProducts adds it to the shop.
        p.type2 = "AVATAR_APPEARANCE";
        p.alias = "com.kalvo.domain.ClientAppearanceProduct";
    } else {
        p.uri = AvatarProducts::componentUri(item.sku);
    }
    // emplace keeps an existing entry, so a title already among the attributes wins over this
    // generated one.
    attributes.emplace("title", std::string("Item ") + item.sku);
    p.attributes = std::move(attributes);
    p.tags = std::move(tags);
    // Only names the picture; plantCatalogue stores it under this address.
    p.image = "resource:/Products/Avatar/" + std::string(item.sku) + ".png";
    return p;
}

// One figure item under three up-cut keys. Planting stores a mesh file for each key but generates
// the figure once, as the files written so far are remembered by figure item.
std::vector<std::pair<const char*, const char*>> maleKeys(const char* figureItem) {
    return {{"MALE_M_M_UPCUT1", figureItem}, {"MALE_M_M_UPCUT2", figureItem}, {"MALE_M_M_UPCUT3", figureItem}};
}

// A style's preview: the default figure, its skin above, its shirt of the colour, its legs below.
std::string stylePreview(uint32_t shirt) {
    // Pixels start at zero and so stay transparent around the figure; the drawn ones get full
    // alpha.
    const int w = AvatarShop::kPreviewWidth, h = AvatarShop::kPreviewHeight;
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w * h), 0);
    for (int y = 0; y < h; ++y) {
        // The bands follow the height in whole numbers: for a height of 80, rows 0 to 19 are skin,
        // 20 to 49 shirt and 50 to 79 legs.
        const uint32_t rgb = y < h / 4       ? AvatarProducts::item("av-head").rgb
                             : y < h * 5 / 8 ? shirt
                                             : AvatarProducts::item("av-legs").rgb;
        // The figure fills the middle half of the width: columns 10 to 29 of a picture 40 wide.
        for (int x = w / 4; x < w * 3 / 4; ++x) pixels[static_cast<std::size_t>(y * w + x)] = 0xFF000000 | rgb;
    }
    const auto png = makePng(w, h, pixels);
    return std::string(png.begin(), png.end());
}

}  // namespace

// Returned without a scheme, because it serves both as a base, where "s3:" is put before it, and
// as the folder to which kPreviewFile is appended.
std::string AvatarShop::dailyLook() {
    return userDir() + "/Avatars/1600000000000";
}

std::string AvatarShop::partyLook() {
    return userDir() + "/Avatars/1600000000001";
}

// Callers put "object:" before this to get the repository key; the same holds for configPath.
std::string AvatarShop::descriptionPath() {
    return userDir() + "/AvatarDescription";
}

// The first style's file has no number and later ones count from two: index 0 gives
// "AvatarConfig", index 1 gives "AvatarConfig2".
std::string AvatarShop::configPath(int styleIndex) {
    return userDir() + "/AvatarConfig" + (styleIndex > 0 ? std::to_string(styleIndex + 1) : std::string());
}

// Gives the user one male style, selected by index 0, with its configuration under the unnumbered
// name that belongs to that index. Description and configuration share the look folder, and both
// must be stored for the style to be complete. For SmallWorld::kUserId these are the same keys
// that plantCatalogue writes.
void AvatarShop::plantLook(TestWorld& world, SmallWorld& small, int32_t userId, const std::vector<std::string>& torso) {
    const std::string dir = S3Service::userDir(userId);
    const std::string look = dir + "/Avatars/1600000000000";
    RepositoryService& repository = small.repositoryService();
    repository.put("object:" + dir + "/AvatarDescription",
                   encode(world, typedObject("com.kalvo.domain.AvatarDescription",
                                             {{"avatarStyles", collection({style(kDailyStyle, look)})},
                                              {"selectedIndex", Value(0)}})));
    repository.put("object:" + dir + "/AvatarConfig", encode(world, configuration("MALE", torso, look)));
}

// Stores the same configuration as plantLook, so the description is the one part of the look whose
// request fails.
void AvatarShop::plantLookWithFailingDescription(TestWorld& world, SmallWorld& small, int32_t userId,
                                                 const std::vector<std::string>& torso) {
    const std::string dir = S3Service::userDir(userId);
    small.repositoryService().put("object:" + dir + "/AvatarConfig",
                                  encode(world, configuration("MALE", torso, dir + "/Avatars/1600000000000")));
    small.repositoryService().putFailing("object:" + dir + "/AvatarDescription");
}

// Use plantCatalogue alone where a test sets up the user's level and money itself; the level and
// group rules of the products are only meaningful against a known profile.
void AvatarShop::plant(TestWorld& world, SmallWorld& small) {
    plantCatalogue(world, small);
    // Smalla: male, level kLevel, no VIP; her coins and dimes, which the session reads at its start.
    small.profileService().setProgress(SmallWorld::kUserId, kLevel, 0);
    small.profileService().setStatus(SmallWorld::kUserId, "", "MALE");
    small.shopService().lineItemPurchases().setBalance(SmallWorld::kUserId, kCoins, kDimes);
    // The coins are given twice, to the shop's purchases above and to this scripted balance reply.
    // Both must come from kCoins, or the client would be told two different amounts.
    world.script(AccountingService::destination, AccountingService::transientBalanceOperation, 1,
                 WorldReply::ok(AccountingService::transientBalance(kCoins, 0, 1)));
}

void AvatarShop::plantCatalogue(TestWorld& world, SmallWorld& small) {
    ShopService& shop = small.shopService();
    RepositoryService& repository = small.repositoryService();

    // Each category uses one constant as both id and tag, and the products below carry the same
    // constants among their tags. The tree covers several forms on purpose of variety: "Everyone"
    // has no sex while its child "Skirts" has one, and neither of these two tags is carried by a
    // product here.
    shop.setShopConfiguration(
        "AVATAR",
        {{.id = "type",
          .children = {
              {.id = kClothesTag,
               .tag = kClothesTag,
               .label = "Clothes",
               .children =
                   {{.id = kMaleTag,
                     .tag = kMaleTag,
                     .label = "Men",
                     .children = {{.id = kMaleTopsTag, .tag = kMaleTopsTag, .label = "Tops", .sex = "MALE"}},
                     .sex = "MALE"},
                    {.id = kFemaleTag, .tag = kFemaleTag, .label = "Women", .sex = "FEMALE"},
                    {.id = kCommonTag,
                     .tag = kCommonTag,
                     .label = "Everyone",
                     .children = {{.id = kFemaleDeepTag, .tag = kFemaleDeepTag, .label = "Skirts", .sex = "FEMALE"}}}}},
              {.id = kAnimationTag,
               .tag = kAnimationTag,
               .label = "Moves",
               .children = {{.id = kAppearanceTag, .tag = kAppearanceTag, .label = "Entrances"}}}}}});

    // The products: their figure data, then their catalogue entries with prices and rules.
    const std::vector<AvatarProducts::Item> items{
        {.sku = kShirt,
         .id = 5201,
         .type = "MALE_TORSO",
         .z = 10,
         .rgb = kShirtRgb,
         .meshes = maleKeys("body+arms"),
         .upcut = 1},
        {.sku = kHair, .id = 5202, .type = "MALE_HAIR", .z = 12, .rgb = kHairRgb, .meshes = maleKeys("head")},
        {.sku = kVipShirt,
         .id = 5203,
         .type = "MALE_TORSO",
         .z = 10,
         .rgb = 0xF0D000,
         .meshes = maleKeys("body+arms"),
         .upcut = 1},
        {.sku = kLevelShirt,
         .id = 5204,
         .type = "MALE_TORSO",
         .z = 10,
         .rgb = 0x00A0F0,
         .meshes = maleKeys("body+arms"),
         .upcut = 1},
        {.sku = kEqualLevelShirt,
         .id = 5205,
         .type = "MALE_TORSO",
         .z = 10,
         .rgb = 0x40F040,
         .meshes = maleKeys("body+arms"),
         .upcut = 1},
        {.sku = kGroupShirt,
         .id = 5206,
         .type = "MALE_TORSO",
         .z = 10,
         .rgb = 0xF04080,
         .meshes = maleKeys("body+arms"),
         .upcut = 1},
        {.sku = kFemaleTop, .id = 5207, .type = "FEMALE_TORSO", .z = 10, .rgb = 0xFF80C0},
        {.sku = kEffect, .id = 5208, .type = "AVATAR_APPEARANCE", .effect = "smallworld.effects::Sparkle"},
    };
    // Attributes are texts, so coins(70) gives {"price", "70"}.
    const auto coins = [](int32_t price) {
        return std::map<std::string, std::string>{{"price", std::to_string(price)}};
    };
    // Keyed by sku, with the tags first and the attributes second. Every entry of items needs a
    // rule here, since at() throws for a missing sku, and every rule needs either "price" or
    // "dimesPrice". The level shirts cover two cases: kEqualLevelShirt asks for exactly the level
    // that plant gives the user, kLevelShirt for a level of its own.
    const std::map<std::string, std::pair<std::vector<std::string>, std::map<std::string, std::string>>> rules{
        {kShirt, {{kClothesTag, kMaleTag, kMaleTopsTag, "sex:male", "virtual:coins"}, coins(kShirtPrice)}},
        {kHair, {{kClothesTag, kMaleTag, "sex:male", "virtual:dimes"}, {{"dimesPrice", std::to_string(kHairDimes)}}}},
        {kVipShirt,
         {{kClothesTag, kMaleTag, "sex:male", "virtual:coins", "virtual:vip"},
          {{"price", "50"}, {"isVip", "true"}, {"reqLevel", "99"}}}},
        {kLevelShirt,
         {{kClothesTag, kMaleTag, "sex:male", "virtual:coins"},
          {{"price", "40"}, {"reqLevel", std::to_string(kLevelShirtLevel)}}}},
        {kEqualLevelShirt,
         {{kClothesTag, kMaleTag, "sex:male", "virtual:coins"},
          {{"price", "10"}, {"reqLevel", std::to_string(kLevel)}}}},
        {kGroupShirt,
         {{kClothesTag, kMaleTag, "sex:male", "virtual:coins"},
          {{"price", "60"}, {"reqElo", std::to_string(kGroupShirtElo)}}}},
        {kFemaleTop, {{kClothesTag, kFemaleTag, "sex:female", "virtual:coins"}, coins(70)}},
        {kEffect, {{kAnimationTag, kAppearanceTag, "sex:male", "sex:female", "virtual:coins"}, coins(kEffectPrice)}},
    };
    std::vector<std::string> hot;
    for (const auto& item : items) {
        // Stores the component, mesh and texture data first; the catalogue entry made below points
        // at the component by the same sku.
        AvatarProducts::plantItem(world, repository, shop, item);
        const auto& [tags, attributes] = rules.at(item.sku);
        ShopService::Product p = catalogProduct(item, tags, attributes);
        // Must come before p is moved into the shop, as it reads the image address from it.
        repository.putPicture(p.image, 74, 94, item.rgb);
        // The purchase price is read back from the attribute the catalogue shows, so the two
        // cannot differ. The hair has "dimesPrice" and is sold for kHairDimes in dimes; the VIP
        // shirt has "price" of "50" and is sold for 50 coins.
        const bool dimes = attributes.count("dimesPrice") > 0;
        shop.lineItemPurchases().setPrice(item.sku, std::stoi(attributes.at(dimes ? "dimesPrice" : "price")), dimes);
        hot.push_back(item.sku);
        shop.addCatalogProduct(std::move(p));
    }
    // The start page lists every item planted above, in the order of items.
    shop.setStartPage("AVATAR", hot);

    // The shirts Smalla's styles wear are hers: men's clothes, as the shop's owned items show them.
    for (const auto& [sku, id] :
         {std::pair{"av-shirt-green", kOwnedGreenShirt}, std::pair{"av-shirt-long", kOwnedLongShirt}}) {
        // Id and type come from the AvatarProducts table, so the owned item is the same product
        // that the configurations below wear. The line item's id is separate and names the owned
        // copy.
        const auto& item = AvatarProducts::item(sku);
        shop.addLineItem("avatar", id,
                         {.id = item.id,
                          .sku = sku,
                          .uri = AvatarProducts::componentUri(sku),
                          .type2 = item.type,
                          .tags = {kClothesTag, kMaleTag, "sex:male"}});
    }

    // Her description with its two styles, and their configurations.
    repository.put("object:" + descriptionPath(),
                   encode(world, typedObject("com.kalvo.domain.AvatarDescription",
                                             {{"avatarStyles", collection({style(kDailyStyle, dailyLook()),
                                                                           style(kPartyStyle, partyLook())})},
                                              {"selectedIndex", Value(0)}})));
    // The number passed to configPath is the style's position in avatarStyles, so reordering the
    // styles means reordering these. Each configuration wears one of the owned shirts and has its
    // style's look folder as base.
    repository.put("object:" + configPath(0), encode(world, configuration("MALE", {"av-shirt-green"}, dailyLook())));
    repository.put("object:" + configPath(1), encode(world, configuration("MALE", {"av-shirt-long"}, partyLook())));
    // Each style's preview picture lies in its look folder on the storage, where the style
    // choosers (the contest's entry panel, the photo booth) load it.
    for (const auto& [look, shirt] : {std::pair{dailyLook(), AvatarProducts::item("av-shirt-green").rgb},
                                      std::pair{partyLook(), AvatarProducts::item("av-shirt-long").rgb}})
        world.addFile(look + kPreviewFile, stylePreview(shirt), "image/png");

    // The shared templates.
    repository.put("object:/Shared/AvatarTemplates/SelectedTemplates",
                   encode(world, typedObject("com.kalvo.domain.AvatarSelectedTemplates",
                                             {{"maleTemplateNames", collection({Value(Text(kMaleDefault))})},
                                              {"femaleTemplateNames", collection({Value(Text(kFemaleDefault))})},
                                              {"defaultMaleTemplateName", Value(Text(kMaleDefault))},
                                              {"defaultFemaleTemplateName", Value(Text(kFemaleDefault))},
                                              {"nakedMaleTemplateName", Value(Text(kMaleNaked))},
                                              {"nakedFemaleTemplateName", Value(Text(kFemaleNaked))}})));
    // The names must be those listed in SelectedTemplates, since they form the repository keys.
    // The torso slot is empty like the others, so the four configurations differ only in sex and
    // in the base folder, which is the template's own path.
    for (const auto& [name, sex] : {std::pair{kMaleDefault, "MALE"}, std::pair{kFemaleDefault, "FEMALE"},
                                    std::pair{kMaleNaked, "MALE"}, std::pair{kFemaleNaked, "FEMALE"}})
        repository.put(std::string("object:/Shared/AvatarTemplates/") + name,
                       encode(world, configuration(sex, {}, std::string("/Shared/AvatarTemplates/") + name)));

    // New looks are served where the stored files are: the small world's avatar file host.
    std::string host = small.avatarFiles().directory("");
    // Cuts four characters without checking them, so the directory's address has to end in exactly
    // "/swf"; what remains is the root that the profile service is given.
    host.erase(host.size() - 4);  // "/swf"
    small.profileService().setAvatarHost(host);
}

}  // namespace kalvo::testing
