// CheckHealth, the control object's FreezeEvents notice, and the operations this service does
// not support (DirectIO, statistics, firmware): they only check that the device is enabled.
#include "SerialDraw.h"

#include <string>

#include "OposCodes.h"
#include "narrow_text.h"

namespace tilbox {
namespace {

enum CheckHealthLevel : long { OPOS_CH_INTERNAL = 1, OPOS_CH_EXTERNAL = 2, OPOS_CH_INTERACTIVE = 3 };

}  // namespace

HRESULT CSerialDraw::CheckHealth(long level, long* pRC) {
    trace_.Line("+ CheckHealth(%d)", static_cast<int>(level));
    if (RefusedWhileDisabled(pRC)) return S_OK;
    switch (level) {
    case OPOS_CH_INTERNAL:
        // The only test this service has: kick the drawer. Its result is the call's result.
        OpenDrawer(pRC);
        checkHealthText_ = resultCode_ == OPOS_SUCCESS ? "Internal HealthCheck:Complete" : "Internal HealthCheck:Failed";
        trace_.Line("- CheckHealth: ok");
        break;
    // The other levels succeed with their line, though the line says they failed.
    case OPOS_CH_EXTERNAL:
        checkHealthText_ = "External HealthCheck:Illegal";
        Complete(pRC, OPOS_SUCCESS, 0, "- Failed:ExternalCheckHealth");
        break;
    case OPOS_CH_INTERACTIVE:
        checkHealthText_ = "Interactive HealthCheck:Illegal";
        Complete(pRC, OPOS_SUCCESS, 0, "- Failed:InteractiveCheckHealth  ");
        break;
    default:
        Complete(pRC, OPOS_SUCCESS, EXT_ARGUMENT_RANGE);
        break;
    }
    return S_OK;
}

HRESULT CSerialDraw::COFreezeEvents(VARIANT_BOOL freeze, long* pRC) noexcept {
    trace_.Line("+ COFreezeEvents(%d) ", static_cast<int>(static_cast<short>(freeze)));
    events_.SetFreezeEvents(freeze ? 1 : 0);
    trace_.Line("- COFreezeEvents:ok");
    // Works in every state and leaves the last operation's result alone.
    if (pRC) *pRC = OPOS_SUCCESS;
    return S_OK;
}

void CSerialDraw::RefuseUnsupported(long* pRC, const char* okLine) noexcept {
    if (RefusedWhileDisabled(pRC)) return;
    Complete(pRC, OPOS_E_ILLEGAL, EXT_NOT_SUPPORTED, "%s", okLine);
}

// No command, statistic or firmware operation exists: the in/out arguments go back as passed.
HRESULT CSerialDraw::DirectIO(long command, long* /*pData*/, BSTR* /*pString*/, long* pRC) noexcept {
    trace_.Line("+ DirectIO(%d,%s,%s)", static_cast<int>(command), "pData", "pString");
    RefuseUnsupported(pRC, "- DirectIO:ok");
    return S_OK;
}

HRESULT CSerialDraw::ResetStatistics(BSTR /*statisticsBuffer*/, long* pRC) noexcept {
    trace_.Line("+ ResetStatistics:(%s) ", "StatisticsBuffer");
    RefuseUnsupported(pRC, "- ResetStatistics:ok");
    return S_OK;
}

HRESULT CSerialDraw::RetrieveStatistics(BSTR* /*pStatisticsBuffer*/, long* pRC) noexcept {
    trace_.Line("+ RetrieveStatistics(%s) ", "pStatisticsBuffer");
    RefuseUnsupported(pRC, "- RetrieveStatistics:ok");
    return S_OK;
}

HRESULT CSerialDraw::UpdateStatistics(BSTR /*statisticsBuffer*/, long* pRC) noexcept {
    trace_.Line("+ UpdateStatistics:(%s) ", "StatisticsBuffer");
    RefuseUnsupported(pRC, "- UpdateStatistics:ok");
    return S_OK;
}

HRESULT CSerialDraw::CompareFirmwareVersion(BSTR firmwareFileName, long* /*pResult*/, long* pRC) {
    trace_.Line("+ CompareFirmwareVersion(%s) ", NarrowText(firmwareFileName).c_str());
    RefuseUnsupported(pRC, "- CompareFirmwareVersion:ok");
    return S_OK;
}

HRESULT CSerialDraw::UpdateFirmware(BSTR firmwareFileName, long* pRC) {
    trace_.Line("+ UpdateFirmware(%s) ", NarrowText(firmwareFileName).c_str());
    RefuseUnsupported(pRC, "- UpdateFirmware:ok");
    return S_OK;
}

}  // namespace tilbox
