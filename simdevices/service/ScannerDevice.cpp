// A scanner: "scan <data> [type]" queues a label.
#include "Devices.h"
#include "FeedText.h"
#include "OposScanner.h"
#include "ScanLabel.h"
#include "ServiceCore.h"

namespace sim {
namespace {

using namespace opos;

class ScannerDevice final : public SimDevice {
public:
    const wchar_t* Description() const noexcept override { return L"Simulated Scanner"; }

    void Define(ServiceCore& core) override {
        // Data stays raw until a client sets DecodeData.
        core.Define(PIDXScan_DecodeData, 0, true);
        core.Define(PIDXScan_ScanDataType, OPOS_BC_UNKNOWN);
        core.Define(PIDXScan_ScanData, L"");
        core.Define(PIDXScan_ScanDataLabel, L"");
    }

    bool Decoding(const ServiceCore& core) const override { return core.GetNumber(PIDXScan_DecodeData) != 0; }

    std::optional<std::wstring> Feed(ServiceCore& core, const FeedText& command) override {
        if (command.Verb() != L"scan") return std::nullopt;
        long named = OPOS_BC_UNKNOWN;
        // At most two words, and a second one must be a non-negative number, so data containing
        // blanks gets the usage reply.
        if (command.Count() < 1 || command.Count() > 2 || (command.Count() == 2 && !command.Number(1, &named)) ||
            named < 0)
            return L"ERROR usage: scan <data> [type]";
        const std::wstring data = command.Word(0);
        // A scan that names its type keeps it; else decoding recognises a GS1 label.
        const long decodedType = command.Count() == 2 ? named : RecognisedType(data);
        InputRecord record;
        record.always = {{PIDXScan_ScanData, 0, data}};
        // For example, "scan F4006381333931" gives label "4006381333931" but type OPOS_BC_UNKNOWN,
        // because RecognisedType checks the whole data and 'F' is no digit.
        record.decoded = {{PIDXScan_ScanDataLabel, 0, LabelOf(data)}, {PIDXScan_ScanDataType, decodedType, L""}};
        // Without decoding the label is blanked and the type is only the one the scan named,
        // OPOS_BC_UNKNOWN when none.
        record.raw = {{PIDXScan_ScanDataLabel, 0, L""}, {PIDXScan_ScanDataType, named, L""}};
        // A scan while not enabled is refused and not kept.
        if (!core.QueueData(std::move(record))) return kNotEnabled;
        return L"OK queued " + data;
    }
};

}  // namespace

std::unique_ptr<SimDevice> MakeScanner() { return std::make_unique<ScannerDevice>(); }

}  // namespace sim
