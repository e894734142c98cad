#pragma once
// Helpers shared by the parser and stream tests.
#include <cstdint>
#include <string>
#include <vector>

#include "EscPosEvent.h"
#include "EscPosParser.h"

namespace printersim {

using Bytes = std::vector<uint8_t>;
using Events = std::vector<EscPosEvent>;

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Text split over several Feed calls comes as several Text events: join them.
inline Events Joined(const Events& events) {
    Events joined;
    for (const EscPosEvent& event : events) {
        if (event.kind == EscPosEvent::Kind::Text && !joined.empty() &&
            joined.back().kind == EscPosEvent::Kind::Text) {
            joined.back().text += event.text;
        } else {
            joined.push_back(event);
        }
    }
    return joined;
}

// Feeds `bytes` in pieces of the given sizes (the rest in one piece).
inline Events FeedInPieces(const Bytes& bytes, const std::vector<size_t>& pieces) {
    EscPosParser parser;
    Events all;
    size_t at = 0;
    for (size_t piece : pieces) {
        if (at >= bytes.size()) break;
        const size_t size = piece < bytes.size() - at ? piece : bytes.size() - at;
        for (EscPosEvent& event : parser.Feed(bytes.data() + at, size)) all.push_back(std::move(event));
        at += size;
    }
    for (EscPosEvent& event : parser.Feed(bytes.data() + at, bytes.size() - at)) {
        all.push_back(std::move(event));
    }
    return Joined(all);
}

inline Events FeedWhole(const Bytes& bytes) { return FeedInPieces(bytes, {}); }

}  // namespace printersim
