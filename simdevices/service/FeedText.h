#pragma once
// One feed command line taken apart: the verb, the rest after it, and the rest's words.
#include <string>
#include <vector>

namespace sim {

// The reply to an input command while the device cannot read.
inline constexpr wchar_t kNotEnabled[] = L"ERROR device not enabled";

class FeedText {
public:
    explicit FeedText(const std::wstring& line);

    const std::wstring& Verb() const noexcept { return verb_; }
    const std::wstring& Rest() const noexcept { return rest_; }
    size_t Count() const noexcept { return words_.size(); }
    std::wstring Word(size_t i) const { return i < words_.size() ? words_[i] : std::wstring(); }
    // Word i as a whole decimal number.
    bool Number(size_t i, long* value) const;

private:
    std::wstring verb_, rest_;
    std::vector<std::wstring> words_;
};

}  // namespace sim
