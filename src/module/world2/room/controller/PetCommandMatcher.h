#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvo {

// Finds a pet command at the start of a chat line: one of the own pets' names, exactly one blank,
// then one of the trick names; anything may follow the trick name. Letters are compared without
// case. Names and trick names are compared as plain text, so no character of a pet's name has a
// meaning of its own ("a{2}" is only "a{2}", "mr.x" never matches "mrax"). Where several names or
// tricks fit, the first of each list that fits wins.
class PetCommandMatcher {
public:
    struct Match {
        std::string name;   // lower-cased, as in the name list
        std::string trick;  // lower-cased, as in the trick list
        int32_t trickId = 0;
    };

    // Takes both lists only when neither is empty; otherwise the previous lists stay (a matcher
    // that never had both matches nothing). Tricks are (lower-cased name, id) in list order.
    void rebuild(const std::vector<std::string>& petNames, const std::vector<std::pair<std::string, int32_t>>& tricks);
    std::optional<Match> match(std::string_view line) const;
    bool empty() const { return names_.empty(); }

    // The case fold of the text (every letter with a case, not only ASCII), the one form in which
    // names, tricks and chat lines are kept and compared.
    static std::string lower(std::string_view text);

private:
    std::vector<std::string> names_;
    std::vector<std::pair<std::string, int32_t>> tricks_;
};

}  // namespace kalvo
