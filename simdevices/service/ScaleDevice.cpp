// A scale: "weight <grams>" puts a weight on it, "weight none" takes it off. ReadWeight answers
// the weight on the scale; with none it waits up to its time-out, pumping the thread's
// messages so that a feed arriving meanwhile is seen.
#include <windows.h>

#include "Devices.h"
#include "FeedText.h"
#include "OposScale.h"
#include "ServiceCore.h"

namespace sim {
namespace {

using namespace opos;

constexpr long kMaximumWeight = 15000;  // grams

class ScaleDevice final : public SimDevice {
public:
    const wchar_t* Description() const noexcept override { return L"Simulated Scale"; }

    void Define(ServiceCore& core) override {
        core.Define(PIDXScal_MaximumWeight, kMaximumWeight);
        core.Define(PIDXScal_WeightUnit, SCAL_WU_GRAM);
    }

    long ReadWeight(ServiceCore& core, long* weight, long timeout) override {
        if (timeout < OPOS_FOREVER) return OPOS_E_ILLEGAL;
        const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(timeout < 0 ? 0 : timeout);
        while (weight_ < 0) {
            const ULONGLONG now = ::GetTickCount64();
            if (timeout != OPOS_FOREVER && now >= deadline) return OPOS_E_TIMEOUT;
            const DWORD wait = timeout == OPOS_FOREVER ? INFINITE : static_cast<DWORD>(deadline - now);
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
            if (!core.IsEnabled()) return OPOS_E_DISABLED;  // closed or disabled meanwhile
        }
        if (weight_ > kMaximumWeight) {
            core.Finish(OPOS_E_EXTENDED, OPOS_ESCAL_OVERWEIGHT);
            return OPOS_E_EXTENDED;
        }
        *weight = weight_;
        return OPOS_SUCCESS;
    }

    std::optional<std::wstring> Feed(ServiceCore&, const FeedText& command) override {
        if (command.Verb() != L"weight") return std::nullopt;
        long grams = 0;
        if (command.Word(0) == L"none") {
            weight_ = -1;
            return L"OK no weight";
        }
        if (command.Count() != 1 || !command.Number(0, &grams) || grams < 0)
            return L"ERROR usage: weight <grams>|none";
        weight_ = grams;
        return L"OK weight " + std::to_wstring(grams);
    }

private:
    long weight_ = -1;  // none on the scale
};

}  // namespace

std::unique_ptr<SimDevice> MakeScale() { return std::make_unique<ScaleDevice>(); }

}  // namespace sim
