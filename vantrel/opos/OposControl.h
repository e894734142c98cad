#pragma once
// A page's control object: the ActiveX object created by class identifier on the calling
// (apartment-threaded) thread, its members reached by name, its events through its
// connection point. The form owns one per initialised page.
#include <memory>

#include "ControlClasses.h"
#include "ControlEvents.h"
#include "ControlEventSink.h"
#include "MemberCalls.h"

namespace vantrel {

class OposControl {
public:
    // Creates the object of the class; OleError when it cannot be made.
    static std::unique_ptr<OposControl> Create(const ControlClass& type);
    ~OposControl() { events_.Disconnect(); }

    const ControlClass& Type() const noexcept { return type_; }
    const MemberCalls& Members() const noexcept { return members_; }
    // Advises the handlers on the control's default source interface; OleError on failure.
    void HookEvents(ControlEvents handlers);

private:
    OposControl(const ControlClass& type, MemberCalls members) : type_(type), members_(std::move(members)) {}

    const ControlClass& type_;
    MemberCalls members_;
    EventConnection events_;
};

}  // namespace vantrel
