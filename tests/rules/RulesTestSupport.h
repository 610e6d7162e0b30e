#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/rules/GameBroad.h"
#include "board/rules/Log.h"
#include "board/rules/Random.h"

namespace rules_test {

// Answers lo + offset for each scripted offset (0 once the script runs out) and records every call, so a
// test can check the exact order of draws.
class ScriptedRandom final : public rules::RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> offsets = {}) : offsets_(std::move(offsets)) {}
    int Range(int lo, int hi) override {
        calls.emplace_back(lo, hi);
        const int offset = next_ < offsets_.size() ? offsets_[next_++] : 0;
        if (offset < 0 || offset >= std::max(hi - lo, 1)) {
            ADD_FAILURE() << "scripted offset " << offset << " outside " << lo << ".." << hi;
            return lo;
        }
        return lo + offset;
    }
    std::vector<std::pair<int, int>> calls;

private:
    std::vector<int> offsets_;
    std::size_t next_ = 0;
};

// Collects what the rules log while it lives.
class LogCapture {
public:
    LogCapture() {
        rules::SetLogSink(
            [this](rules::LogLevel level, const std::string& text) { lines.emplace_back(level, text); });
    }
    ~LogCapture() { rules::SetLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& line : lines) n += line.second == text;
        return n;
    }
    std::vector<std::pair<rules::LogLevel, std::string>> lines;
};

// A one-layer board of these faces, cards three units apart so none covers another; card i has face
// faces[i].
inline GameBroad BoardWithFaces(const std::vector<int>& faces) {
    GameBroad board;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        CardData card;
        card.uniqueId = static_cast<int>(i);
        card.index = faces[i];
        card.position = {static_cast<int>(3 * i), 0};
        card.canClick = true;
        board.listCard.push_back(card);
    }
    return board;
}

}  // namespace rules_test
