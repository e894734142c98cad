// A card reader: "swipe <track1>|<track2>" or "card <example>" queues a card; a malformed
// track queues an input error with the track's extended code instead.
#include "Devices.h"
#include "FeedText.h"
#include "MsrTracks.h"
#include "OposMsr.h"
#include "ServiceCore.h"

namespace sim {
namespace {

using namespace opos;

class MsrDevice final : public SimDevice {
public:
    const wchar_t* Description() const noexcept override { return L"Simulated MSR"; }

    void Define(ServiceCore& core) override {
        core.Define(PIDXMsr_DecodeData, 0, true);  // raw tracks until a client asks for decoding
        core.Define(PIDXMsr_ParseDecodeData, 0, true);
        // All tracks are read at first; later values are limited to 0..15 by SetNumber and tested
        // as bits in Swipe.
        core.Define(PIDXMsr_TracksToRead, MSR_TR_1_2_3, true);
        // Every track and card-field string from Track1Data through Suffix reads as empty before
        // the first card.
        for (long index = PIDXMsr_Track1Data; index <= PIDXMsr_Suffix; ++index) core.Define(index, L"");
    }

    // Fields are decoded only when both flags are set; otherwise the record's raw list blanks
    // them.
    bool Decoding(const ServiceCore& core) const override {
        return core.GetNumber(PIDXMsr_DecodeData) && core.GetNumber(PIDXMsr_ParseDecodeData);
    }

    std::optional<long> SetNumber(ServiceCore&, long index, long value) override {
        // Out-of-range values are refused; a valid value returns nullopt so that the core stores
        // it.
        if (index == PIDXMsr_TracksToRead && (value < 0 || value > 15)) return OPOS_E_ILLEGAL;
        return std::nullopt;
    }

    std::optional<std::wstring> Feed(ServiceCore& core, const FeedText& command) override {
        const std::wstring& rest = command.Rest();
        if (command.Verb() == L"card") {
            // The whole rest names the example; an unknown name gets a reply listing the known
            // ones.
            const wchar_t* tracks = ExampleCard(rest);
            if (!tracks) return L"ERROR no example card '" + rest + L"'; known: " + ExampleCardNames();
            return Swipe(core, tracks);
        }
        // The swipe text is the rest, with inner spaces kept as typed.
        if (command.Verb() == L"swipe") return Swipe(core, rest);
        return std::nullopt;
    }

private:
    static std::wstring Swipe(ServiceCore& core, const std::wstring& swiped) {
        // Tracks that TracksToRead leaves out are not read at all, errors included.
        const long tracksToRead = core.GetNumber(PIDXMsr_TracksToRead);
        // Without '|' the whole text is track 1 and track 2 is absent; "|;...?" gives an empty,
        // absent track 1.
        const size_t bar = swiped.find(L'|');
        const Track track1 = tracksToRead & MSR_TR_1 ? ReadTrack1(swiped.substr(0, bar)) : Track{};
        const Track track2 = tracksToRead & MSR_TR_2 && bar != std::wstring::npos ? ReadTrack2(swiped.substr(bar + 1))
                                                                                  : Track{};
        // Track 1's error wins over track 2's, and only one error is queued per swipe. Its locus 0
        // lets the queue choose INPUT or INPUT_DATA by position.
        if (const long error = track1.error ? track1.error : track2.error) {
            // QueueError refuses while the device is not enabled, so nothing is kept.
            if (!core.QueueError(error, 0)) return kNotEnabled;
            return L"OK queued error " + std::to_wstring(error);
        }
        const CardFields card = DecodeCard(track1.data, track2.data);
        InputRecord record;
        // Tracks 3 and 4 are always written empty, so they never keep an earlier card's values.
        record.always = {{PIDXMsr_Track1Data, 0, track1.data}, {PIDXMsr_Track2Data, 0, track2.data},
                         {PIDXMsr_Track3Data, 0, L""}, {PIDXMsr_Track4Data, 0, L""}};
        const std::pair<long, const std::wstring*> fields[] = {
            {PIDXMsr_AccountNumber, &card.accountNumber}, {PIDXMsr_ExpirationDate, &card.expirationDate},
            {PIDXMsr_ServiceCode, &card.serviceCode},     {PIDXMsr_Title, &card.title},
            {PIDXMsr_FirstName, &card.firstName},         {PIDXMsr_MiddleInitial, &card.middleInitial},
            {PIDXMsr_Surname, &card.surname},             {PIDXMsr_Suffix, &card.suffix},
        };
        // Each field goes into decoded with its value and into raw as empty, so a client not
        // decoding sees blanks, not an earlier card's fields.
        for (const auto& [index, text] : fields) {
            record.decoded.push_back({index, 0, *text});
            record.raw.push_back({index, 0, L""});
        }
        if (!core.QueueData(std::move(record))) return kNotEnabled;
        // The reply names the account, which is empty when neither track gave one.
        return L"OK queued card " + card.accountNumber;
    }
};

}  // namespace

std::unique_ptr<SimDevice> MakeMsr() { return std::make_unique<MsrDevice>(); }

}  // namespace sim
