/*
 * Gives tests a scratch device key in the registry and recorders for what a service sends through
 * its seams. DeviceKey wipes and creates its key on construction and deletes the whole tree on
 * destruction. Each write opens the key anew through a short-lived OpenedKey. TraceLines, Sleeps
 * and Tones append to globals under one mutex, and each Take hands back what was recorded and
 * empties it. RecordingSeams wires these recorders into a service. StackDispatch and
 * FakeControlObject are IDispatch objects without reference counting, so a test can keep them on
 * its stack.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace testsupport {
namespace {

// Every DeviceKey path is kRoot, then the device class, a backslash and the name; class
// "CashDrawer" and name "D" give ...\ServiceOPOS\CashDrawer\D.
constexpr char kRoot[] = "SOFTWARE\\OLEforRetail\\ServiceOPOS\\";

// One mutex guards all three recorders, so service threads may call the seams while the test
// thread takes.
std::mutex g_mutex;
std::string g_traceText;
std::vector<DWORD> g_sleeps;
std::vector<std::pair<DWORD, DWORD>> g_tones;

// Fails the running test (or, outside one, says so) when a registry call did not succeed.
void Check(LONG rc, const std::string& what, LONG alsoFine = ERROR_SUCCESS) {
    // alsoFine lets one extra code count as success, such as ERROR_FILE_NOT_FOUND when deleting
    // something absent; ADD_FAILURE records the failure but lets the test go on.
    if (rc != ERROR_SUCCESS && rc != alsoFine) ADD_FAILURE() << what << ": registry error " << rc;
}

// RegCreateKeyExA opens the key and creates it if missing; on failure key_ stays null and the
// failure is already reported.
class OpenedKey {
public:
    explicit OpenedKey(const std::string& path) {
        Check(::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &key_, nullptr),
              "creating " + path);
    }
    ~OpenedKey() {
        if (key_) ::RegCloseKey(key_);
    }
    // A copy would close the same handle twice.
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

}  // namespace

DeviceKey::DeviceKey(std::string name, const std::string& deviceClass)
    : name_(std::move(name)), path_(kRoot + deviceClass + "\\" + name_) {
    // Deleting first clears anything a run stopped midway left behind; a key that does not exist
    // is accepted.
    Check(::RegDeleteTreeA(HKEY_LOCAL_MACHINE, path_.c_str()), "clearing " + path_, ERROR_FILE_NOT_FOUND);
    // The key is only wanted for its creation and is closed again at once.
    OpenedKey created(path_);
}

DeviceKey DeviceKey::ForThisTest(const std::string& base, const std::string& deviceClass) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = base;
    // Outside a test current_test_info is null and the name is base alone; base "Drawer", suite
    // "S", test "T" give "Drawer.S.T".
    if (test) name += std::string(".") + test->test_suite_name() + "." + test->name();
    // A '/' would be a separator in a registry path and would nest keys, so "S/T/0" becomes
    // "S.T.0".
    std::replace(name.begin(), name.end(), '/', '.');  // parameterised cases: Suite/Test/0
    return DeviceKey(name, deviceClass);
}

DeviceKey::~DeviceKey() {
    Check(::RegDeleteTreeA(HKEY_LOCAL_MACHINE, path_.c_str()), "removing " + path_, ERROR_FILE_NOT_FOUND);
}

void DeviceKey::SetDword(const char* value, DWORD data) const {
    // Each setter creates the key again if it has gone.
    OpenedKey key(path_);
    Check(::RegSetValueExA(key.get(), value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data)),
          path_ + " " + value);
}

void DeviceKey::SetText(const char* value, const std::string& data, DWORD type) const {
    OpenedKey key(path_);
    // The size counts the terminating NUL: "COM3" is stored as 5 bytes.
    Check(::RegSetValueExA(key.get(), value, 0, type, reinterpret_cast<const BYTE*>(data.c_str()),
                           static_cast<DWORD>(data.size() + 1)),
          path_ + " " + value);
}

void DeviceKey::SetEmptyText(const char* value) const {
    OpenedKey key(path_);
    // Null data of size zero stores a REG_SZ with no bytes at all, while SetText("") would store
    // one NUL byte.
    Check(::RegSetValueExA(key.get(), value, 0, REG_SZ, nullptr, 0), path_ + " " + value);
}

void DeviceKey::Remove(const char* value) const {
    OpenedKey key(path_);
    Check(::RegDeleteValueA(key.get(), value), path_ + " " + value, ERROR_FILE_NOT_FOUND);
}

void DeviceKey::WriteSerialDrawer() const {
    SetDword("TraceFlag", 1);
    SetText("DeviceDesc", "Drawer on receipt printer");
    SetDword("PortFlag", 0);
    SetText("Port", "COM3");
    const std::pair<const char*, DWORD> numbers[] = {
        {"BaudRate", 9600}, {"BitLength", 8},     {"StopBit", 1},        {"HandShake", 0},
        {"Parity", 0},      {"OutputBuf", 512},   {"OutputTime", 1000},  {"InputBuf", 512},
        {"InputTime", 1000}, {"PulseOnTime", 224}, {"PulseOffTime", 240}, {"ConnectorPinNo", 2},
        {"OpenStatusPhase", 0}};
    for (const auto& [value, data] : numbers) SetDword(value, data);
}

void WINAPI TraceLines::Sink(LPCSTR text) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Fragments are kept raw; lines are split only in Take.
    g_traceText += text;
}

std::vector<std::string> TraceLines::Take() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<std::string> lines;
    size_t start = 0;
    // Splits at CR LF: "a\r\nb\r\n" gives {"a","b"}, while "a\r\nb" gives {"a"}, and the clear
    // below also discards the unterminated "b".
    for (size_t end; (end = g_traceText.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(g_traceText.substr(start, end - start));
    g_traceText.clear();
    return lines;
}

void TraceLines::Clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_traceText.clear();
}

void WINAPI Sleeps::Sleep(DWORD ms) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sleeps.push_back(ms);
}

std::vector<DWORD> Sleeps::Take() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return std::exchange(g_sleeps, {});
}

BOOL WINAPI Tones::Beep(DWORD frequency, DWORD duration) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The scope releases the mutex before the sleep, so Take is not held up for the tone's
        // duration.
        g_tones.emplace_back(frequency, duration);
    }
    ::Sleep(duration ? duration : 1);
    return TRUE;
}

std::vector<std::pair<DWORD, DWORD>> Tones::Take() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return std::exchange(g_tones, {});
}

tilbox::ServiceSeams RecordingSeams(bool realSleep) {
    tilbox::ServiceSeams seams;
    seams.traceSink = &TraceLines::Sink;
    // With realSleep, sleep keeps the value ServiceSeams gives it.
    if (!realSleep) seams.sleep = &Sleeps::Sleep;
    seams.beeper = &Tones::Beep;
    return seams;
}

HRESULT StackDispatch::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    // static_cast picks the IDispatch base, which also serves for IUnknown; no AddRef is needed,
    // since counting is not done.
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *ppv = static_cast<IDispatch*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT StackDispatch::GetTypeInfoCount(UINT* count) {
    if (count) *count = 0;
    return S_OK;
}

HRESULT StackDispatch::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

HRESULT FakeControlObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    // Only single-name lookups are answered, so named-argument lookups are refused.
    if (count != 1) return E_INVALIDARG;
    // Each name is recorded before the lookup, so unknown names also appear in asked.
    asked.emplace_back(names[0]);
    const auto it = std::find(names_.begin(), names_.end(), std::wstring(names[0]));
    if (it == names_.end()) {
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    // The DISPID is the name's position plus one: with {"SODirectIO","SOStatusUpdate"},
    // SOStatusUpdate gets 2.
    ids[0] = static_cast<DISPID>(it - names_.begin()) + 1;
    return S_OK;
}

HRESULT FakeControlObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    // Any DISPID is accepted and nothing is done.
    return S_OK;
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    // The whole line must match; a substring does not count.
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

}  // namespace testsupport
