// The control-object layer on its own: the class table, events by name through the connection
// point, and the error response written back to the control.
#include <ole2.h>

#include <gtest/gtest.h>

#include "ControlClasses.h"
#include "ControlEventSource.h"
#include "FakeDrawer.h"
#include "OleError.h"
#include "OposControl.h"

namespace vantrel::testing {
namespace {

// ChooseControlClass picks a class from the page tag and the start of the system text, with a
// per-tag default for unmatched text and null for an unknown tag.
TEST(ControlClasses, ChosenByTheBeginningOfTheSystemText) {
    struct Case {
        int tag;
        const char* system;
        const char* expected;  // null: no control
    } cases[] = {
        {0, "Generic (NCR/RCS) [GENERIC]", "TOPOSCashDrawer"},
        {0, "NCR [NCR] / Javelin [JAVELIN]", "TCashDrawer"},
        {0, "Epson 1.1 [EPSON]", "TCocash"},
        {0, "Epson 1.3 [EPSON13]", "TCocash13"},
        {1, "NCR [NCR] / Javelin [JAVELIN]", "TLineDisplay"},
        {1, "Epson 1.3 [EPSON13]", "TCodisp13"},
        {1, "Generic (NCR/RCS) [GENERIC]", "TOPOSLineDisplay"},
        {1, "Epson 1.1 [EPSON]", "TCodisp"},
        {2, "Javelin [JAVELIN]", "TJvlnMSR"},
        {2, "IBM 1.4 [IBM14]", "TMSR14"},
        {2, "NCR [NCR]", "TMSR"},
        {2, "Epson 1.3 [EPSON13]", "TComsr13"},
        {2, "Generic (NCR/RCS) [GENERIC]", "TOPOSMSR"},
        {2, "Epson 1.1 [EPSON]", "TComsr"},
        {3, "NCR [NCR]", "TPrinter"},
        {3, "Epson 1.3 [EPSON13]", "TCoptr13"},
        {3, "Generic (NCR/RCS) [GENERIC]", "TOPOSPOSPrinter"},
        {3, "Epson 1.1 [EPSON]", "TCoptr"},
        {4, "NCR [NCR]", "TScale"},
        {4, "Generic (NCR/RCS) [GENERIC]", "TOPOSScale"},
        {4, "Epson 1.1 [EPSON]", "TCoscal"},
        {5, "Scantech [SCANTECH]", "TScannerCO"},
        {5, "NCR [NCR]", "TScanner"},
        {5, "Generic (NCR/RCS) [GENERIC]", "TOPOSScanner"},
        {5, "Epson 1.1 [EPSON]", "TCoscan"},
        {0, "ncr [NCR]", "TCocash"},           // case-sensitive
        {0, " NCR [NCR]", "TCocash"},          // at the first character only
        {0, "", "TCocash"},
        {6, "Generic (NCR/RCS) [GENERIC]", nullptr},
        {-1, "NCR [NCR]", nullptr},
    };
    // The last tag-0 rows show that lowercase text, a leading space or empty text matches no known
    // start and falls back to TCocash, while tags 6 and -1 get no class at all.
    for (const Case& c : cases) {
        const ControlClass* chosen = ChooseControlClass(c.tag, c.system);
        if (!c.expected) {
            EXPECT_EQ(chosen, nullptr) << c.tag << " " << c.system;
            continue;
        }
        ASSERT_NE(chosen, nullptr) << c.tag << " " << c.system;
        EXPECT_STREQ(chosen->name, c.expected) << c.tag << " " << c.system;
    }
    // ControlClassByName returns the same entries, with the type library name and CLSID used to
    // create the control.
    const ControlClass* generic = ControlClassByName("TOPOSCashDrawer");
    ASSERT_NE(generic, nullptr);
    EXPECT_STREQ(generic->library, "OposCashDrawer_1_5_Lib");
    // 40 wide characters hold the 38-character braced GUID text plus its NUL.
    wchar_t text[40] = {};
    ::StringFromGUID2(generic->clsid, text, 40);
    EXPECT_STREQ(text, L"{CCB90042-B81E-11D2-AB74-0040054C3719}");
    ::StringFromGUID2(ControlClassByName("TScannerCO")->clsid, text, 40);
    EXPECT_STREQ(text, L"{0A8DF148-AA01-11D1-B8DB-00C04FB606BD}");
}

// Each test runs with OLE initialised and torn down around it. CreateDrawer requires the fake
// class object to be registered and creates the generic drawer class, which that registration
// answers with a FakeDrawer; drawers must outlive the returned control.
class ControlObject : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::OleInitialize(nullptr), S_OK); }
    void TearDown() override { ::OleUninitialize(); }

    std::unique_ptr<OposControl> CreateDrawer(FakeDrawerClass& drawers) {
        EXPECT_EQ(drawers.Registered(), S_OK);
        return OposControl::Create(*ControlClassByName("TOPOSCashDrawer"));
    }
};

