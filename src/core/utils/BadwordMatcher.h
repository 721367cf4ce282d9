#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo {

// One domain's bad words, built once, replacing every match in a text by "BEEP".
//
// The words behave as one case-insensitive alternation tried at each position from the left:
// at the leftmost position where any word matches, the word first in list order wins, the
// match is replaced, and the search goes on after it (matches never overlap, and there are no
// word boundaries). A word with pattern characters is a regular expression of its own ("a.c"
// matches "abc"); every other word is literal text. Literal words share one trie, so the cost
// of a line hardly grows with the size of the list; only the pattern words go to the regular
// expression engine.
//
// Empty and blank words are dropped (an empty alternative would match between every two
// letters). A word that is no valid pattern matches as literal text, and a pattern match of no
// length is not a match. Letters compare without case: ASCII, Latin-1, Latin Extended-A and
// basic Cyrillic in the trie; words with other letters go to the engine, which folds them.
class BadwordMatcher {
public:
    static constexpr std::string_view REPLACEMENT = "BEEP";

    explicit BadwordMatcher(const std::vector<std::string>& words);
    ~BadwordMatcher();
    BadwordMatcher(const BadwordMatcher&) = delete;
    BadwordMatcher& operator=(const BadwordMatcher&) = delete;

    // The text with every match replaced; equal to the text when nothing matched.
    std::string replace(std::string_view text) const;

    // True when no word was kept (every text passes unchanged).
    bool empty() const noexcept { return kept_ == 0; }
    // Words kept, and of these the ones that were no valid pattern (matched as literal text).
    std::size_t keptCount() const noexcept { return kept_; }
    std::size_t invalidPatternCount() const noexcept { return invalidPatterns_; }
    // Words that the regular expression engine matches (pattern words and literal words with
    // letters outside the trie's case folding).
    std::size_t engineWordCount() const noexcept { return engineWords_; }

private:
    struct Match {
        std::size_t start = 0;
        std::size_t length = 0;
        uint32_t word = 0;  // index in the list as given
        bool found = false;
    };
    class Trie;
    class Engine;

    std::unique_ptr<Trie> trie_;
    std::vector<std::unique_ptr<Engine>> engines_;
    std::size_t kept_ = 0;
    std::size_t invalidPatterns_ = 0;
    std::size_t engineWords_ = 0;
};

}  // namespace kalvo
