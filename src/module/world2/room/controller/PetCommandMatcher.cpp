/*
 * Folds the pet names, trick names and chat line alike, then searches the lists for a name and
 * trick at the line's start.
 */
#include "module/world2/room/controller/PetCommandMatcher.h"

#include "platform/text/CaseFold.h"

namespace kalvo {

std::string PetCommandMatcher::lower(std::string_view text) {
    return platform::foldCase(text);
}

void PetCommandMatcher::rebuild(const std::vector<std::string>& petNames,
                                const std::vector<std::pair<std::string, int32_t>>& tricks) {
    if (petNames.empty() || tricks.empty()) return;
    names_.clear();
    for (const auto& name : petNames) names_.push_back(lower(name));
    tricks_.clear();
    for (const auto& [name, id] : tricks) tricks_.emplace_back(lower(name), id);
}

std::optional<PetCommandMatcher::Match> PetCommandMatcher::match(std::string_view line) const {
    const std::string text = lower(line);
    const std::string_view view(text);
    // A name without a fitting trick does not end the search: with the names "rex" and "rex
    // junior", the line "Rex Junior sit" passes "rex", whose rest "junior sit" starts with no
    // trick, and matches the second.
    for (const auto& name : names_) {
        if (name.empty() || !view.starts_with(name) || view.size() <= name.size() || view[name.size()] != ' ') continue;
        const std::string_view rest = view.substr(name.size() + 1);
        // An empty trick name would make every "name " line a command: it never matches.
        for (const auto& [trick, id] : tricks_)
            if (!trick.empty() && rest.starts_with(trick)) return Match{name, trick, id};
    }
    return std::nullopt;
}

}  // namespace kalvo
