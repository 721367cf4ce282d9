/*
 * Turns one catalogue entry into a given curtain and adds it to the lists its flags name. start()
 * creates the loader and begin() checks the path, holds the loader in RunningLoads and starts a
 * CurtainPictureLoad, whose result comes back to ended(). Every route closes with finish(), which
 * drops the entry and the lists. Failures are only logged, so one bad entry does not affect the
 * others.
 */
#include "module/snapshot/curtains/GivenCurtainImageLoader.h"

#include "core/versioning/Versions.h"
#include "module/snapshot/curtains/CurtainImage.h"
#include "module/snapshot/curtains/CurtainPictureLoad.h"
#include "platform/log/Log.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::snapshot {

namespace {

const platform::Logger& logger() {
    return *platform::Log::instance().getLogger("com.kalvo.snapshot.GivenCurtainImageLoader");
}

// Only a real boolean true counts; a missing field, the number 1 or the text "true" gives false.
bool flag(const Object& entry, std::string_view name) {
    const Value v = entry.get(name);
    return v.isBool() && v.asBool();
}

Text urlOf(const Object& entry) {
    const Value v = entry.get("url");
    return v.isText() ? v.asText() : Text();
}

}  // namespace

// Accepts relative paths made of plain segments, such as "a/b.jpg". A colon is refused because it
// could start a scheme or drive, as are backslashes and control characters.
bool GivenCurtainImageLoader::isSafePicturePath(std::string_view url) {
    if (url.empty() || url.front() == '/') return false;
    // The cast matters where char is signed: bytes of non-ASCII letters would be negative there
    // and count as control characters.
    for (const char c : url)
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    std::size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/" the second round starts at 2, finds an empty
    // segment and refuses the path. "a//b" and "a/../b" fail in the same test.
    while (start <= url.size()) {
        const std::size_t end = std::min(url.find('/', start), url.size());
        const std::string_view segment = url.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

void GivenCurtainImageLoader::start(const std::shared_ptr<Object>& entry, std::shared_ptr<ArrayCollection> backgrounds,
                                    std::shared_ptr<ArrayCollection> foregrounds) {
    if (!entry) return;
    auto loader = std::make_shared<GivenCurtainImageLoader>(entry, std::move(backgrounds), std::move(foregrounds));
    loader->begin();
}

GivenCurtainImageLoader::GivenCurtainImageLoader(std::shared_ptr<Object> entry,
                                                 std::shared_ptr<ArrayCollection> backgrounds,
                                                 std::shared_ptr<ArrayCollection> foregrounds)
    : entry_(std::move(entry)), backgrounds_(std::move(backgrounds)), foregrounds_(std::move(foregrounds)) {}

void GivenCurtainImageLoader::begin() {
    const Text url = urlOf(*entry_);
    // Only a picture below the resource base is fetched: an entry cannot send the client elsewhere.
    if (!isSafePicturePath(url.view())) {
        logger().warn(kWarning, {Value(Text("invalidUrl")), Value(0), Value(url.isNull() ? Text("") : url)});
        return finish();
    }
    running_ = true;
    // Needed because the callback below holds this loader only weakly; without the hold it would
    // be gone when start() returns.
    RunningLoads::hold(shared_from_this());
    std::weak_ptr<GivenCurtainImageLoader> weak = weak_from_this();
    CurtainPictureLoad::start(Versions::getVersionedResourcePath(url.view()),
                              platform::weakly(weak, &GivenCurtainImageLoader::ended));
}

void GivenCurtainImageLoader::ended(platform::BitmapDataPtr picture, const CurtainPictureLoad::Failure& failure) {
    if (!picture) {
        // The entry is read for the log before finish() drops it.
        logger().warn(kWarning, {Value(failure.kind), Value(failure.errorID), Value(urlOf(*entry_))});
        return finish();
    }
    auto img = CurtainImage::fromPicture(std::move(picture));
    if (!img) {
        logger().warn(kWarning, {Value(Text("notOffered")), Value(0), Value(urlOf(*entry_))});
        return finish();
    }
    img->setIsGiven(true);
    img->setIsVIP(flag(*entry_, "vip"));
    // An entry with both flags lands in both lists with the same curtain object, so a later change
    // to it shows in both.
    if (flag(*entry_, "bkg") && backgrounds_) backgrounds_->addItem(rows::curtain(Text(rows::BKG), img));
    if (flag(*entry_, "frg") && foregrounds_) foregrounds_->addItem(rows::curtain(Text(rows::FRG), img));
    const Value scale = entry_->get("scale");
    // An unknown or missing mode leaves the curtain's default in place.
    if (scale.isText() && CurtainImage::isScaleMode(scale.asText().view())) img->setScaleMode(scale.asText());
    finish();
}

void GivenCurtainImageLoader::finish() {
    entry_.reset();
    backgrounds_.reset();
    foregrounds_.reset();
    // A path refused in begin() was never held, so there is nothing to release. Otherwise the
    // release comes in a later turn, and this object stays valid until then.
    if (running_) RunningLoads::release(this);
    running_ = false;
}

}  // namespace kalvo::snapshot
