/*
 * Stores a drag's data as a small list of format and value pairs, searched from the front by exact
 * name.
 */
#include "platform/ui/DragSource.h"

namespace kalvo::platform {

void DragSource::addData(Value data, Text format) {
    for (auto& [name, value] : data_)
        if (name == format) {
            // Replacing in place keeps the format's position and leaves one entry per name.
            value = std::move(data);
            return;
        }
    data_.emplace_back(std::move(format), std::move(data));
}

bool DragSource::hasFormat(std::string_view format) const {
    for (const auto& entry : data_)
        if (entry.first.view() == format) return true;
    return false;
}

Value DragSource::dataForFormat(std::string_view format) const {
    for (const auto& [name, value] : data_)
        if (name.view() == format) return value;
    // A stored undefined value gives the same answer; hasFormat tells the two apart.
    return Value();
}

std::vector<Text> DragSource::formats() const {
    std::vector<Text> names;
    names.reserve(data_.size());
    for (const auto& entry : data_) names.push_back(entry.first);
    return names;
}

}  // namespace kalvo::platform
