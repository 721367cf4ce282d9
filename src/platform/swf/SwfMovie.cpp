/*
 * Builds a tree of clips from a movie's tags. timeline() walks the tags in order and keeps a map
 * from depth to what stands there: definitions fill characters_, placements make instances from
 * it, and ShowFrame copies the map's objects into a frame. A sprite's definition only stores its
 * tags, which run through timeline() again at each placement, one nesting level deeper. A
 * character must therefore be defined before the tag that places it. Display objects and frame
 * entries are charged to one budget for the whole build.
 */
#include "platform/swf/SwfMovie.h"

#include <variant>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/swf/SwfCharacters.h"
#include "platform/swf/SwfInput.h"

namespace kalvo::platform {

namespace {

// Kept as plain tags, so that every placement can build a separate clip from the same shared,
// constant definition.
struct SpriteDefinition {
    uint16_t frameCount = 0;
    std::vector<SwfTag> tags;
};

using Character = std::variant<BitmapDataPtr, std::shared_ptr<const SwfShape>, std::shared_ptr<const SpriteDefinition>>;

// What stands at one depth of a timeline.
struct Placed {
    // Kept so that a later move, which carries no id, can make a new instance of the same
    // character.
    uint16_t characterId = 0;
    DisplayObjectPtr object;
    // The placement state is held beside the object because a move makes a new object, which must
    // be given the values the tag leaves out.
    Matrix matrix;
    ColorTransform colorTransform;
    Text name;
    bool mask = false;  // a clipping layer: never drawn itself
};

// A PlaceObject, PlaceObject2 or PlaceObject3 body; only what the display needs is read, the
// rest (filters, blend modes, clip actions) is passed over.
struct Placement {
    uint16_t depth = 0;
    bool move = false;
    // An empty optional means the tag did not carry the field, so apply() leaves the earlier value
    // alone.
    std::optional<uint16_t> characterId;
    std::optional<Matrix> matrix;
    std::optional<ColorTransform> colorTransform;
    std::optional<std::string> name;
    bool mask = false;
};

// The fields follow each other without markers, so a present field must be consumed even when its
// value is not used, or all that follow would be misread.
Placement readPlacement(const SwfTag& tag) {
    SwfInput in(tag.data);
    Placement p;
    if (tag.tagType == SwfTagCode::PlaceObject) {
        p.characterId = in.u16();
        p.depth = in.u16();
        p.matrix = readSwfMatrix(in);
        // This tag has no flags; only leftover bytes show that a colour transform follows.
        if (!in.atEnd()) p.colorTransform = readSwfColorTransform(in, false);
        return p;
    }
    const uint8_t flags = in.u8();
    // Stays 0 for PlaceObject2, which has no second flag byte, so the class name test below fails
    // for it.
    uint8_t flags2 = 0;
    if (tag.tagType == SwfTagCode::PlaceObject3) flags2 = in.u8();
    p.depth = in.u16();
    p.move = flags & 0x01;
    const bool hasCharacter = flags & 0x02;
    if ((flags2 & 0x08) || ((flags2 & 0x10) && hasCharacter)) in.string();  // a class name: never instantiated
    if (hasCharacter) p.characterId = in.u16();
    if (flags & 0x04) p.matrix = readSwfMatrix(in);
    if (flags & 0x08) p.colorTransform = readSwfColorTransform(in, true);
    if (flags & 0x10) in.u16();  // ratio: morph shapes are not read
    if (flags & 0x20) p.name = in.string();
    if (flags & 0x40) {
        in.u16();
        // Only the fact that this is a clipping layer is kept; showFrame() uses it to leave the
        // object out.
        p.mask = true;
    }
    return p;
}

class Builder {
public:
    explicit Builder(SwfMovie& movie) : movie_(movie) {}

