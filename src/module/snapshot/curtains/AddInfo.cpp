/*
 * Supplies three kinds of add entry as objects shared across one runtime, so a kind can be told by
 * comparing pointers, and packs a kind with a type text into the row objects that curtain lists
 * hold.
 */
#include "module/snapshot/curtains/AddInfo.h"

#include "platform/value/PerRuntime.h"

namespace kalvo::snapshot {

namespace {

struct Kinds {
    std::shared_ptr<AddInfo> upload = std::make_shared<AddInfo>(Text("upload"));
    std::shared_ptr<AddInfo> templates = std::make_shared<AddInfo>(Text("template"));
    std::shared_ptr<AddInfo> back = std::make_shared<AddInfo>(Text("back"));
};

Kinds& kinds() {
    return platform::perRuntime<Kinds>();
}

}  // namespace

const std::shared_ptr<AddInfo>& AddInfo::UPLOAD() {
    return kinds().upload;
}

const std::shared_ptr<AddInfo>& AddInfo::TEMPLATE() {
    return kinds().templates;
}

const std::shared_ptr<AddInfo>& AddInfo::BACK() {
    return kinds().back;
}

Value AddInfo::row(const std::shared_ptr<AddInfo>& add, const Text& type) {
    auto row = makeObject();
    row->set(Text("add"), Value(std::static_pointer_cast<Object>(add)));
    row->set(Text("type"), Value(type));
    return Value(std::move(row));
}

// Reverses row by reading the kind back from its add field; a value that is no object gives null.
std::shared_ptr<AddInfo> AddInfo::of(const Value& row) {
    auto object = row.as<Object>();
    return object ? object->get("add").as<AddInfo>() : nullptr;
}

}  // namespace kalvo::snapshot
