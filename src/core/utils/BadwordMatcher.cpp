#define PCRE2_CODE_UNIT_WIDTH 8
#include "core/utils/BadwordMatcher.h"

#include <pcre2.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>
#include <map>

namespace kalvo {

namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

// Words with any of these are regular expressions; all others are literal text.
constexpr std::string_view kPatternCharacters = "\\^$.|?*+()[]{}";

// Case folding that keeps the UTF-8 length of every character, so a folded text lines up
// byte for byte with the text itself. Only letters whose lower case lies in the same two-byte
// range are folded, and nothing outside ASCII folds into ASCII (as case-insensitive matching
// of regular expressions has it: "K" and the Kelvin sign stay apart).
uint32_t foldCodePoint(uint32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
    if (c < 0x100) return c;
    if (c <= 0x17F) {
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        if (c == 0x178) return 0xFF;
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        return (c % 2 == (oddUpper ? 1u : 0u)) ? c + 1 : c;
    }
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    return c;
}

// True when the trie's folding covers every character of the word (ASCII, Latin-1, Latin
// Extended-A, basic Cyrillic); other words go to the engine, whose folding covers all of Unicode.
bool trieFolds(std::string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto b = static_cast<unsigned char>(word[i]);
        if (b < 0x80) continue;
        if ((b & 0xE0) != 0xC0 || i + 1 >= word.size()) return false;
        const uint32_t c = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(word[i + 1]) & 0x3Fu);
        if (!(c < 0x180 || (c >= 0x400 && c <= 0x45F))) return false;
        ++i;
    }
    return true;
}

std::string fold(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b < 0x80) {
            if (b >= 'A' && b <= 'Z') out[i] = static_cast<char>(b + 32);
            continue;
        }
        if ((b & 0xE0) != 0xC0 || i + 1 >= out.size()) continue;
        const auto next = static_cast<unsigned char>(out[i + 1]);
        if ((next & 0xC0) != 0x80) continue;
        const uint32_t c = ((b & 0x1Fu) << 6) | (next & 0x3Fu);
        const uint32_t f = foldCodePoint(c);
        out[i] = static_cast<char>(0xC0 | (f >> 6));
        out[i + 1] = static_cast<char>(0x80 | (f & 0x3F));
        ++i;
    }
    return out;
}

bool isBlank(std::string_view word) {
    return word.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

bool isPattern(std::string_view word) {
    return word.find_first_of(kPatternCharacters) != std::string_view::npos;
}

// The word as a pattern that matches it literally: a backslash before every ASCII character
// that is neither a letter nor a digit.
std::string escaped(std::string_view word) {
    std::string out;
    for (char ch : word) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80 && !std::isalnum(b)) out += '\\';
        out += ch;
    }
    return out;
}

constexpr uint32_t kCompileOptions =
    PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_CASELESS | PCRE2_DOLLAR_ENDONLY | PCRE2_ALT_BSUX;

pcre2_code* compile(const std::string& pattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), kCompileOptions, &error, &offset,
                         nullptr);
}

}  // namespace

// The literal words, folded, in one trie. Each node knows the first word (in list order) that
// ends there and the first word anywhere below it, so a walk stops as soon as nothing below can
// beat what it already found.
class BadwordMatcher::Trie {
public:
    void add(std::string_view foldedWord, uint32_t index) {
        if (building_.empty()) building_.emplace_back();
        uint32_t node = 0;
        for (char ch : foldedWord) {
            const auto b = static_cast<uint8_t>(ch);
            auto it = building_[node].children.find(b);
            if (it == building_[node].children.end()) {
                building_.emplace_back();
                it = building_[node].children.emplace(b, static_cast<uint32_t>(building_.size() - 1)).first;
            }
            node = it->second;
        }
        building_[node].end = std::min(building_[node].end, index);
    }

    // Flattens the build tree: edges of a node lie together, sorted by byte.
    void finish() {
        if (building_.empty()) building_.emplace_back();
        nodes_.resize(building_.size());
        for (std::size_t n = 0; n < building_.size(); ++n) {
            nodes_[n].end = building_[n].end;
            nodes_[n].firstEdge = static_cast<uint32_t>(edges_.size());
            for (const auto& [byte, child] : building_[n].children) edges_.push_back({byte, child});
            nodes_[n].edgeCount = static_cast<uint32_t>(edges_.size()) - nodes_[n].firstEdge;
        }
        // Children have higher numbers than their parents: one backward pass fills `best`.
        for (std::size_t n = nodes_.size(); n-- > 0;) {
            uint32_t best = nodes_[n].end;
            for (uint32_t e = 0; e < nodes_[n].edgeCount; ++e)
                best = std::min(best, nodes_[edges_[nodes_[n].firstEdge + e].child].best);
            nodes_[n].best = best;
        }
        rootChild_.fill(kNone);
        for (uint32_t e = 0; e < nodes_[0].edgeCount; ++e) {
            const Edge& edge = edges_[nodes_[0].firstEdge + e];
            rootChild_[edge.byte] = edge.child;
        }
        building_.clear();
        building_.shrink_to_fit();
    }

