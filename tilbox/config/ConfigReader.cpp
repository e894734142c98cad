/*
 * Turns the values of a drawer's device key into trace settings, a description and a DeviceConfig.
 * Numbers go through ReadDwordValue and texts through ReadTextValue. Table entries pair a value
 * name with a pointer to the DeviceConfig member it fills and the line logged when it fails.
 * ReadPortConfig stores PortFlag module-wide first. Then, for serial or parallel, it reads Port,
 * nine port numbers, three pulse numbers and OpenStatusPhase; for USB it reads only
 * OpenStatusPhase, stopping at the first failure. Members filled before a failure keep their new
 * values.
 */
#include "ConfigReader.h"

#include "PortFlag.h"
#include "RegistryValue.h"

namespace tilbox {
namespace {

constexpr const char* kDwordError = " Reg.QueryDWORDValue error %d";
constexpr const char* kStringError = " Reg.QueryStringValue error %d";

struct NumberSetting {
    const char* name;
    // A pointer to member, so one loop can fill a different int field of DeviceConfig for each
    // entry.
    int DeviceConfig::*member;
    const char* failure;
};

// The array order is the reading order. The failure texts go to the trace verbatim.
constexpr NumberSetting kPortSettings[] = {
    {"BaudRate", &DeviceConfig::BaudRate, "-  Failed: BaudRate is empty"},
    {"BitLength", &DeviceConfig::BitLength, "-  Failed: BitLength is empty"},
    {"StopBit", &DeviceConfig::StopBit, "-  Failed: StopBit is empty"},
    {"HandShake", &DeviceConfig::HandShake, "-  Failed: HandShake is empty"},
    {"Parity", &DeviceConfig::Parity, "-  Failed: Parity is empty"},
    {"OutputBuf", &DeviceConfig::OutputBuf, "-  Failed: OutputBuf is empty"},
    {"OutputTime", &DeviceConfig::OutputTime, "-  Failed: OutputtTime is empty"},
    {"InputBuf", &DeviceConfig::InputBuf, "-  Failed: InputBuf is empty"},
    {"InputTime", &DeviceConfig::InputTime, "-  Failed: InputTime is empty"},
};

constexpr NumberSetting kPulseSettings[] = {
    {"PulseOnTime", &DeviceConfig::PulseOnTime, "-  Failed: PulseOnTime is empty"},
    {"PulseOffTime", &DeviceConfig::PulseOffTime, "-  Failed: PulsOffTime is empty"},
    {"ConnectorPinNo", &DeviceConfig::ConnectorPinNo, "-  Failed: ConnectorPinNo is empty"},
};

constexpr NumberSetting kStatusPhase = {"OpenStatusPhase", &DeviceConfig::OpenStatusPhase,
                                        "-  Failed: OpenStatusPhase is empty"};

// Reads one number into the config; a failure logs only the setting's own line.
bool ReadNumber(HKEY key, const NumberSetting& setting, DeviceConfig& config, TraceLog& log) {
    DWORD value = 0;
    if (ReadDwordValue(key, setting.name, value) != ERROR_SUCCESS) {
        log.Line("%s", setting.failure);
        return false;
    }
    // The DWORD is cast to int, so a stored value above INT_MAX arrives negative.
    config.*setting.member = static_cast<int>(value);
    return true;
}

template <size_t N>
bool ReadNumbers(HKEY key, const NumberSetting (&settings)[N], DeviceConfig& config, TraceLog& log) {
    for (const NumberSetting& setting : settings)
        if (!ReadNumber(key, setting, config, log)) return false;
    return true;
}

// A text value with its failure line and error line; "no data" keeps the text and is no error.
bool ReadText(HKEY key, const char* name, std::string& text, const char* failure, TraceLog& log) {
    TextRead read = ReadTextValue(key, name, text);
    // NoData counts as success and leaves the text as it was. For example, an empty DeviceDesc
    // keeps the earlier description.
    if (read.outcome == TextRead::QueryFailed || read.outcome == TextRead::ReadFailed) {
        log.Line("%s", failure);
        log.Error(kStringError, static_cast<DWORD>(read.error));
        return false;
    }
    return true;
}

}  // namespace

void ReadTraceSettings(HKEY key, TraceLog& log) {
    DWORD flag = 0;
    // A missing or mistyped TraceFlag logs two lines and falls back to level 0.
    if (LONG error = ReadDwordValue(key, "TraceFlag", flag); error != ERROR_SUCCESS) {
        log.Line("-  Failed: no trace flag setting key ");
        log.Error(kDwordError, static_cast<DWORD>(error));
        flag = 0;
    }
    log.SetLevel(static_cast<int>(flag));
    log.Line("-  OK: trace flag is %d", log.Level());
    // Levels 1 and below, including negatives from the int cast, stop here, so the trace file and
    // its size are not read.
    if (log.Level() <= 1) return;

    std::string file;
    TextRead read = ReadTextValue(key, "TraceFile", file);
    if (read.outcome == TextRead::QueryFailed) {
        log.Line("-  Failed: trace file name is empty");
        log.Error(kStringError, static_cast<DWORD>(read.error));
    } else if (read.outcome == TextRead::ReadFailed) {
        log.Line("-  Failed: trace file name is empty too");
        log.Error(kStringError, static_cast<DWORD>(read.error));
    } else if (read.outcome == TextRead::Read) {
        log.SetTraceFile(file);
    }

    DWORD size = 0;
    if (LONG error = ReadDwordValue(key, "TraceFileSize", size); error != ERROR_SUCCESS) {
        // A missing size falls back to 128, which the OK line shows as <128>K.
        size = 128;
        log.Line("-  Failed: trace file size query failed and give default value");
        log.Error(kDwordError, static_cast<DWORD>(error));
    }
    log.SetFileSize(static_cast<int>(size));
    log.Line("-  OK: trace file: %s,<%d>K ", log.TraceFile().c_str(), log.FileSize());
}

// ReadText has already logged any failure, so its result is dropped and the open goes on.
void ReadDeviceDescription(HKEY key, std::string& description, TraceLog& log) {
    (void)ReadText(key, "DeviceDesc", description, "-  Failed: physical device description is empty", log);
}

ConfigFailure ReadPortConfig(HKEY key, DeviceConfig& config, TraceLog& log) {
    DWORD flag = 0;
    if (LONG error = ReadDwordValue(key, "PortFlag", flag); error != ERROR_SUCCESS) {
        log.Line("-  Failed: Port flag ");
        log.Error(kDwordError, static_cast<DWORD>(error));
        return ConfigFailure::PortFlag;
    }
    const int portFlag = static_cast<int>(flag);
    // Any flag value is stored, known family or not, before anything else is read. It therefore
    // changes the family for every object in the process even when later reading fails.
    SetModulePortFlag(portFlag);

    // A missing InputTime, for example, returns PortSetting after BaudRate through InputBuf have
    // been filled. A failing OpenStatusPhase here is reported as Pulse, not UsbPhase.
    if (portFlag == kSerialPort || portFlag == kParallelPort) {
        if (!ReadText(key, "Port", config.Port, "-  Failed: physical port is empty", log))
            return ConfigFailure::Port;
        if (!ReadNumbers(key, kPortSettings, config, log)) return ConfigFailure::PortSetting;
        if (!ReadNumbers(key, kPulseSettings, config, log)) return ConfigFailure::Pulse;
        if (!ReadNumber(key, kStatusPhase, config, log)) return ConfigFailure::Pulse;
    } else if (portFlag == kUsbPort) {
        // USB reads only OpenStatusPhase, so Port and the port numbers keep whatever config
        // already held.
        if (!ReadNumber(key, kStatusPhase, config, log)) return ConfigFailure::UsbPhase;
    }
    // Any other flag, such as the 7 used by the tests, reads nothing more and succeeds.
    return ConfigFailure::None;
}

}  // namespace tilbox
