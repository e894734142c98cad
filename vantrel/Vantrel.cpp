// Vantrel, the OPOS device tester: one window on an apartment-threaded UI thread.
#include <windows.h>
#include <ole2.h>

#include "MainDlgU.h"
#include "TerminalRoot.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    // The control objects are apartment-threaded ActiveX objects created on this thread.
    if (FAILED(::OleInitialize(nullptr))) return 1;
    vantrel::InitTerminalRoot();
    int exitCode = 1;
    {
        vantrel::TForm1 form;
        if (form.CreateForm()) {
            ::ShowWindow(form.Handle(), show);
            ::UpdateWindow(form.Handle());
            MSG message{};
            while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
                if (::IsDialogMessageA(form.Handle(), &message)) continue;  // Tab between the controls
                ::TranslateMessage(&message);
                ::DispatchMessageA(&message);
            }
            exitCode = static_cast<int>(message.wParam);
        }
    }
    ::OleUninitialize();
    return exitCode;
}