TEST_F(ControlObject, EventsArriveByNameAndTheErrorResponseGoesBack) {
    // Runs once with IProvideClassInfo available and once with QueryInterface refusing it, so both
    // ways of finding the event interface are exercised.
    for (bool classInfo : {true, false}) {
        SCOPED_TRACE(classInfo ? "through IProvideClassInfo" : "through the dispatch type library");
        FakeDrawerBehaviour behaviour;
        behaviour.provideClassInfo = classInfo;
        FakeDrawerClass drawers(behaviour);
        auto control = CreateDrawer(drawers);
        std::vector<std::string> seen;
        ControlEvents events;
        events.onStatusUpdateEvent = [&](long data) { seen.push_back("status " + std::to_string(data)); };
        events.onDataEvent = [&](long status) { seen.push_back("data " + std::to_string(status)); };
        events.onErrorEvent = [&](long code, long extended, long locus, long& response) {
            seen.push_back("error " + std::to_string(code) + "/" + std::to_string(extended) + "/" +
                           std::to_string(locus) + "/" + std::to_string(response));
            // Answers like MsrErrorEvent: only code 114 with locus 3 changes the response.
            if (code == 114 && locus == 3) response = 13;
        };
        control->HookEvents(events);
        FakeDrawer& drawer = *drawers.Last();
        // HookEvents must advise exactly one sink.
        ASSERT_EQ(drawer.SinkCount(), 1u);
        drawer.FireStatusUpdate(1);
        drawer.FireData(42);
        // The response travels by reference, so the handler's 13 replaces the offered 12.
        EXPECT_EQ(drawer.FireError(114, 201, 3, 12), 13) << "the handler's answer reaches the control";
        // A handler that leaves the response alone returns the control's value unchanged.
        EXPECT_EQ(drawer.FireError(111, 0, 2, 12), 12) << "left as the control offered it";
        EXPECT_EQ(seen, (std::vector<std::string>{"status 1", "data 42", "error 114/201/3/12", "error 111/0/2/12"}));
        // Destroying the control must unadvise its sink while the drawer object is still alive
        // through drawers.
        control.reset();
        EXPECT_EQ(drawer.SinkCount(), 0u) << "unadvised when the control goes";
    }
}

// FindEventSource offers candidate event IIDs to the predicate in a fixed order and keeps the
// first one accepted.
TEST_F(ControlObject, TheSourceIsTheFirstTheControlAccepts) {
    FakeDrawerClass drawers;
    auto control = CreateDrawer(drawers);
    EventSourceInfo source;
    std::vector<IID> offered;
    auto refuseAll = [&](const IID& iid) {
        offered.push_back(iid);
        return false;
    };
    // A predicate that refuses everything makes the search fail, while every candidate is still
    // recorded in offered.
    EXPECT_TRUE(FAILED(FindEventSource(control->Members().Object(), control->Type().clsid, refuseAll, source)));
    // From IProvideClassInfo and from the dispatch type library; between them a type library
    // registered for the class, when the machine has one.
    ASSERT_GE(offered.size(), 2u);
    // The first and last candidates come from different routes but name the same events interface.
    EXPECT_EQ(offered.front(), offered.back());
    ASSERT_EQ(FindEventSource(control->Members().Object(), control->Type().clsid,
                              [](const IID&) { return true; }, source),
              S_OK);
    // With every candidate accepted, the first one offered wins.
    EXPECT_EQ(source.iid, offered[0]);
    // The event names are read per DISPID from the fake's type library.
    const std::map<DISPID, std::string> names = {
        {17, "DirectIOEvent"}, {18, "ErrorEvent"}, {19, "StatusUpdateEvent"}, {20, "DataEvent"}};
    EXPECT_EQ(source.names, names);
}

// An exception thrown inside an event handler must reach onHandlerFailure and not escape into the
// COM call that delivered the event.
TEST_F(ControlObject, AHandlerThatThrowsReachesTheFailureHandlerNotCom) {
    FakeDrawerClass drawers;
    auto control = CreateDrawer(drawers);
    std::string failure;
    ControlEvents events;
    events.onStatusUpdateEvent = [&](long) { control->Members().Get("NoSuchMember"); };
    events.onHandlerFailure = [&](const std::exception& error) { failure = error.what(); };
    control->HookEvents(events);
    drawers.Last()->FireStatusUpdate(1);
    // Getting an unknown member throws with the system text for DISP_E_UNKNOWNNAME.
    EXPECT_EQ(failure, SystemErrorText(DISP_E_UNKNOWNNAME));
}

TEST_F(ControlObject, MembersByNameWithResultsConverted) {
    FakeDrawerClass drawers;
    auto control = CreateDrawer(drawers);
    const MemberCalls& members = control->Members();
    EXPECT_EQ(members.Call("Open", {"Drawer1"}).AsLong(), 0);
    EXPECT_EQ(members.Call("Claim", {250}).AsLong(), 0);
    // The Claim timeout argument arrives as the first dispatch argument.
    EXPECT_EQ(drawers.Last()->lastClaimTimeout, 250);
    members.Put("DeviceEnabled", true);
    EXPECT_TRUE(members.Get("DeviceEnabled").AsBool());
    EXPECT_EQ(members.Get("ResultCode").AsLong(), 0);
    // State comes back as a long and AsString turns it into text.
    EXPECT_EQ(members.Get("State").AsString(), "2");
}

TEST(SystemErrorText, HasTheSystemTextOrTheNumber) {
    EXPECT_EQ(SystemErrorText(DISP_E_UNKNOWNNAME).find('\n'), std::string::npos);
    EXPECT_FALSE(SystemErrorText(REGDB_E_CLASSNOTREG).empty());
    // An HRESULT with no system message falls back to "Error 0x" plus eight upper-case hex digits.
    EXPECT_EQ(SystemErrorText(static_cast<HRESULT>(0xA0001234)), "Error 0xA0001234");
}

}  // namespace
}  // namespace vantrel::testing
