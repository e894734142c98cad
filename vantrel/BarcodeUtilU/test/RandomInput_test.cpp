// Seeded random inputs: the conversions must never crash, must leave their in-out arguments
// alone whenever they fail, and must give well-formed results when they succeed.
#include "BarcodeUtilU.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdint>
#include <random>

namespace vantrel {
namespace {

// A fixed seed makes every run draw the same inputs, so a failing run number can be replayed.
constexpr std::uint32_t kSeed = 0x5EEDB0C5;
constexpr int kRuns = 100000;

class RandomText {
public:
    explicit RandomText(std::uint32_t seed) : rng_(seed) {}

    // Uniform in 0..n-1; n must be at least 1 so the range is not empty.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // True with the given percent chance, from a draw in 0..99.
    bool Chance(int percent) { return Below(100) < percent; }

    // All 256 byte values, including zero and bytes above 127.
    char AnyByte() { return static_cast<char>(Below(256)); }
    char Digit() { return static_cast<char>('0' + Below(10)); }
    // alphabet must not be empty; letters repeated in the alphabets below come up more often.
    char OneOf(const std::string& alphabet) {
        return alphabet[static_cast<std::size_t>(Below(static_cast<int>(alphabet.size())))];
    }

    // Mostly digits, with blanks, letters and arbitrary bytes mixed in.
    std::string ScanData() {
        std::string text;
        const int length = Below(24);
        for (int i = 0; i < length; ++i) {
            const int pick = Below(10);
            // Draws 0..5 give a digit (60%), 6..7 one of the listed blanks, letters and signs
            // (20%), and 8..9 any byte (20%).
            text += pick < 6 ? Digit() : pick < 8 ? OneOf(" \t\\FXA-") : AnyByte();
        }
        return text;
    }

    // Mostly mask letters, backslashes and condition syntax, sometimes any byte.
    std::string MaskText() {
        std::string text;
        const int length = Below(20);
        for (int i = 0; i < length; ++i)
            text += Chance(90) ? OneOf("ACDSadCDDDDx\\\\F=,S 0123") : AnyByte();
        return text;
    }

    int Code() {
        static const int kCodes[] = {0,     101,   102,   103,   104,   110,    111,     112,    118,
                                     119,   120,   -500,  10401, 10402, 10200,  11000,   12099,  10000,
                                     10001, 10101, 11201, 105,   -1,    INT_MIN, INT_MAX};
        // 95% of codes come from the table of types, variants, the add-on width code and edge
        // values such as INT_MIN and INT_MAX; the rest are any 32-bit draw cast to int.
        if (Chance(95)) return kCodes[Below(static_cast<int>(sizeof kCodes / sizeof kCodes[0]))];
        return static_cast<int>(rng_());
    }

    BarcodeMaskList Masks() {
        BarcodeMaskList list;
        // Zero to six entries, so empty lists are covered too.
        const int entries = Below(7);
        for (int i = 0; i < entries; ++i) list.push_back({Code(), MaskText()});
        return list;
    }

    // Lists close to real settings, so that many scans get through to the build.
    BarcodeMaskList PlausibleMasks() {
        // 104 is listed twice to give it double weight.
        static const int kCodes[] = {0, 102, 104, 104, 110, 120, 10401, 10402, -500};
        BarcodeMaskList list;
        const int entries = 1 + Below(5);
        for (int i = 0; i < entries; ++i) {
            std::string mask = Chance(20) ? "F\\" : "";
            const int length = Below(16);
            for (int j = 0; j < length; ++j) mask += Chance(97) ? OneOf("DDDDDDCSAad") : AnyByte();
            if (Chance(40)) mask += "Dd";
            // One mask in ten is replaced by a condition of the form S=digit.
            if (Chance(10)) mask = "S=" + std::string(1, Digit());
            list.push_back({kCodes[Below(static_cast<int>(sizeof kCodes / sizeof kCodes[0]))], mask});
        }
        return list;
    }

