#include "SystemErrorText.h"

#include "unique_resource.h"

namespace tilbox {
namespace {

struct local_free {
    void operator()(HLOCAL memory) const noexcept { ::LocalFree(memory); }
};
using unique_local = unique_resource<HLOCAL, local_free, resource_detail::null_value<HLOCAL>>;

}  // namespace

std::string SystemErrorText(DWORD code) {
    LPSTR buffer = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&buffer),
        0, nullptr);
    const unique_local owner(buffer);
    std::string text = (length != 0 && buffer != nullptr) ? std::string(buffer, length) : std::string();

    // System texts end in CR LF; the line break belongs to the trace line, not to the text.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r') text.pop_back();
    }
    return text.empty() ? "[Unknown]" : text;
}

}  // namespace tilbox
