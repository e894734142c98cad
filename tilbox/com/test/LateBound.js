// A foreign late-bound client: drives the registered service object the way a control object
// written in a script language would, and prints PASS only when every result is right.
var shell = new ActiveXObject("WScript.Shell");
var keyPath = "HKLM\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\CashDrawer\\ScriptDrawer\\";
var failures = 0;
var statusUpdates = [];

function check(what, actual, expected) {
    if (actual !== expected) {
        WScript.Echo("FAIL " + what + ": got " + actual + ", expected " + expected);
        failures++;
    }
}

// The control object's event methods, as the service looks them up by name.
var controlObject = {
    SODirectIO: function (eventNumber, pData, pString) {},
    SOStatusUpdate: function (data) { statusUpdates.push(data); }
};

shell.RegWrite(keyPath + "PortFlag", 7, "REG_DWORD");
shell.RegWrite(keyPath + "DeviceDesc", "Drawer without a port", "REG_SZ");
try {
    var drawer = new ActiveXObject("ROVOZ.Tilbox");
    check("OpenService", drawer.OpenService("CashDrawer", "ScriptDrawer", controlObject), 0);
    check("GetOpenResult", drawer.GetOpenResult(), 0);
    check("ClaimDevice", drawer.ClaimDevice(1000), 0);
    drawer.SetPropertyNumber(3, 1);                       // DeviceEnabled
    check("ResultCode after enable", drawer.GetPropertyNumber(6), 0);
    check("DeviceEnabled", drawer.GetPropertyNumber(3), 1);
    check("OpenDrawer", drawer.OpenDrawer(), 0);
    check("DeviceDescription", drawer.GetPropertyString(1000002), "Drawer without a port");
    check("ServiceObjectDescription", drawer.GetPropertyString(1000004), "Ptr Drawer Service");
    check("ServiceObjectVersion", drawer.GetPropertyNumber(8), 1011001);
    check("CapStatus", drawer.GetPropertyNumber(1501), 1);
    check("State", drawer.GetPropertyNumber(9), 2);
    drawer.SetPropertyNumber(3, 0);
    check("DeviceEnabled after disable", drawer.GetPropertyNumber(3), 0);
    check("ReleaseDevice", drawer.ReleaseDevice(), 0);
    check("CloseService", drawer.CloseService(), 0);
    drawer = null;

    var versioned = new ActiveXObject("ROVOZ.Tilbox.1");
    check("versioned ProgID OpenResult", versioned.GetOpenResult(), -1);
    versioned = null;
} catch (e) {
    WScript.Echo("FAIL exception: " + e.message + " (" + (e.number >>> 0).toString(16) + ")");
    failures++;
}
// reg.exe rather than RegDelete, which not every scripting host implements for keys.
shell.Run("reg delete \"HKLM\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\CashDrawer\\ScriptDrawer\" /f", 0, true);

WScript.Echo(failures === 0 ? "PASS" : "FAILED " + failures);
