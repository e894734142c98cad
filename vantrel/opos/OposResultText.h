#pragma once
// OPOS result codes, extended codes and device states as the tester's log shows them.
#include <string>

namespace vantrel {

// Device class names, indexed by the values DeviceClassOfTag returns (0 to 7).
extern const char* const DeviceClassNames[8];

// Page Tag (0 cash drawer ... 5 scanner) to an index into DeviceClassNames.
int DeviceClassOfTag(int tag);

// Keyword "STATE": the state name; "CLOSE", "INIT", "CLEARINPUT", "CLEAROUTPUT": the
// result name (with the extended suffix for 114); "ERROR": the description line.
// ExtendedCode -1 means none. A DeviceClass outside 0..7 is read as 0.
std::string OposResultText(const std::string& keyword, int code, int deviceClass, int extendedCode);

}  // namespace vantrel
