/*
 * Reads animation tables from XML, answers queries on their rows and rewrites rows with the values
 * an animation file states about itself. AnimationTable owns the XML document, while an
 * AnimationRow is a handle on one element in it: setting an attribute on a row changes the table,
 * and a row must not outlive its table. AnimationFileTable is a plain set of values taken from a
 * Collada file's kalvo element, which rewriteRow copies into the row of a given name.
 * alignPictureRows reads the still row, so it belongs after that row's rewrite and before toXml.
 */
#include "framework/creatorAvatar/AnimationTable.h"

#include <sstream>

#include "platform/threed/ColladaDocument.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"

namespace kalvo::embedded {
extern const char avatarAnimationsXml[];
extern const unsigned long avatarAnimationsXmlSize;
extern const char petAnimationsXml[];
extern const unsigned long petAnimationsXmlSize;
}  // namespace kalvo::embedded

namespace kalvo {

namespace {

// Cuts a namespace prefix: "c:kalvo" gives "kalvo". The view points into the document's memory.
std::string_view localName(const pugi::xml_node& element) {
    const std::string_view name = element.name();
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace

// Uses the platform's number conversion and then cuts to 32 bits; zoom stops after the first step
// and so keeps its fraction.
int animationTableNumber(std::string_view text) {
    return toInt32(toNumber(Value(Text(std::string(text)))));
}

// Takes a whole document or its root element. In a document the first element child counts, which
// skips comments and declarations; without one the name is empty and the default table is
// returned.
AnimationFileTable AnimationFileTable::read(const pugi::xml_node& collada) {
    const pugi::xml_node root =
        collada.type() == pugi::node_document
            ? collada.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; })
            : collada;
    if (localName(root) != "COLLADA") return {};
    const auto rootNamespace = platform::threed::xmlNamespaceOf(root);
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() != pugi::node_element || localName(child) != "kalvo") continue;
        // The prefix was ignored above, so the namespace is compared here: a kalvo element counts
        // only in the root's own namespace, and a root without one yields the default table.
        if (!rootNamespace || platform::threed::xmlNamespaceOf(child) != rootNamespace) continue;
        return fromElement([&](const char* name) -> std::optional<std::string> {
            const pugi::xml_attribute a = child.attribute(name);
            return a ? std::optional<std::string>(a.value()) : std::nullopt;
        });
    }
    return {};
}

// Here the first element named kalvo is taken by name alone, with no comparison of namespaces.
AnimationFileTable AnimationFileTable::read(const platform::threed::ColladaDocument& document) {
    for (const auto& element : document.rootElements) {
        if (element.name != "kalvo") continue;
        return fromElement([&](const char* name) -> std::optional<std::string> {
            const std::string* value = element.attribute(name);
            return value ? std::optional<std::string>(*value) : std::nullopt;
        });
    }
    return {};
}

// Both read overloads end here and differ only in the lookup they pass in, so the conversion rules
// stay the same. A missing attribute is treated like an empty one.
AnimationFileTable AnimationFileTable::fromElement(
    const std::function<std::optional<std::string>(const char* name)>& attribute) {
    const auto number = [&](const char* name) { return animationTableNumber(attribute(name).value_or("")); };
    AnimationFileTable table;
    table.startframe = number("startframe");
    table.totalframes = number("totalframes");
    table.compression = number("compression");
    table.appendrenderedframes = attribute("appendrenderedframes").value_or("");
    table.swfFramesPerImage = number("swfFramesPerImage");
    return table;
}

double AnimationRow::zoom() const {
    return toNumber(Value(Text(attribute("zoom"))));
}

// pugixml gives an empty string for a missing attribute and for a null node, so an empty row can
// be read without a check.
std::string AnimationRow::attribute(const char* name) const {
    return node_.attribute(name).value();
}

// Adds the attribute when it is missing. On an empty row pugixml ignores both calls. The string
// copy supplies the terminating zero that a view need not have.
void AnimationRow::setAttribute(const char* name, std::string_view value) {
    pugi::xml_attribute a = node_.attribute(name);
    if (!a) a = node_.append_attribute(name);
    a.set_value(std::string(value).c_str());
}

int AnimationRow::number(const char* name, int absent) const {
    const pugi::xml_attribute a = node_.attribute(name);
    return a ? animationTableNumber(a.value()) : absent;
}

std::vector<int> AnimationRow::numbers(const char* name) const {
    std::vector<int> out;
    const std::string list = attribute(name);
    if (list.empty()) return out;
    std::istringstream in(list);
    for (std::string entry; std::getline(in, entry, ',');) out.push_back(animationTableNumber(entry));
    // getline reports no empty entry after a final comma, so it is added here: "3,5," gives 3, 5,
    // 0.
    if (list.back() == ',') out.push_back(0);
    return out;
}

