/*
 * Gathers curtain pictures from three sources and passes them on as curtains. The catalogue is
 * fetched as JSON text, split into entries and given to one GivenCurtainImageLoader per entry; the
 * own VIP background is found through the profile cache and loaded by CurtainPictureLoad; a picked
 * picture comes from the device's media or a local file. The first two append to the caller's
 * lists when their pictures arrive, so the order there follows the loads, not the catalogue. The
 * third goes to a callback. Asynchronous work started here is kept alive by RunningLoads or by the
 * callbacks handed over, not by this class, which has no state.
 */
#include "module/snapshot/curtains/CurtainSources.h"

#include <nlohmann/json.hpp>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/avatar/AvatarViewUtils.h"
#include "core/builder/PathBuilder.h"
#include "core/external/DeviceMedia.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/profile/ProfileHost.h"
#include "core/profile/UserProfileData.h"
#include "core/versioning/Versions.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/ProfileInfo.api.h"
#include "domain/profile/VipMembership.h"
#include "module/snapshot/curtains/CurtainPictureLoad.h"
#include "module/snapshot/curtains/GivenCurtainImageLoader.h"
#include "platform/display/Bitmap.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/media/ImageDecoder.h"
#include "platform/media/Loader.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "uikit/controller/LocalFileRetriever.h"

namespace kalvo::snapshot {

namespace {

const platform::Logger& logger() {
    return *platform::Log::instance().getLogger("com.kalvo.snapshot.CurtainSources");
}

// A JSON value as the client's values: objects dynamic, arrays dense, numbers as doubles.
Value toValue(const nlohmann::json& j) {
    if (j.is_boolean()) return Value(j.get<bool>());
    if (j.is_number()) return Value(j.get<double>());
    if (j.is_string()) return Value(Text(j.get<std::string>()));
    if (j.is_object()) {
        auto object = makeObject();
        for (const auto& [key, item] : j.items()) object->set(Text(key), toValue(item));
        return Value(std::move(object));
    }
    if (j.is_array()) {
        auto array = std::make_shared<Array>();
        for (const auto& item : j) array->push(toValue(item));
        return Value(std::static_pointer_cast<Object>(array));
    }
    // JSON null ends up here.
    return Value::null();
}

// Gives 0 when there is no user context or no authenticated user; loadOwnVipBackground() stops on
// that value.
int32_t ownProfileId() {
    if (auto users = Contexts::available(contexts::User))
        if (auto user = users->as<IUserHost>().authUser()) return user->profileId();
    return 0;
}

}  // namespace

void CurtainSources::startEntries(std::string_view json, const std::shared_ptr<ArrayCollection>& backgrounds,
                                  const std::shared_ptr<ArrayCollection>& foregrounds) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which is
    // tested next.
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        logger().info("the curtain catalogue is no list; no given pictures are offered");
        return;
    }
    for (const auto& item : parsed) {
        const Value entry = toValue(item);
        // An Array is an Object too, so arrays have to be ruled out separately. Texts, numbers and
        // nested lists among the entries are skipped without stopping the rest.
        if (auto object = entry.as<Object>(); object && !entry.as<Array>())
            GivenCurtainImageLoader::start(object, backgrounds, foregrounds);
    }
}

void CurtainSources::loadCatalogue(std::shared_ptr<ArrayCollection> backgrounds,
                                   std::shared_ptr<ArrayCollection> foregrounds) {
    // Keeps the loader and its subscriptions together, so that one hold keeps both alive until an
    // event releases them.
    struct CatalogueLoad {
        std::unique_ptr<platform::URLLoader> loader;
        std::vector<Subscription> listeners;
    };
    auto load = std::make_shared<CatalogueLoad>();
    load->loader = std::make_unique<platform::URLLoader>(platform::HttpClient::of(Runtime::current()));
    RunningLoads::hold(load);
    // The listeners are stored inside the load, so they refer to it weakly; a strong pointer would
    // be a cycle that outlasts the release.
    std::weak_ptr<CatalogueLoad> weak = load;
    load->listeners.push_back(load->loader->addEventListener(
        Text("complete"), platform::weakly(weak, [backgrounds, foregrounds](CatalogueLoad* self, platform::Event&) {
            // The entries start their own loads, which no longer need this one, so it can be
            // released right after.
            startEntries(self->loader->text().view(), backgrounds, foregrounds);
            RunningLoads::release(self);
        })));
    load->listeners.push_back(load->loader->addEventListener(
        Text("ioError"), [release = platform::weakly(weak, [](CatalogueLoad* self) { RunningLoads::release(self); })](
                             platform::Event&) mutable {
            // Logged even once the load is gone; only the release needs it.
            logger().info("no curtain catalogue: no given pictures are offered");
            release();
        }));
    load->loader->load(platform::URLRequest(Versions::getVersionedResourcePath(CATALOGUE)));
}

