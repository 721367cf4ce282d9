/*
 * Captures the target as a still picture and passes it on in three ways. Each action calls check()
 * first, which reuses the cached bitmap or draws a new one, and stops when there is none. Sharing
 * and saving use the capture at full size, while the album gets two JPEG records scaled by
 * resizeAndCompress(). The buttons are made once in createChildren(), where the host is asked
 * about sharing, so the host has to be set before that for the share button to show.
 */
#include "module/snapshot/picture/TakePictureComponent.h"

#include <cmath>

#include "core/features/FeatureHost.h"
#include "domain/Core.gen.h"
#include "module/snapshot/Snapshot.texts.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/geom/Matrix.h"
#include "platform/log/Log.h"
#include "platform/render/JpegCodec.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ByteArray.h"
#include "texts/Shared.texts.h"
#include "uikit/controller/LocalFileSaver.h"
#include "uikit/view/controls/Button.h"

namespace kalvo::snapshot {

namespace {

const platform::Logger& logger() {
    return *platform::Log::instance().getLogger("com.kalvo.snapshot.TakePictureComponent");
}

// Read anew on each call: createChildren() uses it to hide the download button, addToAlbum() to
// decide on the minimize event.
bool mobile() {
    return features::on(features::mobile);
}

// The target's size in whole pixels, fractions cut off.
std::pair<int, int> sizeOf(const platform::DisplayObject& target) {
    const auto* component = dynamic_cast<const platform::UIComponent*>(&target);
    const double w = component ? component->width() : target.width();
    const double h = component ? component->height() : target.height();
    // Written as a negated comparison so that NaN also counts as empty; a width of 0.8 does too.
    if (!(w >= 1) || !(h >= 1)) return {0, 0};
    // The upper bound keeps the conversion to int in range; check() refuses such sizes afterwards.
    // 639.9 becomes 639.
    return {static_cast<int>(std::min(w, 1e9)), static_cast<int>(std::min(h, 1e9))};
}

}  // namespace

TakePictureComponent::TakePictureComponent() {
    setPercentWidth(100);
}

TakePictureComponent::~TakePictureComponent() = default;

void TakePictureComponent::createChildren() {
    // Read once: a share context loaded later is not offered for the life of the window.
    canShare_ = false;
    if (auto host = host_.lock()) {
        try {
            // An Error thrown here only leaves sharing off; the bar is still built.
            canShare_ = host->canShareImage();
        } catch (const Error& e) {
            logger().info("the share context cannot tell whether pictures are shared: {0}", {Value(Text(e.what()))});
        }
    }
    canDownload_ = !mobile();
    auto make = [this](texts::TextRef<0> label) {
        auto button = std::make_shared<uikit::Button>();
        button->setLabel(label());
        addChild(button);
        return button;
    };
    shareButton_ = make(texts::snapshot::sharePictureLabel);
    shareButton_->setName(Text("shareButton"));
    // The button exists even when hidden, so layout and listeners need no null checks.
    shareButton_->setVisible(canShare_);
    downloadButton_ = make(texts::snapshot::downloadPictureLabel);
    downloadButton_->setVisible(canDownload_);
    albumButton_ = make(texts::snapshot::addToGalleryLabel);
    backButton_ = std::make_shared<uikit::Button>();
    backButton_->setLabel(texts::toolbar::generalBack);
    addChild(backButton_);
    auto weak = weakOf(this);
    auto onClick = [&](const std::shared_ptr<uikit::Button>& button, void (TakePictureComponent::*action)()) {
        partListeners_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, action)));
    };
    onClick(shareButton_, &TakePictureComponent::share);
    onClick(downloadButton_, &TakePictureComponent::saveToDevice);
    onClick(albumButton_, &TakePictureComponent::addToAlbum);
    partListeners_.push_back(
        backButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &TakePictureComponent::goBack)));
}

// Lays the visible buttons out from the left with gaps of 10 and the back button from the right.
// Hidden ones take no room: without sharing, a download button 100 wide sits at x = 10 and the
// album button at 120.
void TakePictureComponent::updateDisplayList(double w, double h) {
    double x = 10;
    for (const auto& button : {shareButton_, downloadButton_, albumButton_}) {
        if (!button->visible()) continue;
        button->setActualSize(std::max(uikit::Button::MIN_WIDTH, button->getExplicitOrMeasuredWidth()),
                              uikit::Button::HEIGHT);
        button->move(x, h - BAR_HEIGHT + 5);
        x += button->width() + 10;
    }
    backButton_->setActualSize(std::max(uikit::Button::MIN_WIDTH, backButton_->getExplicitOrMeasuredWidth()),
                               uikit::Button::HEIGHT);
    backButton_->move(w - backButton_->width() - 10, h - BAR_HEIGHT + 5);
}

