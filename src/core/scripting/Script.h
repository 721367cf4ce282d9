#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/value/Object.h"

namespace kalvo {

// One parsed declaration script. Its stored form (in the declaration file) is a tree of plain
// values: a text, number, boolean or null is a literal; a list whose first item is a text is a
// form or a command call with the remaining items as its arguments. Its text form is the same
// tree written as s-expressions:
//
//   (seq
//     (addComponent "com.kalvo.core.factory::GenericFactory")
//     (if (hasFeature "chat") (loadContext "com.kalvo::Chat"))
//     (set "speed" 3))
//
// Forms: seq, if, and, or, not, eq, quote, get, set, prop, res, log, error, add. Any other head
// names a command of the script host, called with the values of its arguments.
class Script : public Object {
public:
    explicit Script(Value tree) : tree_(std::move(tree)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Parses the text form; a malformed text throws Error naming the position.
    static std::shared_ptr<Script> parse(std::string_view text);
    const Value& tree() const { return tree_; }
    Text toString() const override;

private:
    Value tree_;
};

using ScriptChain = std::vector<std::shared_ptr<Script>>;

// Writes a tree in the text form.
std::string printScriptTree(const Value& tree);

}  // namespace kalvo
