#pragma once
// Our OPOS POS printer control object as a program uses it, for end-to-end runs (see
// ControlOnThread): the printer members the tests call, by name.
#include <string>

#include "ControlOnThread.h"

namespace endtoend {

class PrinterControl : public ControlOnThread {
public:
    PrinterControl();

    long PrintNormal(long station, const std::string& text);
    long ResultCode() { return Number(L"ResultCode"); }
    // A number property by name; OPOS_E_FAILURE when the call itself failed.
    long Number(const wchar_t* name);
    std::string Text(const wchar_t* name);
    // Sets a number property by name; the ResultCode that follows.
    long SetNumber(const wchar_t* name, long value);
};

}  // namespace endtoend