    std::string PlausibleScan() {
        // Starts with F one time in ten and holds at least one character.
        std::string text = Chance(10) ? "F" : "";
        const int length = 1 + Below(16);
        for (int i = 0; i < length; ++i) text += Chance(98) ? Digit() : AnyByte();
        return text;
    }

private:
    std::mt19937 rng_;
};

bool IsEntryCode(const BarcodeMaskList& list, int code) {
    for (const BarcodeMask& entry : list)
        if (entry.code == code) return true;
    return false;
}

TEST(ConvertBarcodeRandom, NeverCrashesAndFailsWithoutSideEffects) {
    RandomText random(kSeed);
    int successes = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Half the runs use near-realistic lists and scans, the other half noise.
        const bool plausible = random.Chance(50);
        const BarcodeMaskList input = plausible ? random.PlausibleMasks() : random.Masks();
        BarcodeMaskList lookup = plausible ? random.PlausibleMasks() : random.Masks();
        if (plausible) {
            // Mostly the same codes as the input list, so the scan finds its lookup entry.
            for (std::size_t i = 0; i < lookup.size() && i < input.size(); ++i)
                if (random.Chance(80)) lookup[i].code = input[i].code;
        }
        const std::string scanned = plausible ? random.PlausibleScan() : random.ScanData();
        // No reported type (0) in 70% of plausible runs and in half the noisy ones.
        const int reported = random.Chance(plausible ? 70 : 50) ? 0 : random.Code();
        std::string data = scanned;
        int barType = reported;
        std::string addOn = "stale";
        if (ConvertBarcode(data, barType, input, lookup, addOn, random.Chance(20))) {
            ++successes;
            // A success must give a nonzero type found in both lists and below 10000, which
            // excludes variant codes such as 10401.
            ASSERT_TRUE(IsEntryCode(input, barType) && IsEntryCode(lookup, barType) && barType != 0 &&
                        barType < 10000)
                << "run " << run << ": type " << barType;
            // A success may never change a type the scanner reported.
            ASSERT_TRUE(reported == 0 || barType == reported) << "run " << run;
            ASSERT_FALSE(data.empty()) << "run " << run;
        } else {
            ASSERT_EQ(data, scanned) << "run " << run;
            ASSERT_EQ(barType, reported) << "run " << run;
        }
        // Checked after failures too, because every path sets the add-on output.
        ASSERT_NE(addOn, "stale") << "run " << run << ": the add-on output is always set";
    }
    std::printf("ConvertBarcode: %d of %d random scans converted\n", successes, kRuns);
    // At least 5000 of the 100000 runs must succeed, or the inputs never reach the success path.
    EXPECT_GT(successes, kRuns / 20) << "the inputs should reach the success path too";
}

// Reads nibble text back: digits from set C pairs and set A characters after a start or switch.
bool DecodeNibbles(const std::string& nibbles, std::string& text) {
    // Each symbol value takes two characters, so an odd length cannot be nibble text.
    if (nibbles.size() % 2 != 0) return false;
    text.clear();
    bool setC = false;
    for (std::size_t i = 0; i < nibbles.size(); i += 2) {
        const int high = nibbles[i] - '0', low = nibbles[i + 1] - '0';
        if (high < 0 || high > 15 || low < 0 || low > 15) return false;
        const int value = high * 16 + low;
        if (i == 0) {
            // Only the first value may start the symbol: 105 selects set C and 103 set A, as setC
            // records.
            if (value != 103 && value != 105) return false;
            setC = value == 105;
        } else if (value == 101 && setC) {
            setC = false;
        } else if (setC && value < 100) {
            text += static_cast<char>('0' + value / 10);
            text += static_cast<char>('0' + value % 10);
        } else if (!setC && value < 64) {
            // In set A the value is the character code minus 32.
            text += static_cast<char>(value + 32);
        } else {
            return false;
        }
    }
    return true;
}

TEST(MakeCode128NibblesRandom, NeverCrashesAndRoundTrips) {
    RandomText random(kSeed + 1);
    const std::string kSets[] = {"", "C", "A", "CA", "AC", "c", "xAy"};
    int successes = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::string digits;
        const int length = random.Below(20);
        for (int i = 0; i < length; ++i) digits += random.Chance(97) ? random.Digit() : random.AnyByte();
        // One input in ten gets a blank in front and CR LF behind, which the encoder must trim.
        const std::string original = random.Chance(10) ? " " + digits + "\r\n" : digits;
        const bool addCheck = random.Chance(50);
        // 90% come from fixed set choices, including empty, lowercase and padded ones; the rest
        // are arbitrary mask text.
        const std::string sets = random.Chance(90) ? kSets[random.Below(7)] : random.MaskText();

        std::string data = original;
        const int result = MakeCode128Nibbles(data, addCheck, sets);
        if (result != 0) {
            // The only failure code is -1, and a failure leaves the text as it was.
            ASSERT_EQ(result, -1) << "run " << run;
            ASSERT_EQ(data, original) << "run " << run;
            continue;
        }
        ++successes;
        // The expected digits are the trimmed input plus, when asked for, the check digit
        // CalcCheckDigit gives.
        std::string expected = Trim(original);
        std::string check;
        if (addCheck) {
            ASSERT_TRUE(CalcCheckDigit(expected, check)) << "run " << run;
        }
        expected += check;
        std::string decoded;
        ASSERT_TRUE(DecodeNibbles(data, decoded)) << "run " << run << ": " << data;
        ASSERT_EQ(decoded, expected) << "run " << run << ": " << data;
    }
    std::printf("MakeCode128Nibbles: %d of %d random inputs encoded\n", successes, kRuns);
    EXPECT_GT(successes, kRuns / 4);
}

}  // namespace
}  // namespace vantrel
