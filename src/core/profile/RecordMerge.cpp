/*
 * Builds a list of copyable properties for one class and uses it to copy values between two
 * instances. The factories allOf and ownOf fill the list once, and copy walks it in stored order.
 * The list holds pointers into the ClassInfo, which must therefore stay valid as long as the merge
 * is used.
 */
#include "core/profile/RecordMerge.h"

#include <algorithm>
#include <string>

#include "platform/value/Error.h"

namespace kalvo {

namespace {
bool copyable(const PropertyInfo& p) {
    return p.readable() && p.writable();
}
}  // namespace

RecordMerge RecordMerge::allOf(const ClassInfo& cls, std::initializer_list<std::string_view> except,
                               bool withClientOnly) {
    RecordMerge merge;
    merge.cls_ = &cls;
    for (const PropertyInfo* p : cls.allProperties())
        if (copyable(*p) && (withClientOnly || !p->transient) &&
            std::find(except.begin(), except.end(), p->name) == except.end())
            merge.properties_.push_back(p);
    return merge;
}

RecordMerge RecordMerge::ownOf(const ClassInfo& cls) {
    RecordMerge merge;
    merge.cls_ = &cls;
    for (const PropertyInfo& p : cls.ownProperties())
        if (copyable(p)) merge.properties_.push_back(&p);
    return merge;
}

void RecordMerge::copy(const Object& from, Object& to, std::string_view skip) const {
    if (!cls_) return;
    // Checked before the first setter runs, so a mismatch leaves the target untouched.
    if (!from.classInfo().isSubclassOf(*cls_) || !to.classInfo().isSubclassOf(*cls_))
        throw Error("cannot merge a " + std::string(from.classInfo().qualifiedName()) + " into a " +
                    std::string(to.classInfo().qualifiedName()) + ": both must be " +
                    std::string(cls_->qualifiedName()));
    // Properties are set one at a time, so a listener woken by an early setter still sees old
    // values in the later ones.
    for (const PropertyInfo* p : properties_)
        if (p->name != skip) p->setter(to, p->getter(from));
}

std::vector<std::string_view> RecordMerge::names() const {
    std::vector<std::string_view> out;
    for (const PropertyInfo* p : properties_) out.push_back(p->name);
    return out;
}

}  // namespace kalvo
