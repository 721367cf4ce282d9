#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo {

namespace platform::threed {
class ColladaDocument;
}

// The values an animation file in COLLADA form gives its row of the table: the `kalvo` element,
// a direct child of the root `COLLADA` in that element's namespace. Without the element the
// defaults below hold; in an element, an absent number reads 0 and an absent list as empty.
struct AnimationFileTable {
    int startframe = 0;
    int totalframes = 1;
    int compression = 70;
    std::string appendrenderedframes;
    int swfFramesPerImage = 1;

    // The first `kalvo` element of a COLLADA document (or of its root element).
    static AnimationFileTable read(const pugi::xml_node& collada);
    // The same from a document read into a model.
    static AnimationFileTable read(const platform::threed::ColladaDocument& document);
    bool operator==(const AnimationFileTable&) const = default;

private:
    // The values of a present element, by its attributes (none where absent).
    static AnimationFileTable fromElement(const std::function<std::optional<std::string>(const char* name)>& attribute);
};

// A whole number as the tables write them: a fraction is cut off toward zero, and text that
// is no number reads 0.
int animationTableNumber(std::string_view text);

struct AnimationStep {
    std::string direction;  // the pet table names it in `tag`
    double rotation = 0;
    bool usePerspective = false;
};

// One image of a row: which frame of the row (counted from 0 at `startframe`) and which step.
struct AnimationImageSlot {
    int frame = 0;
    int step = 0;
    bool operator==(const AnimationImageSlot&) const = default;
};

// A row of a table, read from its element each time, so what the merger writes is what the
// next reader sees. A row made from no element is empty (false) and reads its defaults.
class AnimationRow {
public:
    AnimationRow() = default;
    explicit AnimationRow(pugi::xml_node node) : node_(node) {}
    explicit operator bool() const { return !node_.empty(); }

    std::string name() const { return attribute("name"); }
    std::string format() const { return attribute("format"); }
    int height() const { return number("height", 0); }
    int startframe() const { return number("startframe", 0); }
    int totalframes() const { return number("totalframes", 0); }
    double zoom() const;
    // The JPEG quality of the row's file; 70 where absent.
    int compression() const { return number("compression", 70); }
    bool useScaleMatrix() const { return attribute("useScaleMatrix") == "true"; }
    // The frames appended after the row's own, in order; empty where the list is absent or empty.
    std::vector<int> appendrenderedframes() const { return numbers("appendrenderedframes"); }
    int swfFramesPerImage() const { return number("swfFramesPerImage", 1); }
    bool isMovement() const { return attribute("isMovement") == "1"; }
    std::vector<int> subFrameList() const { return numbers("subFrameList"); }

    std::vector<AnimationStep> steps() const;
    std::vector<std::string> directions() const;
    // The images of the row in capture order: frame by frame, step by step, then the appended
    // frames; the image of frame f and step s of S steps is at f x S + s.
    std::vector<AnimationImageSlot> images() const;
    std::size_t imageCount() const;

    // An attribute's text; empty where absent.
    std::string attribute(const char* name) const;
    bool hasAttribute(const char* name) const { return !node_.attribute(name).empty(); }
    void setAttribute(const char* name, std::string_view value);
    void setAttribute(const char* name, long long value) { setAttribute(name, std::to_string(value)); }
    const pugi::xml_node& node() const { return node_; }

private:
    int number(const char* name, int absent) const;
    std::vector<int> numbers(const char* name) const;

    pugi::xml_node node_;
};

// An animation table: the rows (in rendering order) of the picture sets the render job makes
// of one model. The renderer and the merger share one table object; a reset swaps in a copy of
// the embedded one.
class AnimationTable {
public:
    // Fresh copies of the two tables built into the client.
    static std::shared_ptr<AnimationTable> avatarTable();
    static std::shared_ptr<AnimationTable> petTable();
    // Throws Error for text that is no XML document with the root `animations`.
    static std::shared_ptr<AnimationTable> parse(std::string_view xml);
    std::shared_ptr<AnimationTable> copy() const;

    std::vector<AnimationRow> rows() const;
    // Empty when no row has the name.
    AnimationRow row(std::string_view name) const;
    std::vector<AnimationRow> rowsWithFormat(std::string_view format) const;
    // All steps of all rows: the number of files one save stores.
    std::size_t stepCount() const;

    // A merged animation file was appended to a timeline that already held timelineFrames
    // frames: the row named after its action poses its frames there and takes the file's
    // encoding values; everything else of the row stays.
    void rewriteRow(std::string_view name, int timelineFrames, const AnimationFileTable& file);
    // After the last merged file: the picture rows pose the frame of "still".
    void alignPictureRows();

    // The document without indentation.
    std::string toXml() const;
    pugi::xml_document& document() { return document_; }

private:
    pugi::xml_document document_;
};

}  // namespace kalvo
