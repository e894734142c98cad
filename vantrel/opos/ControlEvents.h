#pragma once
// Where a control object's events go, as the form hooks them at "Inisialize". An empty
// handler leaves the event unanswered.
#include <functional>

namespace vantrel {

struct ControlEvents {
    std::function<void(long status)> onDataEvent;
    // response arrives as the control offered it; what the handler leaves there goes back.
    std::function<void(long resultCode, long resultCodeExtended, long errorLocus, long& response)> onErrorEvent;
    std::function<void(long data)> onStatusUpdateEvent;
    // A handler that threw: the message boundary's error box, since the event came from COM.
    std::function<void(const std::exception&)> onHandlerFailure;
};

}  // namespace vantrel
