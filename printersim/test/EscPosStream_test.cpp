// Long streams: seeded random bytes must never crash the parser or the model and must give
// the same events however they are cut; a random stream of well-formed commands must give
// back exactly the kicks and status requests it holds, whatever the command data contains.
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "EventTestSupport.h"
#include "PrinterModel.h"

namespace printersim {
namespace {

using Kind = EscPosEvent::Kind;

constexpr size_t kStreamBytes = 200000;

// Random bytes shaped like printer traffic: many small numbers (so most lengths stay
// short and commands end), command prefixes and codes, and any byte at all.
Bytes RandomStream(uint32_t seed, size_t size) {
    std::mt19937 random(seed);
    const uint8_t favoured[] = {0x10, 0x04, 0x14, 0x1B, 0x1C, 0x1D, 0x0A, 'p', 'V', '(', 'k',
                                '!', '@', 'd', 'u', 'r', 'I', 'v', '*', '&', 'D', '8', 'q'};
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<int> favouredIndex(0, sizeof favoured - 1);
    std::uniform_int_distribution<int> small(0, 15);
    std::uniform_int_distribution<int> anyByte(0, 255);
    Bytes bytes(size);
    for (uint8_t& byte : bytes) {
        const int kind = pick(random);
        byte = static_cast<uint8_t>(kind < 5   ? small(random)
                                    : kind < 8 ? favoured[favouredIndex(random)]
                                               : anyByte(random));
    }
    return bytes;
}

std::vector<size_t> RandomPieces(uint32_t seed, size_t total) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> size(1, 300);
    std::vector<size_t> pieces;
    for (size_t sum = 0; sum < total;) {
        pieces.push_back(size(random));
        sum += pieces.back();
    }
    return pieces;
}

void ExpectSound(const EscPosEvent& event) {
    switch (event.kind) {
    case Kind::Text:
        for (char c : event.text) {
            const auto byte = static_cast<uint8_t>(c);
            EXPECT_TRUE((byte >= 0x20 && byte != 0x7F) || byte == 0x09) << "byte " << int{byte};
        }
        break;
    case Kind::Pulse:
        EXPECT_TRUE(event.value == 2 || event.value == 5) << event;
        EXPECT_LE(event.ms, event.realtime ? 800 : 510) << event;
        break;
    case Kind::RealtimeStatus:
        EXPECT_TRUE(event.value >= 1 && event.value <= 4) << event;
        break;
    case Kind::Feed:
        EXPECT_TRUE(event.value >= 0 && event.value <= 255) << event;
        break;
    default:
        break;
    }
}

class RandomBytes : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RandomBytes, GiveSoundEventsHoweverTheyAreCut) {
    const Bytes stream = RandomStream(GetParam(), kStreamBytes);
    const Events whole = FeedWhole(stream);
    // Commands completed, counted byte by byte: most random lengths are long, but
    // hundreds of commands must still start and end.
    EscPosParser parser;
    size_t commands = 0;
    for (uint8_t byte : stream) {
        const bool wasIdle = parser.Idle();
        (void)parser.Feed(&byte, 1);
        if (!wasIdle && parser.Idle()) ++commands;
    }
    EXPECT_GT(commands, 500u) << "the stream hardly reaches the parser's commands";
    for (const EscPosEvent& event : whole) ExpectSound(event);

    const Events pieces = FeedInPieces(stream, RandomPieces(GetParam(), stream.size()));
    ASSERT_EQ(pieces.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(pieces[i], whole[i]) << "event " << i;
}

TEST_P(RandomBytes, LeaveTheModelWorking) {
    const Bytes stream = RandomStream(GetParam(), kStreamBytes);
    PrinterModel model;
    ASSERT_TRUE(model.SetMinPulse(0, 0));
    size_t at = 0;
    for (size_t piece : RandomPieces(GetParam() + 1, stream.size())) {
        if (at >= stream.size()) break;
        const size_t size = std::min(piece, stream.size() - at);
        const Effects effects = model.Receive(stream.data() + at, size);
        at += size;
        for (const std::string& line : effects.journal) {
            EXPECT_LE(line.size(), PrinterModel::kMaxLineLength);
        }
        for (const Reply& reply : effects.replies) EXPECT_EQ(reply.bytes.size(), 1u);
    }
    // The stream may end inside a long command, so only the status's fixed bits are checked.
    const uint8_t status = model.RealtimeStatus(1);
    EXPECT_EQ(status & 0x93, 0x12) << std::hex << int{status};
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomBytes, ::testing::Values(1u, 9u, 24u));

// A random receipt: well-formed commands of every shape with random data, real-time
// requests between commands, and each kick and request noted as it is written.
class ReceiptWriter {
public:
    explicit ReceiptWriter(uint32_t seed) : random_(seed) {}

