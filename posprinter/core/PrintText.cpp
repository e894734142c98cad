#include "PrintText.h"

#include <algorithm>
#include <cwctype>

#include "CodePageText.h"

namespace posprinter {
namespace {

constexpr wchar_t kEsc = 0x1B;

// One sequence after ESC "|": an optional "!", an optional number, lower-case letters, and the
// capital letter that ends it.
struct Sequence {
    bool negated = false;
    long number = -1;  // -1: none given
    std::wstring letters;
    wchar_t final = 0;
};

// Parses from `at` (just past the "|"); `at` ends past the sequence, or at the text's end when
// no capital letter ends it (then the sequence is not valid).
bool Parse(const std::wstring& text, size_t& at, Sequence& sequence) {
    if (at < text.size() && text[at] == L'!') sequence.negated = true, ++at;
    for (; at < text.size() && iswdigit(text[at]); ++at)
        sequence.number = std::min(100000L, (sequence.number < 0 ? 0 : sequence.number) * 10 + (text[at] - L'0'));
    for (; at < text.size() && text[at] >= L'a' && text[at] <= L'z'; ++at) sequence.letters.push_back(text[at]);
    if (at < text.size() && text[at] >= L'A' && text[at] <= L'Z') {
        sequence.final = text[at++];
        return true;
    }
    // Not a sequence we can read: skip up to the next capital letter or the text's end.
    while (at < text.size() && !(text[at] >= L'A' && text[at] <= L'Z')) ++at;
    if (at < text.size()) ++at;
    return false;
}

class Renderer {
public:
    Renderer(unsigned codePage, const BitmapLookup& bitmaps) : codePage_(codePage), bitmaps_(bitmaps) {}

    void Text(wchar_t c) {
        // A carriage return is dropped too: a printer set to add a feed would double the lines.
        if (c == L'\n' || c >= 0x20) pending_.push_back(c);
        if (c == L'\n' && aligned_) {
            FlushText();
            Append(current_, {0x1B, 'a', 0});
            aligned_ = false;
        }
    }

    void Apply(const Sequence& s) {
        const std::wstring& l = s.letters;
        FlushText();
        if (s.final == L'N' && l.empty()) {
            Append(current_, {0x1B, '!', 0, 0x1B, 'E', 0, 0x1B, '-', 0, 0x1D, '!', 0, 0x1B, 'a', 0});
            aligned_ = false;
        } else if (s.final == L'C' && l == L"b") {
            Append(current_, {0x1B, 'E', static_cast<std::uint8_t>(s.negated ? 0 : 1)});
        } else if (s.final == L'C' && l == L"u") {
            Append(current_, {0x1B, '-', static_cast<std::uint8_t>(s.negated ? 0 : s.number >= 2 ? 2 : 1)});
        } else if (s.final == L'C' && l.empty() && s.number >= 1 && s.number <= 4) {
            static const std::uint8_t kSizes[] = {0x00, 0x10, 0x01, 0x11};
            Append(current_, {0x1D, '!', kSizes[s.number - 1]});
        } else if (s.final == L'A' && (l == L"c" || l == L"r")) {
            Append(current_, {0x1B, 'a', static_cast<std::uint8_t>(l == L"c" ? 1 : 2)});
            aligned_ = true;
        } else if (s.final == L'F' && l == L"l") {
            Append(current_, {0x1B, 'd', static_cast<std::uint8_t>(s.number < 0 ? 1 : s.number > 255 ? 255 : s.number)});
        } else if (s.final == L'P' && (l.empty() || l == L"f")) {
            const bool partial = s.number >= 0 && s.number < 100;
            if (l == L"f") Append(current_, {0x1D, 'V', static_cast<std::uint8_t>(partial ? 66 : 65), 0});
            else Append(current_, {0x1D, 'V', static_cast<std::uint8_t>(partial ? 1 : 0)});
        } else if (s.final == L'B' && l.empty() && s.number >= 0) {
            if (const PortCalls* bands = bitmaps_ ? bitmaps_(s.number) : nullptr) {
                Flush();
                calls_.insert(calls_.end(), bands->begin(), bands->end());
            }
        }
        // Anything else is a sequence this printer does not support: dropped.
    }

    PortCalls Finish() {
        Flush();
        return std::move(calls_);
    }

private:
    void FlushText() {
        Append(current_, ToCodePage(pending_, codePage_));
        pending_.clear();
    }
    void Flush() {
        FlushText();
        if (!current_.empty()) calls_.push_back(std::move(current_));
        current_.clear();
    }

    unsigned codePage_;
    const BitmapLookup& bitmaps_;
    std::wstring pending_;
    Bytes current_;
    PortCalls calls_;
    bool aligned_ = false;  // an alignment is in force until the line ends
};

}  // namespace

PortCalls RenderText(const std::wstring& text, unsigned codePage, const BitmapLookup& bitmaps) {
    Renderer renderer(codePage, bitmaps);
    for (size_t at = 0; at < text.size();) {
        if (text[at] != kEsc) {
            renderer.Text(text[at++]);
            continue;
        }
        ++at;
        if (at >= text.size() || text[at] != L'|') continue;  // a lone ESC is dropped
        ++at;
        Sequence sequence;
        if (Parse(text, at, sequence)) renderer.Apply(sequence);
    }
    return renderer.Finish();
}

}  // namespace posprinter