    void buildRoot() {
        movie_.root = std::make_shared<MovieClip>();
        // Nesting 0 marks the file's own timeline, the only level at which definitions are read.
        timeline(*movie_.root, movie_.file.tags, 0);
    }

private:
    void define(const SwfTag& tag) {
        uint16_t id = 0;
        switch (tag.tagType) {
            case SwfTagCode::DefineBitsJPEG3: {
                // The decoder reports the character id through the pointer, so it must run before
                // the maps are indexed.
                BitmapDataPtr bitmap = decodeSwfJpeg3(tag.data, budget_, &id);
                movie_.bitmaps[id] = bitmap;
                characters_[id] = std::move(bitmap);
                break;
            }
            case SwfTagCode::DefineBitsLossless:
            case SwfTagCode::DefineBitsLossless2: {
                BitmapDataPtr bitmap =
                    decodeSwfLossless(tag.data, tag.tagType == SwfTagCode::DefineBitsLossless2, budget_, &id);
                movie_.bitmaps[id] = bitmap;
                characters_[id] = std::move(bitmap);
                break;
            }
            case SwfTagCode::DefineShape:
            case SwfTagCode::DefineShape2:
            case SwfTagCode::DefineShape3: {
                // Gives null both for an id not defined so far and for one that belongs to a shape
                // or sprite.
                auto lookup = [this](uint16_t bitmapId) -> BitmapDataPtr {
                    auto it = characters_.find(bitmapId);
                    if (it == characters_.end()) return nullptr;
                    const auto* bitmap = std::get_if<BitmapDataPtr>(&it->second);
                    return bitmap ? *bitmap : nullptr;
                };
                auto shape = std::make_shared<SwfShape>(readSwfShape(tag.tagType, tag.data, lookup, budget_));
                characters_[shape->id] = std::move(shape);
                break;
            }
            case SwfTagCode::DefineSprite: {
                SwfInput in(tag.data);
                id = in.u16();
                auto sprite = std::make_shared<SpriteDefinition>();
                sprite->frameCount = in.u16();
                // The inner tags are split here, so a sprite with a damaged tag list throws even
                // if it is never placed.
                sprite->tags = readSwfTags(in.rest(), tag.offset);
                characters_[id] = std::move(sprite);
                break;
            }
            default:
                break;
        }
    }

    void readDocumentTag(const SwfTag& tag) {
        SwfInput in(tag.data);
        switch (tag.tagType) {
            case SwfTagCode::FileAttributes:
                movie_.fileAttributes = in.u32();
                break;
            case SwfTagCode::Metadata:
                // The text up to its terminating zero (a file may leave it out).
                movie_.metadata = std::string(tag.data.begin(), std::find(tag.data.begin(), tag.data.end(), 0));
                break;
            case SwfTagCode::SetBackgroundColor: {
                // The initializers run from left to right, so the bytes are taken in file order:
                // 0x33, 0x66, 0x99 become 0x336699.
                const uint32_t r = in.u8(), g = in.u8(), b = in.u8();
                movie_.backgroundColor = (r << 16) | (g << 8) | b;
                break;
            }
            case SwfTagCode::SymbolClass: {
                const uint16_t n = in.u16();
                for (uint16_t i = 0; i < n; ++i) {
                    // Read in its own statement because an assignment evaluates its right side
                    // first: inside the brackets below, the id would be read after the name.
                    const uint16_t id = in.u16();
                    movie_.symbolClasses[id] = in.string();
                }
                break;
            }
            default:
                break;
        }
    }

    DisplayObjectPtr instantiate(uint16_t id, int nesting) {
        auto it = characters_.find(id);
        if (it == characters_.end()) return nullptr;
        // Charged per instance, not per definition: a sprite holding ten shapes and placed ten
        // times costs 110 objects, which the nesting limit alone would not bound.
        SwfBudget::take(budget_.objects, 1, "display objects");
        if (const auto* bitmap = std::get_if<BitmapDataPtr>(&it->second)) return std::make_shared<Bitmap>(*bitmap);
        if (const auto* shape = std::get_if<std::shared_ptr<const SwfShape>>(&it->second)) {
            auto s = std::make_shared<Shape>();
            s->graphics() = (*shape)->graphics;
            return s;
        }
        const auto& sprite = std::get<std::shared_ptr<const SpriteDefinition>>(it->second);
        // The root places at nesting 0, so sprite timelines run at levels 1 to 8, and a sprite
        // placed from level 8 is refused. This also ends a sprite that contains itself.
        if (nesting >= SwfMovie::kMaxNesting)
            throw SwfError("sprites nested deeper than " + std::to_string(SwfMovie::kMaxNesting));
        auto clip = std::make_shared<MovieClip>();
        timeline(*clip, sprite->tags, nesting + 1);
        return clip;
    }

