/*
 * Builds the door form and decides which typed targets may reach the door. Each edit of the target
 * goes through isDestination: an accepted text is written at once, a refused one only marks the
 * input, so the door keeps its previous target. The tooltip is written without a check.
 */
#include "module/world2/objects/editors/DoorEditor.h"

#include "domain/room/RoomObjects.gen.h"

namespace kalvo {

void DoorEditor::buildRows() {
    addLabelRow("target");
    target_ = addInputRow(Text("%.{}\\-_]0-9A-Za-z"), [this](const Text& text) {
        const bool accepted = isDestination(text.view());
        if (accepted)
            if (auto door = dataAs<IWorld2LinkObject>()) door->setDestroom(text);
        // target_ is assigned only when addInputRow returns, so the handler tests it before
        // marking.
        if (target_) markInput(*target_, accepted);
    });
    addLabelRow("tooltip");
    addInputRow(std::nullopt, [this](const Text& text) {
        if (auto object = dataAs<IWorld2Object>()) object->setTooltip(text);
    });
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isWord(char c) {
    return isDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Three or four runs of digits joined by "-".
bool isRoomId(std::string_view s) {
    // Each pass takes one run of digits and then needs the end or a "-". "1-3100-0" ends after run
    // 3 and is accepted; "1-3100-" fails because the run after the last "-" is empty, and a "-"
    // after run 4 fails at once.
    int runs = 0;
    std::size_t i = 0;
    while (true) {
        const std::size_t start = i;
        while (i < s.size() && isDigit(s[i])) ++i;
        if (i == start) return false;
        ++runs;
        if (i == s.size()) return runs == 3 || runs == 4;
        if (s[i] != '-' || runs == 4) return false;
        ++i;
    }
}

// "%{", word characters, any one character, word characters, and an optional "}".
bool isPlaceholder(std::string_view s) {
    if (!s.starts_with("%{")) return false;
    auto body = [](std::string_view b) {
        if (b.empty()) return false;
        int others = 0;
        for (char c : b)
            if (!isWord(c) && (++others > 1 || c == '\n')) return false;
        return true;
    };
    // The text is tried first with its last "}" counted as an ordinary character, then without it.
    // For "%{rooms.start}" the first try finds two non-word characters, "." and "}", and fails;
    // the second finds only "." and passes. A bare "%{" is refused as empty.
    const std::string_view rest = s.substr(2);
    return body(rest) || (rest.ends_with('}') && body(rest.substr(0, rest.size() - 1)));
}

}  // namespace

bool DoorEditor::isDestination(std::string_view text) {
    return isRoomId(text) || isPlaceholder(text);
}

}  // namespace kalvo
