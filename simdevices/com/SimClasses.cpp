/*
 * Declares four simulated device classes, each pairing a CLSID with a ProgID, a description, a
 * device maker and a window layout. Each class gets one class factory, and every factory creates a
 * SimServiceObject for its class. GetSimClassObject searches the factory array, while registration
 * and unregistration build the same key trees from Trees(), so both write and delete identical
 * keys.
 */
#include "SimClasses.h"

#include <vector>

#include "ClassFactory.h"
#include "Devices.h"
#include "RegistryTrees.h"
#include "SimServiceObject.h"

namespace simcom {
namespace {

// {0FB5AA54-0CB9-4D0A-BCD7-003E003F46AF}
const CLSID CLSID_SimLineDisplay = {0x0fb5aa54, 0x0cb9, 0x4d0a, {0xbc, 0xd7, 0x00, 0x3e, 0x00, 0x3f, 0x46, 0xaf}};
// {035C263F-C24B-4DFC-9C80-D6912375B5D0}
const CLSID CLSID_SimMsr = {0x035c263f, 0xc24b, 0x4dfc, {0x9c, 0x80, 0xd6, 0x91, 0x23, 0x75, 0xb5, 0xd0}};
// {C5DF7C11-FE67-432D-9A12-6DA1268D01A9}
const CLSID CLSID_SimScanner = {0xc5df7c11, 0xfe67, 0x432d, {0x9a, 0x12, 0x6d, 0xa1, 0x26, 0x8d, 0x01, 0xa9}};
// {44767374-F454-49D1-93D4-713509FFC766}
const CLSID CLSID_SimScale = {0x44767374, 0xf454, 0x49d1, {0x93, 0xd4, 0x71, 0x35, 0x09, 0xff, 0xc7, 0x66}};

// SimServiceObject keeps its SimClass by reference, so these rows must outlive every object;
// namespace-scope constants do.
const SimClass kLineDisplay{&CLSID_SimLineDisplay, L"ROVOZ.SimLineDisplay", L"ROVOZ simulated line display",
                            &sim::MakeLineDisplay, &kLineDisplayWindow};
const SimClass kMsr{&CLSID_SimMsr, L"ROVOZ.SimMsr", L"ROVOZ simulated MSR", &sim::MakeMsr, &kMsrWindow};
const SimClass kScanner{&CLSID_SimScanner, L"ROVOZ.SimScanner", L"ROVOZ simulated scanner", &sim::MakeScanner, &kScannerWindow};
const SimClass kScale{&CLSID_SimScale, L"ROVOZ.SimScale", L"ROVOZ simulated scale", &sim::MakeScale, &kScaleWindow};

using Factory = com::ClassFactory<SimClass>;
Factory g_factories[] = {
    {&SimServiceObject::Create, kLineDisplay},
    {&SimServiceObject::Create, kMsr},
    {&SimServiceObject::Create, kScanner},
    {&SimServiceObject::Create, kScale},
};

// Builds two trees per class: CLSID\{guid} with its description, InprocServer32 path, Apartment
// threading model and ProgID, and the ProgID key pointing back to the CLSID. Four classes give
// eight trees.
std::vector<com::RegistryTree> Trees() {
    std::vector<com::RegistryTree> trees;
    for (const Factory& factory : g_factories) {
        const SimClass& c = factory.Describes();
        const std::wstring clsid = com::GuidText(*c.clsid);
        trees.push_back({L"CLSID\\" + clsid,
                         {
                             {L"", L"", c.description},
                             {L"InprocServer32", L"", com::kModulePath},
                             {L"InprocServer32", L"ThreadingModel", L"Apartment"},
                             {L"ProgID", L"", c.progId},
                         }});
        trees.push_back({c.progId, {{L"", L"", c.description}, {L"CLSID", L"", clsid}}});
    }
    return trees;
}

}  // namespace

HRESULT GetSimClassObject(REFCLSID clsid, REFIID riid, void** ppv) noexcept {
    return com::GetClassObject(g_factories, clsid, riid, ppv);
}

HRESULT RegisterSimClasses() noexcept {
    // Building the trees allocates strings; the function is noexcept, so any exception is reported
    // as E_OUTOFMEMORY.
    try {
        return com::WriteTrees(Trees());
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT UnregisterSimClasses() noexcept {
    try {
        return com::DeleteTrees(Trees());
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace simcom