    void place(std::map<uint16_t, Placed>& list, const Placement& p, int nesting) {
        auto at = list.find(p.depth);
        if (!p.characterId) {
            // A change of what stands there: a new instance, so the frames before keep the old one.
            if (at == list.end() || !p.move) return;
            // Works on a copy, so the entry is replaced only once a new object exists.
            Placed changed = at->second;
            changed.object = instantiate(changed.characterId, nesting);
            apply(changed, p);
            if (changed.object) at->second = std::move(changed);
            return;
        }
        Placed placed;
        // A move that names a character swaps it but inherits matrix, colour transform, name and
        // mask from the old entry. Without the move flag the new entry starts from defaults.
        if (p.move && at != list.end()) placed = at->second;
        placed.characterId = *p.characterId;
        placed.object = instantiate(placed.characterId, nesting);
        apply(placed, p);
        if (!placed.object) {
            // Placing an unknown character still clears the depth.
            if (at != list.end()) list.erase(at);
            return;
        }
        list[p.depth] = std::move(placed);
    }

    static void apply(Placed& placed, const Placement& p) {
        if (p.matrix) placed.matrix = *p.matrix;
        if (p.colorTransform) placed.colorTransform = *p.colorTransform;
        if (p.name) placed.name = Text(*p.name);
        if (p.mask) placed.mask = true;
        if (!placed.object) return;
        // All the merged values are set, not just those in the tag, because the object is newly
        // made.
        placed.object->setMatrix(placed.matrix);
        placed.object->setColorTransform(placed.colorTransform);
        if (!placed.name.isNull()) placed.object->setName(placed.name);
    }

    void showFrame(MovieClip& clip, const std::map<uint16_t, Placed>& list, int frame) {
        std::vector<DisplayObjectPtr> children;
        // The map iterates by rising depth, so the children are listed from back to front.
        for (const auto& [depth, placed] : list)
            if (!placed.mask) children.push_back(placed.object);
        // The extra 1 makes an empty frame cost something too, so a long run of ShowFrame tags
        // also uses up the budget.
        SwfBudget::take(budget_.frameEntries, static_cast<int64_t>(children.size()) + 1, "frames");
        clip.setFrameContent(frame, std::move(children));
    }

    void timeline(MovieClip& clip, const std::vector<SwfTag>& tags, int nesting) {
        std::map<uint16_t, Placed> list;
        std::vector<FrameLabel> labels;
        int frame = 1;
        for (const SwfTag& tag : tags) {
            switch (tag.tagType) {
                case SwfTagCode::ShowFrame:
                    showFrame(clip, list, frame++);
                    break;
                case SwfTagCode::FrameLabel: {
                    SwfInput in(tag.data);
                    // The label belongs to the frame being assembled: after two ShowFrame tags,
                    // frame is 3.
                    labels.push_back({Text(in.string()), frame});
                    break;
                }
                case SwfTagCode::PlaceObject:
                case SwfTagCode::PlaceObject2:
                case SwfTagCode::PlaceObject3:
                    place(list, readPlacement(tag), nesting);
                    break;
                case SwfTagCode::RemoveObject: {
                    SwfInput in(tag.data);
                    // The character id comes first and is dropped; the depth alone tells what to
                    // remove.
                    in.u16();
                    list.erase(in.u16());
                    break;
                }
                case SwfTagCode::RemoveObject2: {
                    SwfInput in(tag.data);
                    list.erase(in.u16());
                    break;
                }
                default:
                    // Definitions and the document's own tags belong to the file, not to a sprite.
                    if (nesting == 0) {
                        define(tag);
                        readDocumentTag(tag);
                    }
                    break;
            }
        }
        // A timeline without ShowFrame still shows what it placed, as its one frame.
        if (frame == 1) showFrame(clip, list, frame++);
        // frame is one past the last frame shown: three ShowFrame tags leave it at 4, giving 3
        // frames.
        const int frames = frame - 1;
        clip.setTotalFrames(frames);
        clip.setFramesLoaded(frames);
        // A label after the last ShowFrame would point past the end, so with 3 frames a label at 4
        // goes to frame 3.
        for (auto& label : labels) clip.addFrameLabel(std::move(label.name), std::min(label.frame, frames));
    }

    SwfMovie& movie_;
    SwfBudget budget_;
    // One table for all levels: a sprite's placements see the characters defined by the time the
    // sprite is placed, not just those known when it was defined.
    std::map<uint16_t, Character> characters_;
};

}  // namespace

SwfMovie SwfMovie::build(SwfFile file) {
    SwfMovie movie;
    // The file must be moved in first, since the builder walks movie.file.tags while it fills the
    // other members.
    movie.file = std::move(file);
    Builder(movie).buildRoot();
    return movie;
}

std::optional<SwfMovie> SwfMovie::read(std::span<const uint8_t> bytes) {
    std::optional<SwfFile> file = SwfFile::read(bytes);
    if (!file) return std::nullopt;
    return build(std::move(*file));
}

}  // namespace kalvo::platform
