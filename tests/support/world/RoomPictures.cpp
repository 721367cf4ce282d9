#include "support/world/RoomPictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "support/PictureBytes.h"
#include "support/world/PlantedRoom.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::testing {

namespace {

// rgb moved the share t of the way towards target, channel by channel.
uint32_t mix(uint32_t rgb, uint32_t target, double t) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const double from = rgb >> shift & 0xFF, to = target >> shift & 0xFF;
        out |= uint32_t(std::lround(from + (to - from) * t)) << shift;
    }
    return out;
}

constexpr uint32_t kOpaque = 0xFF000000u;

// Which face of the box a pixel of a w x h picture shows, d being how far top and side recede.
enum class Face { None, Top, Front, Side };

Face faceAt(int px, int py, int w, int h, int d) {
    if (px < 0 || py < 0 || px >= w || py >= h) return Face::None;
    const double u = px + 0.5, v = py + 0.5;
    if (u < w - d && v >= d) return Face::Front;
    if (v < d && u >= d - v && u < w - v) return Face::Top;
    const double t = u - (w - d);
    if (t >= 0 && v >= d - t && v < h - t) return Face::Side;
    return Face::None;
}

}  // namespace

RoomPictures::Tones RoomPictures::furnitureTones(uint32_t rgb) {
    rgb &= 0xFFFFFF;
    return {mix(rgb, 0xFFFFFF, 0.35), rgb, mix(rgb, 0, 0.3), mix(rgb, 0, 0.55)};
}

namespace {

// One box of an item's picture, in shares of the picture's width and height.
struct Block {
    double x, y, w, h;
};

std::vector<Block> blocksOf(RoomPictures::Shape shape) {
    switch (shape) {
        case RoomPictures::Shape::Chair:
            // The backrest behind the seat, the seat, two front legs and a back leg at the right.
            return {{0.15, 0, 0.75, 0.6},
                    {0.86, 0.68, 0.1, 0.24},
                    {0, 0.45, 1, 0.3},
                    {0.04, 0.75, 0.12, 0.25},
                    {0.62, 0.75, 0.12, 0.25}};
        case RoomPictures::Shape::Lamp:
            // The shade over its stem on a flat foot.
            return {{0.44, 0.48, 0.12, 0.4}, {0.2, 0.82, 0.6, 0.18}, {0, 0, 1, 0.5}};
        case RoomPictures::Shape::Door:
            // The door in its frame: a raised panel and the handle.
            return {{0, 0, 1, 1}, {0.18, 0.18, 0.45, 0.64}, {0.72, 0.45, 0.1, 0.14}};
        case RoomPictures::Shape::Box:
            break;
    }
    return {{0, 0, 1, 1}};
}

}  // namespace

std::vector<uint32_t> RoomPictures::furniture(int w, int h, uint32_t rgb, Shape shape) {
    const Tones tones = furnitureTones(rgb);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h, 0);
    // Back to front: a later block covers what it stands before.
    for (const Block& block : blocksOf(shape)) {
        const int left = static_cast<int>(std::lround(block.x * w)), top = static_cast<int>(std::lround(block.y * h));
        const int bw = std::max(1, static_cast<int>(std::lround((block.x + block.w) * w)) - left);
        const int bh = std::max(1, static_cast<int>(std::lround((block.y + block.h) * h)) - top);
        const int d = std::max(1, std::min(bw, bh) / 4);
        for (int py = 0; py < bh; ++py)
            for (int px = 0; px < bw; ++px) {
                const int x = left + px, y = top + py;
                const Face face = faceAt(px, py, bw, bh, d);
                if (face == Face::None || x >= w || y >= h) continue;
                // Where the box meets what lies round it.
                const bool edge =
                    faceAt(px - 1, py, bw, bh, d) == Face::None || faceAt(px + 1, py, bw, bh, d) == Face::None ||
                    faceAt(px, py - 1, bw, bh, d) == Face::None || faceAt(px, py + 1, bw, bh, d) == Face::None;
                const uint32_t tone = edge                 ? tones.outline
                                      : face == Face::Top  ? tones.top
                                      : face == Face::Side ? tones.side
                                                           : tones.front;
                pixels[static_cast<std::size_t>(y) * w + x] = kOpaque | tone;
            }
    }
    return pixels;
}

uint32_t RoomPictures::roomPixel(const Look& look, int x, int y) {
    const double u = x + 0.5, v = y + 0.5;
    if (v < look.wallBottom - look.skirting)
        return (static_cast<int>(std::floor(u / look.stripe)) & 1) ? look.paperStripe : look.paper;
    if (v < look.wallBottom) return look.skirtingBoard;
    // Diamond coordinates: a grows to the lower right, b to the lower left, by one per tile.
    const double tw = look.tileWidth, th = tw / 2, fy = v - look.wallBottom;
    const double a = u / tw + fy / th, b = fy / th - u / tw;
    const double fa = a - std::floor(a), fb = b - std::floor(b);
    const double groutWidth = 1.5 / tw;
    if (fa < groutWidth || fb < groutWidth) return look.grout;
    const long cell = static_cast<long>(std::floor(a)) + static_cast<long>(std::floor(b));
    return (cell & 1) ? look.floorDark : look.floorLight;
}

std::vector<uint32_t> RoomPictures::roomPicture(const Look& look, int x, int y, int w, int h) {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            pixels[static_cast<std::size_t>(py) * w + px] = kOpaque | roomPixel(look, x + px, y + py);
    return pixels;
}

void RoomPictures::putRoomTiles(RepositoryService& repository, const PlantedRoom& room, const Look& look) {
    for (std::size_t i = 0; i < room.tiles.size(); ++i) {
        const auto& tile = room.tiles[i];
        const auto png =
            makePng(tile.width, tile.height,
                    roomPicture(look, static_cast<int>(tile.x), static_cast<int>(tile.y), tile.width, tile.height));
        repository.put(room.tilePictureUri(i), std::string(png.begin(), png.end()));
    }
}

}  // namespace kalvo::testing