    Bytes Write(size_t commands) {
        for (size_t i = 0; i < commands; ++i) WriteOne();
        return bytes_;
    }
    const Events& Expected() const { return expected_; }

private:
    int Number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // Data likely to hold what looks like real-time commands.
    void Data(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            bytes_.push_back(Number(0, 2) == 0 ? (i % 3 == 0 ? 0x10 : i % 3 == 1 ? 0x04 : 0x01)
                                               : static_cast<uint8_t>(Number(0, 255)));
        }
    }
    void Put(std::initializer_list<int> values) {
        for (int value : values) bytes_.push_back(static_cast<uint8_t>(value));
    }
    void WriteOne() {
        switch (Number(0, 13)) {
        case 0: {
            const int n = Number(1, 4);
            Put({0x10, 0x04, n});
            expected_.push_back(EscPosEvent::MakeRealtimeStatus(n));
            break;
        }
        case 1: {
            const int pin = Number(0, 1), t1 = Number(0, 255);
            Put({0x1B, 'p', pin ? '1' : 0, t1, Number(0, 255)});
            expected_.push_back(EscPosEvent::MakePulse(pin ? 5 : 2, t1 * 2, false));
            break;
        }
        case 2: {
            const int pin = Number(0, 1), t = Number(1, 8);
            Put({0x10, 0x14, 1, pin, t});
            expected_.push_back(EscPosEvent::MakePulse(pin ? 5 : 2, t * 100, true));
            break;
        }
        case 3: {  // GS ( k pL pH data
            const int length = Number(0, 40);
            Put({0x1D, '(', 'k', length, 0});
            Data(length);
            break;
        }
        case 4: {  // GS k m data NUL
            Put({0x1D, 'k', Number(0, 6)});
            for (int i = Number(0, 20); i > 0; --i) bytes_.push_back(static_cast<uint8_t>(Number(1, 255)));
            bytes_.push_back(0);
            break;
        }
        case 5: {  // GS k m n data
            const int n = Number(0, 30);
            Put({0x1D, 'k', Number(65, 73), n});
            Data(n);
            break;
        }
        case 6: {  // ESC * m nL nH data
            const int m = Number(0, 1) ? 33 : 0, columns = Number(0, 20);
            Put({0x1B, '*', m, columns, 0});
            Data(m == 33 ? columns * 3 : columns);
            break;
        }
        case 7: {  // GS v 0 m xL xH yL yH data
            const int x = Number(0, 6), y = Number(0, 6);
            Put({0x1D, 'v', '0', 0, x, 0, y, 0});
            Data(x * y);
            break;
        }
        case 8: {  // ESC & y c1 c2 [x data]...
            const int y = 3, first = Number(32, 40), last = first + Number(0, 3);
            Put({0x1B, '&', y, first, last});
            for (int c = first; c <= last; ++c) {
                const int x = Number(0, 5);
                Put({x});
                Data(y * x);
            }
            break;
        }
        case 9:  // one-parameter settings with any value
            Put({0x1B, "!-EGMRaU"[Number(0, 7)], Number(0, 255)});
            break;
        case 10:
            Put({0x1D, 'V', 66, Number(0, 255)});
            break;
        case 11: {  // FS q n [xL xH yL yH data]...
            const int n = Number(1, 2);
            Put({0x1C, 'q', n});
            for (int i = 0; i < n; ++i) {
                const int x = Number(0, 2), y = Number(0, 2);
                Put({x, 0, y, 0});
                Data(x * y * 8);
            }
            break;
        }
        case 12: {  // GS 8 L p1 p2 p3 p4 data
            const int length = Number(0, 30);
            Put({0x1D, '8', 'L', length, 0, 0, 0});
            Data(length);
            break;
        }
        default:
            for (int i = Number(1, 30); i > 0; --i) bytes_.push_back(static_cast<uint8_t>(Number(0x20, 0x7E)));
            bytes_.push_back('\n');
            break;
        }
    }

    std::mt19937 random_;
    Bytes bytes_;
    Events expected_;
};

class RandomReceipt : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RandomReceipt, GivesBackExactlyItsKicksAndStatusRequests) {
    ReceiptWriter writer(GetParam());
    const Bytes stream = writer.Write(20000);
    ASSERT_GE(stream.size(), 100000u);

    Events got;
    for (const EscPosEvent& event : FeedInPieces(stream, RandomPieces(GetParam(), stream.size()))) {
        ASSERT_NE(event.kind, Kind::Ignored) << event << " after " << got.size() << " kicks and requests";
        if (event.kind == Kind::Pulse || event.kind == Kind::RealtimeStatus) got.push_back(event);
    }
    ASSERT_EQ(got.size(), writer.Expected().size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], writer.Expected()[i]) << "number " << i;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomReceipt, ::testing::Values(7u, 8u, 99u));

}  // namespace
}  // namespace printersim
