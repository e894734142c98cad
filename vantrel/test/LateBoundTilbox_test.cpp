// Late binding against a real automation object with a registered type library: Tilbox's
// SerialDraw (registered by the fixture tilbox_registered). Its IDispatch checks what we pass,
// so the failures the tester's error box shows are the ones a vendor's control gives.
#include <ole2.h>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "ControlEventSource.h"
#include "MemberCalls.h"
#include "OleError.h"

namespace vantrel::testing {
namespace {

class TilboxByName : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::OleInitialize(nullptr), S_OK);
        ASSERT_EQ(::CLSIDFromProgID(L"ROVOZ.Tilbox.1", &clsid_), S_OK) << "Tilbox is not registered";
        Microsoft::WRL::ComPtr<IDispatch> object;
        ASSERT_EQ(::CoCreateInstance(clsid_, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&object)), S_OK);
        members_.emplace(object);
    }
    void TearDown() override {
        members_.reset();
        ::OleUninitialize();
    }

    CLSID clsid_{};
    std::optional<MemberCalls> members_;
};

TEST_F(TilboxByName, MethodsAndArgumentsByName) {
    // A service never opened: its health check refuses, whatever form the level takes.
    const long refused = members_->Call("CheckHealth", {1}).AsLong();
    EXPECT_NE(refused, 0);
    EXPECT_EQ(members_->Call("CheckHealth", {"1"}).AsLong(), refused) << "text converted to a number by the object";
    EXPECT_EQ(members_->Call("GetOpenResult").AsString(), std::to_string(members_->Call("GetOpenResult").AsLong()));
}

TEST_F(TilboxByName, EveryFailedInvokeThrowsWithTheSystemText) {
    struct Case {
        const char* what;
        std::function<void()> call;
        HRESULT expected;
    } cases[] = {
        {"unknown name", [&] { members_->Get("CapStatus"); }, DISP_E_UNKNOWNNAME},
        {"too many arguments", [&] { members_->Call("OpenDrawer", {1}); }, DISP_E_BADPARAMCOUNT},
        {"too few arguments", [&] { members_->Call("CheckHealth"); }, DISP_E_BADPARAMCOUNT},
        {"argument of the wrong type", [&] { members_->Call("CheckHealth", {"level one"}); }, DISP_E_TYPEMISMATCH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const OleError& error) {
            EXPECT_EQ(error.Result(), c.expected) << std::hex << error.Result();
            EXPECT_EQ(std::string(error.what()), SystemErrorText(c.expected));
        }
    }
    // The object is still usable afterwards.
    EXPECT_NE(members_->Call("CheckHealth", {1}).AsLong(), 0);
}

TEST_F(TilboxByName, AnObjectWithoutEventsNamesNoSource) {
    EventSourceInfo source;
    EXPECT_TRUE(FAILED(FindEventSource(members_->Object(), clsid_, [](const IID&) { return true; }, source)));
    EXPECT_TRUE(source.names.empty());
}

}  // namespace
}  // namespace vantrel::testing
