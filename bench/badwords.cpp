// The bad-word filter on chat lines: 512-character lines against lists of 50 and 5,000 words,
// with one word in a hundred a pattern ("w.rd"). Reports the cost of building the matcher once
// per list and of filtering one line.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/utils/BadwordMatcher.h"

namespace {

using kalvo::BadwordMatcher;

// A fixed sequence, so every run filters the same lines.
class Sequence {
public:
    uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    std::string word(std::size_t minLength, std::size_t maxLength) {
        std::string w;
        const std::size_t length = minLength + next() % (maxLength - minLength + 1);
        for (std::size_t i = 0; i < length; ++i) w += static_cast<char>('a' + next() % 26);
        return w;
    }

private:
    uint32_t state_ = 12345;
};

std::vector<std::string> makeWords(std::size_t count) {
    Sequence s;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < count; ++i) {
        std::string w = s.word(4, 10);
        if (i % 100 == 99) w[1] = '.';
        words.push_back(std::move(w));
    }
    return words;
}

// Lines of ordinary words, every twentieth one of the list, in mixed case.
std::vector<std::string> makeLines(const std::vector<std::string>& words, std::size_t count) {
    Sequence s;
    std::vector<std::string> lines;
    for (std::size_t n = 0; n < count; ++n) {
        std::string line;
        while (line.size() < 512) {
            std::string w = (s.next() % 20 == 0) ? words[s.next() % words.size()] : s.word(2, 9);
            if (s.next() % 3 == 0) w[0] = static_cast<char>(w[0] & ~0x20);
            line += w + ' ';
        }
        line.resize(512);
        lines.push_back(std::move(line));
    }
    return lines;
}

void BM_BuildMatcher(benchmark::State& state) {
    const auto words = makeWords(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        BadwordMatcher matcher(words);
        benchmark::DoNotOptimize(matcher.keptCount());
    }
}
BENCHMARK(BM_BuildMatcher)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_FilterLine(benchmark::State& state) {
    const auto words = makeWords(static_cast<std::size_t>(state.range(0)));
    const BadwordMatcher matcher(words);
    const auto lines = makeLines(words, 64);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(matcher.replace(lines[i++ % lines.size()]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FilterLine)->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
