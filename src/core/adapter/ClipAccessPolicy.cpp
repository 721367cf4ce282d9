/*
 * Answers access questions by walking from clip type to context to names, where a missing step
 * means no.
 */
#include "core/adapter/ClipAccessPolicy.h"

namespace kalvo {

void ClipAccessPolicy::allow(std::string_view clipType, std::string_view context, std::string_view name) {
    // An empty part is dropped silently, so a clip without a type matches no rule.
    if (clipType.empty() || context.empty() || name.empty()) return;
    rules_[std::string(clipType)][std::string(context)].insert(std::string(name));
}

bool ClipAccessPolicy::allows(std::string_view clipType, std::string_view context, std::string_view name) const {
    auto type = rules_.find(std::string(clipType));
    if (type == rules_.end()) return false;
    auto ctx = type->second.find(std::string(context));
    if (ctx == type->second.end()) return false;
    return ctx->second.count("*") > 0 || ctx->second.count(std::string(name)) > 0;
}

bool ClipAccessPolicy::allowsContext(std::string_view clipType, std::string_view context) const {
    auto type = rules_.find(std::string(clipType));
    // A context entry is made together with its first name, so its presence proves a rule.
    return type != rules_.end() && type->second.count(std::string(context)) > 0;
}

}  // namespace kalvo
