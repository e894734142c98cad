// Prints the terminal root built from this program's own command line.
#include <cstdio>

#include "TerminalRoot.h"

int main() {
    vantrel::InitTerminalRoot();
    std::fputs(vantrel::GetTerminalRoot().c_str(), stdout);
    return 0;
}