    // The leftmost match in folded from `from` on.
    Match find(const std::string& folded, std::size_t from) const {
        const std::size_t n = folded.size();
        for (std::size_t p = from; p < n; ++p) {
            uint32_t node = rootChild_[static_cast<uint8_t>(folded[p])];
            if (node == kNone) continue;
            uint32_t best = kNone;
            std::size_t bestLength = 0;
            std::size_t depth = 1;
            while (node != kNone) {
                const Node& here = nodes_[node];
                if (here.end < best) {
                    best = here.end;
                    bestLength = depth;
                }
                if (here.best >= best || p + depth >= n) break;
                node = child(here, static_cast<uint8_t>(folded[p + depth]));
                ++depth;
            }
            if (best != kNone) return {p, bestLength, best, true};
        }
        return {};
    }

private:
    struct BuildNode {
        std::map<uint8_t, uint32_t> children;
        uint32_t end = kNone;
    };
    struct Node {
        uint32_t end = kNone;
        uint32_t best = kNone;
        uint32_t firstEdge = 0;
        uint32_t edgeCount = 0;
    };
    struct Edge {
        uint8_t byte;
        uint32_t child;
    };

    uint32_t child(const Node& node, uint8_t byte) const {
        const Edge* first = edges_.data() + node.firstEdge;
        const Edge* last = first + node.edgeCount;
        if (node.edgeCount <= 8) {
            for (const Edge* e = first; e != last; ++e)
                if (e->byte == byte) return e->child;
            return kNone;
        }
        const Edge* it = std::lower_bound(first, last, byte, [](const Edge& e, uint8_t b) { return e.byte < b; });
        return (it != last && it->byte == byte) ? it->child : kNone;
    }

    std::vector<BuildNode> building_;
    std::vector<Node> nodes_;
    std::vector<Edge> edges_;
    std::array<uint32_t, 256> rootChild_{};
};

// Some of the words for the regular expression engine, as one alternation in list order. Each
// alternative starts with a mark that names its word, so a match tells which word it was.
class BadwordMatcher::Engine {
public:
    // Null when the engine refuses the alternation.
    static std::unique_ptr<Engine> make(std::vector<std::pair<uint32_t, std::string>> words) {
        std::string pattern;
        for (const auto& [index, source] : words) {
            if (!pattern.empty()) pattern += '|';
            pattern += "(*MARK:" + std::to_string(index) + ")(?:" + source + ")";
        }
        pcre2_code* code = compile(pattern);
        if (!code) return nullptr;
        return std::unique_ptr<Engine>(new Engine(code, std::move(words)));
    }
    ~Engine() {
        pcre2_match_data_free(data_);
        pcre2_match_context_free(context_);
        pcre2_jit_stack_free(stack_);
        pcre2_code_free(code_);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The leftmost non-empty match from `from` on. A match that runs into the engine's limits
    // counts as none: a word that backtracks without end cannot stall the line.
    Match find(std::string_view text, std::size_t from) const {
        const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from, PCRE2_NOTEMPTY,
                                   data_, context_);
        if (rc == PCRE2_ERROR_NOMATCH) return {};
        // One word ran into the limits: the others of the alternation still match, each on its own.
        if (rc < 0) return words_.size() > 1 ? findEach(text, from) : Match{};
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data_);
        Match m{ovector[0], ovector[1] - ovector[0], kNone, true};
        if (PCRE2_SPTR mark = pcre2_get_mark(data_)) {
            const auto* name = reinterpret_cast<const char*>(mark);
            std::from_chars(name, name + std::char_traits<char>::length(name), m.word);
        }
        return m;
    }