std::string CurtainSources::vipBackgroundUrl(int32_t profileId, const std::shared_ptr<VipStatus>& status,
                                             double bgPictureVersion) {
    if (!VipMembership::isVip(status)) return {};
    // Written as a negated comparison so that NaN is turned away too. Versions 0, -1 and 2.5 give
    // no address, while 3 gives one that ends in "/Background/AvatarContext/3.jpg".
    if (!(bgPictureVersion > 0) || bgPictureVersion != std::floor(bgPictureVersion)) return {};
    const Text host = AvatarViewUtils::s3SwfUrl();
    if (host.isNull() || host.empty()) return {};
    // The scheme follows the client's own connection, and the cast prints the version without
    // decimals: 3.0 becomes "3".
    return std::string(Mapping::getInstance().isHttps ? "https://" : "http://") + host.str() +
           PathBuilder::buildUserDir(profileId).str() + "/Background/AvatarContext/" +
           std::to_string(static_cast<int64_t>(bgPictureVersion)) + ".jpg";
}

// Works in two stages: the compact profile tells whether the user has VIP status, and the full
// profile supplies the picture version. Each missing piece ends the attempt without an error to
// the caller.
void CurtainSources::loadOwnVipBackground(std::shared_ptr<ArrayCollection> backgrounds) {
    const int32_t id = ownProfileId();
    if (id <= 0 || !backgrounds) return;
    std::shared_ptr<ProfileHost> host;
    try {
        host = ProfileHost::getInstance();
    } catch (const Error& e) {
        logger().debug("no profile cache, no own VIP background: {0}", {Value(Text(e.what()))});
        return;
    }
    // While the own compact profile is still loading, the picture is skipped.
    auto base = platform::readOr([&] { return host->getBaseProfileInfo(id); }, nullptr);
    if (!base) {
        logger().debug("the own profile is still loading: no own VIP background");
        return;
    }
    // Tested before the full profile is read, so users without VIP status go no further;
    // vipBackgroundUrl() tests the same status again.
    if (!VipMembership::isVip(base->vipStatus())) return;
    auto data = host->getUserProfileData(id);
    if (!data) return;
    // Used by both the immediate read and the retry. It copies the id, list and status, so it does
    // not depend on this call still running. A null profile gives an empty address and ends here.
    auto go = [id, backgrounds, status = base->vipStatus()](const std::shared_ptr<IProfileInfo>& full) {
        const std::string url = full ? vipBackgroundUrl(id, status, full->bgPictureVersion()) : std::string();
        logger().debug("the own VIP background: \"{0}\"", {Value(Text(url))});
        if (url.empty()) return;
        // The failure details are ignored; the list grows only if a curtain could be made from the
        // picture.
        CurtainPictureLoad::start(url, [backgrounds](platform::BitmapDataPtr picture, const auto&) {
            auto img = CurtainImage::fromPicture(std::move(picture));
            if (img) backgrounds->addItem(rows::curtain(Text(rows::BKG), img));
        });
    };
    // The waiting callback holds the profile data weakly, so it does not keep the data alive; if
    // the data goes first, no picture is added.
    std::weak_ptr<UserProfileData> weakData = data;
    // The full profile may still be on its way: the picture follows once it is there.
    platform::readOrRetry([&] { go(data->profileInfo()); },
                          platform::weakly(weakData, [go](UserProfileData* d, const Value&) {
                              // Reads the profile afresh from the data object instead of using the
                              // value passed in.
                              platform::readIfLoaded([&] { go(d->profileInfo()); });
                          }));
}

// Shared end of both picking paths. Null when fromPicture() makes no curtain of the picture, and
// the callers then stay silent.
CurtainImagePtr CurtainSources::ownPictureFromBitmap(platform::BitmapDataPtr picture) {
    auto img = CurtainImage::fromPicture(std::move(picture));
    if (img) img->setRemovable(true);
    return img;
}

CurtainImagePtr CurtainSources::ownPictureFromBytes(std::span<const uint8_t> bytes) {
    auto picture = platform::ImageDecoder::decodeOrWarn(bytes, logger(), "the chosen curtain picture");
    return picture ? ownPictureFromBitmap(std::move(picture)) : nullptr;
}

// The device's own image browser is preferred, and there the picture arrives already decoded as
// the loader's content. The file path delivers raw bytes that still have to be decoded. In both,
// picked is called only with a curtain, never with null.
void CurtainSources::pickOwnPicture(Picked picked) {
    if (auto media = DeviceMedia::instance(); media && media->supportsBrowseForImage()) {
        media->browseForImage([picked](const std::shared_ptr<Loader>& loader) {
            auto bitmap = loader ? std::dynamic_pointer_cast<platform::Bitmap>(loader->content()) : nullptr;
            if (auto img = ownPictureFromBitmap(bitmap ? bitmap->bitmapData() : nullptr)) picked(img);
        });
        return;
    }
    // On mobile without an image browser there is no fallback: the call ends and picked is never
    // called.
    if (features::on(features::mobile)) return;
    LocalFileRetriever::getInstance()->retrieveFileLocally(
        [picked](std::shared_ptr<ByteArray> bytes) {
            if (!bytes) return;
            if (auto img = ownPictureFromBytes(bytes->view())) picked(img);
        },
        {{Text("images"), Text("*.jpeg;*.jpg;*.JPG;*.JPEG;*.png;*.PNG")}});
}

}  // namespace kalvo::snapshot
