// DrawerWatch.exe DEVICENAME: opens a cash drawer of the OPOS registry through our OPOS
// cash-drawer control object (OposControls.dll, registered), as a POS program does: claims and
// enables it and prints every StatusUpdateEvent; "kick" on standard input opens the drawer,
// "quit" (or the end of input) closes the device.
#include <windows.h>
#include <oaidl.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "CashDrawer_h.h"
#include "EventAdvise.h"
#include "EventSink.h"
#include "LateBound.h"
#include "OposNumbers.h"
#include "OposResultText.h"
#include "com_ptr.h"
#include "narrow_text.h"
#include "owned_variant.h"
#include "unique_resource.h"

namespace {

enum : UINT { WM_INPUT_LINE = WM_APP + 1 };  // lParam: a std::string* the handler deletes

// The OPOS name of a result, "OPOS_E_ILLEGAL" for 106.
std::string ResultName(long rc) {
    return vantrel::OposResultText("CLOSE", static_cast<int>(rc), vantrel::DeviceClassOfTag(0), -1);
}

// Prints each StatusUpdateEvent as it arrives on this thread.
class StatusPrinter final : public com::EventSink {
public:
    StatusPrinter() noexcept : EventSink(DIID__IOPOSCashDrawerEvents) {}

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        if (id != opos::DISPID_StatusUpdateEvent || !params || params->cArgs != 1) return S_OK;
        const long data = com::AsLong(params->rgvarg[0], -1);
        std::printf("StatusUpdateEvent(%ld): drawer %s\n", data, data == opos::CASH_SUE_DRAWEROPEN ? "open" : "closed");
        std::fflush(stdout);
        return S_OK;
    }
};

// A method of the control by name; OPOS_E_FAILURE when the call itself failed.
long Call(IDispatch* control, const wchar_t* name, std::initializer_list<VARIANT> args) {
    OwnedVariant result;
    if (FAILED(com::CallByName(control, name, args, &result.value))) return opos::OPOS_E_FAILURE;
    return com::AsLong(result.value, opos::OPOS_E_FAILURE);
}

long ResultCode(IDispatch* control) {
    OwnedVariant result;
    if (FAILED(com::GetByName(control, L"ResultCode", &result.value))) return opos::OPOS_E_FAILURE;
    return com::AsLong(result.value, opos::OPOS_E_FAILURE);
}

int Fail(const char* step, long rc) {
    std::printf("%s: %s (%ld)\n", step, ResultName(rc).c_str(), rc);
    return 1;
}

// Standard input, line by line, handed to the main thread's queue; the end of input is "quit".
void ReadInput(DWORD mainThread) {
    std::string line;
    bool more = true;
    while (more) {
        more = static_cast<bool>(std::getline(std::cin, line));
        if (!more) line = "quit";
        const bool last = line == "quit" || line == "quit\r";
        auto* text = new std::string(line);
        if (!::PostThreadMessageA(mainThread, WM_INPUT_LINE, 0, reinterpret_cast<LPARAM>(text))) {
            delete text;  // the hand-over failed: nobody else will free it
            return;
        }
        if (last) return;
    }
}

// The device's life: open, claim, enable, then kicks until quit, then release and close.
int Watch(IDispatch* control, const std::string& device) {
    unique_bstr name(WideBstr(device));
    if (const long rc = Call(control, L"Open", {com::BstrArg(name.get())}); rc != opos::OPOS_SUCCESS)
        return Fail("Open", rc);
    if (const long rc = Call(control, L"ClaimDevice", {com::LongArg(1000)}); rc != opos::OPOS_SUCCESS)
        return Fail("Claim", rc);
    if (FAILED(com::PutByName(control, L"DeviceEnabled", com::BoolArg(true))) ||
        ResultCode(control) != opos::OPOS_SUCCESS)
        return Fail("DeviceEnabled", ResultCode(control));
    std::printf("%s enabled; type kick to open the drawer, quit to end\n", device.c_str());
    std::fflush(stdout);

    std::thread input(ReadInput, ::GetCurrentThreadId());
    MSG message;
    bool quit = false;
    // The loop also carries the control's events: the service delivers them through it.
    while (!quit && ::GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd || message.message != WM_INPUT_LINE) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
            continue;
        }
        std::unique_ptr<std::string> line(reinterpret_cast<std::string*>(message.lParam));
        if (!line->empty() && line->back() == '\r') line->pop_back();
        if (*line == "quit") {
            quit = true;
        } else if (*line == "kick") {
            std::printf("OpenDrawer: %s\n", ResultName(Call(control, L"OpenDrawer", {})).c_str());
        } else if (!line->empty()) {
            std::printf("kick or quit\n");
        }
        std::fflush(stdout);
    }
    input.join();
    (void)com::PutByName(control, L"DeviceEnabled", com::BoolArg(false));
    (void)Call(control, L"ReleaseDevice", {});
    std::printf("Close: %s\n", ResultName(Call(control, L"Close", {})).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: DrawerWatch.exe DEVICENAME   (a key under HKLM\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\CashDrawer)\n");
        return 2;
    }
    MSG message;
    ::PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the queue, before the input thread posts
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    int exitCode = 1;
    {
        com_ptr<IDispatch> control;
        const HRESULT hr = ::CoCreateInstance(CLSID_OPOSCashDrawer, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                              control.put_void());
        StatusPrinter printer;
        com::EventAdvise advise;
        if (FAILED(hr)) {
            std::printf("no OPOS cash-drawer control object (error 0x%08lX): register OposControls.dll\n",
                        static_cast<unsigned long>(hr));
        } else if (FAILED(advise.Advise(control.get(), DIID__IOPOSCashDrawerEvents, &printer))) {
            std::printf("the control object raises no events\n");
        } else {
            exitCode = Watch(control.get(), argv[1]);
        }
    }
    ::CoUninitialize();
    return exitCode;
}