private:
    Engine(pcre2_code* code, std::vector<std::pair<uint32_t, std::string>> words)
        : code_(code), words_(std::move(words)) {
        pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);  // interpreted when the JIT is not there
        data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
        context_ = pcre2_match_context_create(nullptr);
        pcre2_set_match_limit(context_, 1000000);
        pcre2_set_depth_limit(context_, 10000);
        stack_ = pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr);
        if (stack_) pcre2_jit_stack_assign(context_, nullptr, stack_);
    }

    // The leftmost match of the words one by one (made on first need), first word at a tie.
    Match findEach(std::string_view text, std::size_t from) const {
        if (singles_.empty())
            for (const auto& word : words_)
                if (auto single = make({word})) singles_.push_back(std::move(single));
        Match best;
        for (const auto& single : singles_) {
            const Match m = single->find(text, from);
            if (m.found && (!best.found || m.start < best.start || (m.start == best.start && m.word < best.word)))
                best = m;
        }
        return best;
    }

    pcre2_code* code_;
    std::vector<std::pair<uint32_t, std::string>> words_;
    mutable std::vector<std::unique_ptr<Engine>> singles_;
    pcre2_match_data* data_ = nullptr;
    pcre2_match_context* context_ = nullptr;
    pcre2_jit_stack* stack_ = nullptr;
};

BadwordMatcher::BadwordMatcher(const std::vector<std::string>& words) : trie_(std::make_unique<Trie>()) {
    std::vector<std::pair<uint32_t, std::string>> engineWords;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (isBlank(word)) continue;
        ++kept_;
        const auto index = static_cast<uint32_t>(i);
        if (isPattern(word)) {
            if (pcre2_code* alone = compile(word)) {
                pcre2_code_free(alone);
                engineWords.emplace_back(index, word);
                continue;
            }
            ++invalidPatterns_;
        }
        if (trieFolds(word))
            trie_->add(fold(word), index);
        else
            engineWords.emplace_back(index, escaped(word));
    }
    trie_->finish();
    engineWords_ = engineWords.size();

    // One alternation when the engine takes it; otherwise halves, down to single words. A word
    // that compiled alone but not as an alternative is matched as literal text.
    std::vector<std::vector<std::pair<uint32_t, std::string>>> todo;
    if (!engineWords.empty()) todo.push_back(std::move(engineWords));
    std::vector<std::pair<uint32_t, std::string>> refused;
    while (!todo.empty()) {
        auto chunk = std::move(todo.back());
        todo.pop_back();
        if (auto engine = Engine::make(chunk)) {
            engines_.push_back(std::move(engine));
        } else if (chunk.size() > 1) {
            const auto middle = chunk.begin() + static_cast<std::ptrdiff_t>(chunk.size() / 2);
            todo.emplace_back(middle, chunk.end());
            todo.emplace_back(chunk.begin(), middle);
        } else {
            refused.push_back(std::move(chunk.front()));
        }
    }
    for (const auto& entry : refused) {
        ++invalidPatterns_;
        --engineWords_;
        if (auto literal = Engine::make({{entry.first, escaped(words[entry.first])}})) {
            engines_.push_back(std::move(literal));
            ++engineWords_;
        }
    }
}

BadwordMatcher::~BadwordMatcher() = default;

std::string BadwordMatcher::replace(std::string_view text) const {
    if (kept_ == 0 || text.empty()) return std::string(text);
    const std::string folded = fold(text);
    // The next match of each side, kept while it still lies at or after the position: where a
    // match starts does not depend on where the search began.
    Match nextTrie = trie_->find(folded, 0);
    std::vector<Match> nextEngine(engines_.size());
    for (std::size_t e = 0; e < engines_.size(); ++e) nextEngine[e] = engines_[e]->find(text, 0);

    std::string out;
    std::size_t pos = 0;
    bool changed = false;
    for (;;) {
        if (nextTrie.found && nextTrie.start < pos) nextTrie = trie_->find(folded, pos);
        Match best = nextTrie;
        for (std::size_t e = 0; e < engines_.size(); ++e) {
            Match& m = nextEngine[e];
            if (m.found && m.start < pos) m = pos < text.size() ? engines_[e]->find(text, pos) : Match{};
            if (!m.found) continue;
            if (!best.found || m.start < best.start || (m.start == best.start && m.word < best.word)) best = m;
        }
        if (!best.found) break;
        if (!changed) out.reserve(text.size());
        changed = true;
        out.append(text.substr(pos, best.start - pos));
        out.append(REPLACEMENT);
        pos = best.start + best.length;
    }
    if (!changed) return std::string(text);
    out.append(text.substr(pos));
    return out;
}

}  // namespace kalvo
