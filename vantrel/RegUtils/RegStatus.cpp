/*
 * Turns a RegStatus into one log line. The step chooses the wording and shows the key under HKLM.
 * Every failing step except WrongType then adds the Win32 error number and the system's text for
 * it.
 */
#include "RegStatus.h"

#include "system_message.h"

namespace vantrel {
namespace {

std::string ValueOfKey(const RegStatus& status) {
    return "value \"" + status.ident + "\" of key HKLM\\" + status.section;
}

}  // namespace

std::string RegStatusText(const RegStatus& status) {
    std::string what;
    switch (status.step) {
    case RegStep::None: return {};
    case RegStep::OpenKey: what = "cannot open key HKLM\\" + status.section; break;
    case RegStep::CreateKey: what = "cannot create key HKLM\\" + status.section; break;
    case RegStep::ReadValue: what = "cannot read " + ValueOfKey(status); break;
    // WrongType returns early and carries no error number, because the value was kept and the
    // default used.
    case RegStep::WrongType:
        return ValueOfKey(status) + " is not a string; kept as it is, default used";
    case RegStep::WriteValue: what = "cannot write " + ValueOfKey(status); break;
    case RegStep::ListNames: what = "cannot list key HKLM\\" + status.section; break;
    }
    what += ": error " + std::to_string(status.error);
    const std::string text = SystemMessage(static_cast<DWORD>(status.error));
    // When the system gives no text for the error, only the number is shown.
    if (!text.empty()) what += " (" + text + ")";
    return what;
}

}  // namespace vantrel
