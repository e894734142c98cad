#include "Code128.h"

#include <cstdint>
#include <vector>

namespace printersim {
namespace {

// Bar and space widths of the values 0 to 106 (106: the stop, with its final bar).
const char* const kPatterns[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

enum Set { A, B, C };

constexpr int kShift = 98;
constexpr int kStartA = 103;
constexpr int kStop = 106;
// The value of "{A", "{B", "{C" in each set; -1 where the set is already that one.
constexpr int kCodeSet[3][3] = {{-1, 100, 99}, {101, -1, 99}, {101, 100, -1}};
// FNC1 to FNC4 in each set; -1 where the set has none.
constexpr int kFunction[3][4] = {{102, 97, 96, 101}, {102, 97, 96, 100}, {102, -1, -1, -1}};

// A byte's value in set A or B; -1 when the set lacks it.
int ValueIn(Set set, uint8_t byte) {
    if (set == A) return byte < 0x20 ? byte + 64 : byte < 0x60 ? byte - 0x20 : -1;
    return byte >= 0x20 && byte < 0x80 ? byte - 0x20 : -1;
}

// The symbol's values, start to check character; empty when the data breaks the rules.
std::vector<int> Values(const std::string& data) {
    if (data.size() < 2 || data[0] != '{' || data[1] < 'A' || data[1] > 'C') return {};
    Set set = static_cast<Set>(data[1] - 'A');
    std::vector<int> values{kStartA + set};
    bool shifted = false;
    for (size_t i = 2; i < data.size(); ++i) {
        const auto byte = static_cast<uint8_t>(data[i]);
        const Set now = shifted ? (set == A ? B : A) : set;
        shifted = false;
        int value = -1;
        if (byte == '{' && i + 1 < data.size() && data[i + 1] != '{') {
            const char code = data[++i];
            if (code >= 'A' && code <= 'C') {
                value = kCodeSet[now][code - 'A'];
                if (value >= 0) set = static_cast<Set>(code - 'A');
            } else if (code >= '1' && code <= '4') {
                value = kFunction[now][code - '1'];
            } else if (code == 'S' && now != C) {
                value = kShift;
                shifted = true;
            }
        } else {
            if (byte == '{') ++i;  // "{{"
            value = now == C ? (byte < 100 ? byte : -1) : ValueIn(now, byte);
        }
        if (value < 0) return {};
        values.push_back(value);
    }
    int check = values[0];
    for (size_t i = 1; i < values.size(); ++i) check += static_cast<int>(i) * values[i];
    values.push_back(check % 103);
    values.push_back(kStop);
    return values;
}

}  // namespace

std::string Code128Modules(const std::string& data) {
    std::string modules;
    for (int value : Values(data)) {
        bool dark = true;
        for (const char* width = kPatterns[value]; *width; ++width, dark = !dark) {
            modules.append(static_cast<size_t>(*width - '0'), dark ? '1' : '0');
        }
    }
    return modules;
}

}  // namespace printersim
