#pragma once

#include <cstdint>
#include <vector>

namespace kalvo::testing {

class RepositoryService;
struct PlantedRoom;

// Pictures of a room and its furniture, drawn pixel by pixel in a few flat tones, so a test can
// tell by exact colours which part of a picture it sees. Pixels are 0xAARRGGBB, row by row.
struct RoomPictures {
    // The tones of an item's picture: its top in the light, its front in the item's own colour,
    // its side in the shade, and a darker outline round its shape.
    struct Tones {
        uint32_t top, front, side, outline;
        std::vector<uint32_t> all() const { return {top, front, side, outline}; }
    };
    static Tones furnitureTones(uint32_t rgb);
    // What an item's picture shows: one box, or a chair, a lamp or a door made of boxes.
    enum class Shape { Box, Chair, Lamp, Door };
    // A w x h picture of the shape's boxes, each seen from the front and a little from above and
    // the right: its top and its right side recede by a quarter of its smaller side, its front is in
    // the item's colour, and an outline runs round it. Every shape reaches all four edges of the
    // picture; what it leaves free is transparent.
    static std::vector<uint32_t> furniture(int w, int h, uint32_t rgb, Shape shape = Shape::Box);

    // A room's background seen from the front: a papered back wall in upright stripes from the
    // top down to its skirting board, which ends at wallBottom, and below it a floor of diamond
    // tiles (2 : 1, as the room is seen) in two tones with grout between them. The tile grid
    // starts at (0, wallBottom) and its sizes are multiples of the rooms' 8-pixel walking grid.
    struct Look {
        double wallBottom = 72;
        int stripe = 16;     // width of one stripe of the wallpaper
        int skirting = 10;   // height of the skirting board
        int tileWidth = 64;  // a floor tile's width; its height is half of it
        uint32_t paper = 0xC9D6C0, paperStripe = 0xB3C4A9, skirtingBoard = 0x4E5D6B;
        uint32_t floorLight = 0xD6CCB8, floorDark = 0xA3AFBC, grout = 0x6F7A86;
    };
    // The colour of room pixel (x, y).
    static uint32_t roomPixel(const Look& look, int x, int y);
    // The w x h piece of the background whose top left is room pixel (x, y).
    static std::vector<uint32_t> roomPicture(const Look& look, int x, int y, int w, int h);
    // Stores each of the room's tiles' pictures (PlantedRoom::tilePictureUri) as its piece of the
    // background, in place of its one colour.
    static void putRoomTiles(RepositoryService& repository, const PlantedRoom& room, const Look& look);
};

}  // namespace kalvo::testing