// Keeps a successful capture in bmp_ until changed() drops it, so repeated actions work on the
// same picture. A refused size is not remembered, and the next call measures the target again.
platform::BitmapDataPtr TakePictureComponent::check() {
    if (bmp_ || !target_) return bmp_;
    const auto [w, h] = sizeOf(*target_);
    // An empty area gives no picture: nothing to share, save or add.
    if (w <= 0 || h <= 0) return nullptr;
    // The product is formed in 64 bits, as two int sides could overflow. The sides may equal their
    // limit, the pixel count may not.
    if (w > platform::BitmapData::kMaxSide || h > platform::BitmapData::kMaxSide ||
        int64_t(w) * h >= platform::BitmapData::kMaxPixels) {
        logger().warn("the picture area is too large to be captured: {0} x {1}", {Value(w), Value(h)});
        return nullptr;
    }
    // The bitmap is opaque and starts black, so places the target leaves uncovered come out black,
    // which suits JPEG with its lack of transparency.
    auto capture = std::make_shared<platform::BitmapData>(w, h, false, 0xFF000000);
    capture->draw(*target_, {}, nullptr, platform::BlendMode::Normal, nullptr, true);
    bmp_ = std::move(capture);
    return bmp_;
}

// The smaller of the two ratios wins, so both sides fit. 800 x 600 in a box of 90 x 70 gives
// min(0.1125, 0.1167) = 0.1125, thus 90 x 67, the fraction of 67.5 being cut off.
std::pair<int, int> TakePictureComponent::fittedSize(int w, int h, uint32_t maxWidth, uint32_t maxHeight) {
    if (w <= 0 || h <= 0) return {0, 0};
    const double scale = std::min(double(maxWidth) / w, double(maxHeight) / h);
    return {static_cast<int>(w * scale), static_cast<int>(h * scale)};
}

// Works on the cached capture only and does not make one, so check() has to come first.
std::vector<uint8_t> TakePictureComponent::resizeAndCompress(uint32_t maxWidth, uint32_t maxHeight) {
    if (!bmp_) return {};
    const auto [fw, fh] = fittedSize(bmp_->width(), bmp_->height(), maxWidth, maxHeight);
    // A very flat capture can lose a side: 2000 x 10 in 90 x 70 scales by 0.045 to a height of
    // 0.45, which is cut to 0 and gives no bytes.
    if (fw <= 0 || fh <= 0) return {};
    // The drawing uses the uncut scale, the same for both axes, so cutting the size to whole
    // pixels does not distort the picture.
    const double scale = std::min(double(maxWidth) / bmp_->width(), double(maxHeight) / bmp_->height());
    platform::BitmapData fitted(fw, fh, false, 0xFF000000);
    platform::Bitmap source(bmp_, true);
    platform::Matrix m;
    m.scale(scale, scale);
    fitted.draw(source, m, nullptr, platform::BlendMode::Normal, nullptr, true);
    return JpegCodec::encode(fitted, JPEG_QUALITY);
}

void TakePictureComponent::share() {
    auto picture = check();
    if (!picture || !canShare_) return;
    if (auto host = host_.lock()) host->shareImage(picture);
}

Text TakePictureComponent::suggestedFileName() {
    const Text name = texts::snapshot::downloadFileName();
    // A null or empty text falls back to a fixed name, so the suggestion is not just the
    // extension.
    const std::string base = name.isNull() || name.empty() ? std::string("kalvo-snapshot") : name.str();
    return Text(LocalFileSaver::safeFileName(base) + ".jpg");
}

void TakePictureComponent::saveToDevice() {
    auto picture = check();
    if (!picture) return;
    LocalFileSaver::getInstance()->save(JpegCodec::encode(*picture, JPEG_QUALITY), suggestedFileName());
}

// Builds one JPEG file object for the album; the marker, set to "1" in its metadata, tells photo
// and thumbnail apart.
std::shared_ptr<S3File> TakePictureComponent::record(const char* marker, uint32_t maxWidth, uint32_t maxHeight) {
    auto file = std::make_shared<S3File>();
    auto meta = makeObject();
    meta->set(Text(marker), Value(Text("1")));
    file->setMetaData(std::move(meta));
    file->setContentType(Text("image/jpeg"));
    auto bytes = std::make_shared<ByteArray>();
    bytes->writeBytes(resizeAndCompress(maxWidth, maxHeight));
    // Writing leaves the position at the end, so it is set back for readers to start at the first
    // byte.
    bytes->setPosition(0);
    file->setData(std::move(bytes));
    return file;
}

// Only announces the wish; the component changes nothing about itself.
void TakePictureComponent::goBack() {
    dispatchEvent(std::make_shared<platform::Event>(Text(BACK)));
}

void TakePictureComponent::addToAlbum() {
    if (!check()) return;
    // Both records are finished before the minimize event goes out, so nothing its listeners do to
    // the picture area or the cache can affect them.
    auto photo = record("isphoto", PHOTO_WIDTH, PHOTO_HEIGHT);
    auto thumb = record("isthumb", THUMB_WIDTH, THUMB_HEIGHT);
    if (mobile()) dispatchEvent(std::make_shared<platform::Event>(Text(MINIMIZE), true, true));
    auto data = makeObject();
    data->set(Text("image"), Value(std::static_pointer_cast<Object>(photo)));
    data->set(Text("thumb"), Value(std::static_pointer_cast<Object>(thumb)));
    if (auto host = host_.lock()) host->addToAlbum(Value(std::move(data)));
}

}  // namespace kalvo::snapshot
