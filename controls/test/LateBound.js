// A foreign late-bound client: a POS program in a script language drives our registered
// cash-drawer control object by its ProgID and OPOS member names, with the registered Tilbox
// behind it (a drawer without a port), and prints PASS only when every result is right.
var shell = new ActiveXObject("WScript.Shell");
var device = "ControlScriptDrawer";
var keyPath = "HKLM\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\CashDrawer\\" + device + "\\";
var failures = 0;

function check(what, actual, expected) {
    if (actual !== expected) {
        WScript.Echo("FAIL " + what + ": got " + actual + ", expected " + expected);
        failures++;
    }
}

shell.RegWrite(keyPath, "ROVOZ.Tilbox", "REG_SZ");
shell.RegWrite(keyPath + "PortFlag", 7, "REG_DWORD");
shell.RegWrite(keyPath + "DeviceDesc", "Drawer without a port", "REG_SZ");
try {
    var drawer = new ActiveXObject("OPOS.CashDrawer");
    check("State before Open", drawer.State, 1);
    check("Claim before Open", drawer.Claim(1000), 101);
    check("Open of no device", drawer.Open("NoSuchScriptDrawer"), 109);
    check("Open", drawer.Open(device), 0);
    check("State after Open", drawer.State, 2);
    check("DeviceName", drawer.DeviceName, device);
    check("DeviceDescription", drawer.DeviceDescription, "Drawer without a port");
    check("ServiceObjectDescription", drawer.ServiceObjectDescription, "Ptr Drawer Service");
    check("CapStatus", drawer.CapStatus, true);
    check("ClaimDevice", drawer.ClaimDevice(1000), 0);
    check("Claimed", drawer.Claimed, true);
    drawer.DeviceEnabled = true;
    check("ResultCode after enable", drawer.ResultCode, 0);
    check("DeviceEnabled", drawer.DeviceEnabled, true);
    check("OpenDrawer", drawer.OpenDrawer(), 0);
    check("CheckHealth", drawer.CheckHealth(1), 0);
    drawer.BinaryConversion = 5;
    check("ResultCode after a bad value", drawer.ResultCode, 106);
    check("ResultCodeExtended after a bad value", drawer.ResultCodeExtended, 10006);
    drawer.DeviceEnabled = false;
    check("ReleaseDevice", drawer.ReleaseDevice(), 0);
    check("Close", drawer.Close(), 0);
    check("State after Close", drawer.State, 1);
    check("ResultCode after Close", drawer.ResultCode, 101);
    check("OpenDrawer after Close", drawer.OpenDrawer(), 101);
    drawer = null;
} catch (e) {
    WScript.Echo("FAIL exception: " + e.message + " (" + (e.number >>> 0).toString(16) + ")");
    failures++;
}
// reg.exe rather than RegDelete, which not every scripting host implements for keys.
shell.Run("reg delete \"HKLM\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\CashDrawer\\" + device + "\" /f", 0, true);

WScript.Echo(failures === 0 ? "PASS" : "FAILED " + failures);