std::vector<AnimationStep> AnimationRow::steps() const {
    std::vector<AnimationStep> out;
    for (const pugi::xml_node& step : node_.children("step")) {
        AnimationStep s;
        // The tag stands in only when direction is absent; a direction that is present but empty
        // is kept.
        s.direction = step.attribute("direction") ? step.attribute("direction").value() : step.attribute("tag").value();
        s.rotation = toNumber(Value(Text(std::string(step.attribute("rotation").value()))));
        // Exactly "1" counts as true; "true" does not.
        s.usePerspective = std::string_view(step.attribute("usePerspective").value()) == "1";
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<std::string> AnimationRow::directions() const {
    std::vector<std::string> out;
    for (auto& step : steps()) out.push_back(std::move(step.direction));
    return out;
}

// Lists the row's own frames first, then the appended ones, each with all its steps in order. With
// 2 total frames, appended frame 0 and 3 steps, the slots are (0,0), (0,1), (0,2), (1,0) and so
// on, and end with frame 0 again: 9 in all.
std::vector<AnimationImageSlot> AnimationRow::images() const {
    const int stepsPerFrame = static_cast<int>(steps().size());
    std::vector<int> frames;
    for (int f = 0; f < totalframes(); ++f) frames.push_back(f);
    for (int f : appendrenderedframes()) frames.push_back(f);
    std::vector<AnimationImageSlot> out;
    out.reserve(frames.size() * std::size_t(stepsPerFrame));
    for (int f : frames) {
        for (int s = 0; s < stepsPerFrame; ++s) out.push_back({f, s});
    }
    return out;
}

// Must equal images().size() without building the list: (2 + 1) * 3 = 9 in the example there. A
// negative totalframes counts as 0, just as the loop in images() then adds nothing.
std::size_t AnimationRow::imageCount() const {
    const std::size_t stepsPerFrame = steps().size();
    const int own = std::max(0, totalframes());
    return (std::size_t(own) + appendrenderedframes().size()) * stepsPerFrame;
}

// Parses anew on each call, so every caller gets a table of its own to rewrite.
std::shared_ptr<AnimationTable> AnimationTable::avatarTable() {
    return parse(std::string_view(embedded::avatarAnimationsXml, embedded::avatarAnimationsXmlSize));
}

std::shared_ptr<AnimationTable> AnimationTable::petTable() {
    return parse(std::string_view(embedded::petAnimationsXml, embedded::petAnimationsXmlSize));
}

// load_buffer copies the text, so it may go away after the call. Malformed XML and a root other
// than animations throw, so a returned table has the root that the row queries start from.
std::shared_ptr<AnimationTable> AnimationTable::parse(std::string_view xml) {
    auto table = std::make_shared<AnimationTable>();
    const pugi::xml_parse_result result = table->document_.load_buffer(xml.data(), xml.size());
    if (!result) throw Error(Text(std::string("animation table is no XML document: ") + result.description()));
    if (std::string_view(table->document_.document_element().name()) != "animations") {
        throw Error(Text("animation table has no root element animations"));
    }
    return table;
}

// reset copies the whole tree, so rewriting the copy leaves this table as it is; rows taken
// earlier still belong to this one.
std::shared_ptr<AnimationTable> AnimationTable::copy() const {
    auto table = std::make_shared<AnimationTable>();
    table->document_.reset(document_);
    return table;
}

std::vector<AnimationRow> AnimationTable::rows() const {
    std::vector<AnimationRow> out;
    for (const pugi::xml_node& row : document_.document_element().children("animation")) out.emplace_back(row);
    return out;
}

// The first row of that name wins; an unknown name gives an empty row that tests false.
AnimationRow AnimationTable::row(std::string_view name) const {
    for (const pugi::xml_node& row : document_.document_element().children("animation")) {
        if (row.attribute("name").value() == name) return AnimationRow(row);
    }
    return {};
}

std::vector<AnimationRow> AnimationTable::rowsWithFormat(std::string_view format) const {
    std::vector<AnimationRow> out;
    for (const AnimationRow& row : rows()) {
        if (row.format() == format) out.push_back(row);
    }
    return out;
}

std::size_t AnimationTable::stepCount() const {
    std::size_t n = 0;
    for (const AnimationRow& row : rows()) n += row.steps().size();
    return n;
}

// The file counts its start frame from its own beginning, so the frames before it on the timeline
// are added: 120 and 5 give 125. The sum is widened first so that it cannot overflow an int. An
// unknown name changes nothing.
void AnimationTable::rewriteRow(std::string_view name, int timelineFrames, const AnimationFileTable& file) {
    AnimationRow target = row(name);
    if (!target) return;
    target.setAttribute("startframe", static_cast<long long>(timelineFrames) + file.startframe);
    target.setAttribute("totalframes", file.totalframes);
    target.setAttribute("compression", file.compression);
    target.setAttribute("appendrenderedframes", file.appendrenderedframes);
    target.setAttribute("swfFramesPerImage", file.swfFramesPerImage);
}

// Gives the png rows the still row's start frame, copied as text without conversion. Without a
// still row nothing changes.
void AnimationTable::alignPictureRows() {
    const AnimationRow still = row("still");
    if (!still) return;
    const std::string startframe = still.attribute("startframe");
    for (AnimationRow& picture : rowsWithFormat("png")) picture.setAttribute("startframe", startframe);
}

// format_raw adds no indentation or line breaks.
std::string AnimationTable::toXml() const {
    std::ostringstream out;
    document_.save(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace kalvo
