// The photo booth's picture: one capture of a 1920 x 1080 picture area (a colour, a zoomed
// background picture, three avatar views of 400 x 475 and a stretched foreground with
// transparency) and both album encodes (640 x 480 and 90 x 70, JPEG quality 80); and the thumbnail
// of a 4000 x 3000 picture as a curtain gets it, alone and with the JPEG decode before it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "module/snapshot/curtains/CurtainImage.h"
#include "module/snapshot/curtains/CurtainImageComponent.h"
#include "module/snapshot/picture/TakePictureComponent.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/media/ImageDecoder.h"
#include "platform/render/JpegCodec.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/value/Runtime.h"
#include "runtime/mvc/KalvoFacade.h"

namespace {

using namespace kalvo;
using platform::BitmapData;

// A picture with detail everywhere, so neither the drawing nor the encoder gets an easy case.
std::shared_ptr<BitmapData> picture(int w, int h, bool holes) {
    auto bd = std::make_shared<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The strict comparisons keep an opaque border of about a tenth on each side. For 400
            // x 475 the hole covers x 41 to 359 and y 48 to 427.
            const bool hole = holes && x > w / 10 && x < w - w / 10 && y > h / 10 && y < h - h / 10;
            // Red rises with x, green with y, and blue is the low byte of x ^ y, which changes
            // from pixel to pixel. At x = 200 of 400, red is 200 * 255 / 400 = 127. The buffer is
            // row by row and takes premultiplied colours.
            bd->data()[y * w + x] =
                hole ? 0u
                     : BitmapData::premultiply(0xFF000000u | (uint32_t(x * 255 / w) << 16) |
                                               (uint32_t(y * 255 / h) << 8) | uint32_t((x ^ y) & 0xFF));
        }
    // The loop wrote straight into the buffer, past the bitmap's setters, so the change is
    // announced once here.
    bd->touch();
    return bd;
}

// A client without launch parameters: the bar asks the contexts whether sharing is there.
class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return {}; }
};

// Member order matters: the scope makes the runtime current before the facade, the stage and the
// components are built, and being destroyed in reverse order they all go before it ends.
struct Booth {
    Runtime runtime;
    Runtime::Scope scope{runtime};
    ProxyRepository repository{&GeneratedCallProxy::make};
    KalvoFacade facade{std::make_shared<NoParameters>(), Value(), 0};
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(1920, 1200);
    std::shared_ptr<platform::Canvas> area = std::make_shared<platform::Canvas>();
    std::shared_ptr<snapshot::TakePictureComponent> bar = std::make_shared<snapshot::TakePictureComponent>();

    // Each call adds its layer on top of the earlier ones, so the order of calls is the stacking
    // order. The percentages become pixels only in a layout pass.
    std::shared_ptr<platform::Canvas> layer() {
        auto l = std::make_shared<platform::Canvas>();
        l->setPercentWidth(100);
        l->setPercentHeight(100);
        area->addChild(l);
        return l;
    }
    // The scale mode is set before the view gets the image, so the view never holds it without its
    // mode.
    void curtain(const std::shared_ptr<platform::Canvas>& into, std::shared_ptr<BitmapData> bd, const char* mode) {
        auto img = snapshot::CurtainImage::fromPicture(std::move(bd));
        img->setScaleMode(Text(mode));
        auto view = std::make_shared<snapshot::CurtainImageComponent>();
        view->setImg(img);
        into->addChild(view);
    }

    Booth() {
        area->setWidth(1920);
        area->setHeight(1080);
        auto bkg = layer();
        bkg->setStyle(Text("backgroundColor"), Value(double(0x336699)));
        curtain(bkg, picture(1600, 1200, false), "zoom");
        auto avatars = layer();
        // The views start at x 300, 800 and 1300 and end at 700, 1200 and 1700; their lower edge
        // is 555 + 475 = 1030. All three lie wholly inside the 1920 x 1080 area.
        for (int i = 0; i < 3; ++i) {
            auto view = std::make_shared<platform::Bitmap>(picture(400, 475, true), true);
            view->setX(300 + 500 * i);
            view->setY(555);
            avatars->addChild(view);
        }
        // Added last to cover the rest; its transparent middle leaves the avatars and background
        // to be blended through.
        curtain(layer(), picture(1280, 720, true), "stretch");
        stage->addChild(area);
        bar->setTarget(area);
        // The bar is a sibling of the area, not a child, so it is not part of its own target.
        stage->addChild(bar);
        // Resolves the layers' percentage sizes before the first capture, outside the timed loop.
        platform::LayoutManager::of(runtime).validateNow();
    }
};

void SnapshotCaptureAndAlbumEncodes(benchmark::State& state) {
    Booth booth;
    for (auto _ : state) {
        // Reported before every check(), so each iteration begins with a changed picture and not
        // just the first.
        booth.bar->changed();
        auto capture = booth.bar->check();
        const auto photo = booth.bar->resizeAndCompress(snapshot::TakePictureComponent::PHOTO_WIDTH,
                                                        snapshot::TakePictureComponent::PHOTO_HEIGHT);
        const auto thumb = booth.bar->resizeAndCompress(snapshot::TakePictureComponent::THUMB_WIDTH,
                                                        snapshot::TakePictureComponent::THUMB_HEIGHT);
        benchmark::DoNotOptimize(capture);
        // The sum depends on both encodes, so neither result counts as unused.
        benchmark::DoNotOptimize(photo.size() + thumb.size());
    }
}
BENCHMARK(SnapshotCaptureAndAlbumEncodes)->Unit(benchmark::kMillisecond);

void CurtainThumbnailOf4000x3000(benchmark::State& state) {
    Runtime runtime;
    Runtime::Scope scope{runtime};
    // Built once outside the loop; 12 million pixels at 4 bytes make 48 MB, and filling them would
    // swamp the thumbnail's time.
    auto large = picture(4000, 3000, false);
    for (auto _ : state) benchmark::DoNotOptimize(snapshot::CurtainImage::makeThumbnail(large));
}
BENCHMARK(CurtainThumbnailOf4000x3000)->Unit(benchmark::kMillisecond);

void CurtainJpegDecodeAndThumbnailOf4000x3000(benchmark::State& state) {
    Runtime runtime;
    Runtime::Scope scope{runtime};
    // The encode is setup and stays untimed; every iteration decodes the same bytes.
    const auto jpeg = platform::JpegCodec::encode(*picture(4000, 3000, false), 90);
    for (auto _ : state) {
        // The decoded picture lives for one iteration, so its allocation and release are timed
        // with the decode.
        auto large = platform::ImageDecoder::decode(jpeg);
        benchmark::DoNotOptimize(snapshot::CurtainImage::makeThumbnail(large));
    }
}
BENCHMARK(CurtainJpegDecodeAndThumbnailOf4000x3000)->Unit(benchmark::kMillisecond);

}  // namespace
