/*
 * Holds data and error items in arrival order, each with an id from a counter starting at 1, so
 * that Resolve finds its item again after the handler ran. Next only looks at the queue; only
 * TakeData, Resolve and Clear remove items.
 */
#include "InputQueue.h"

#include <algorithm>

#include "OposNumbers.h"

namespace sim {

using namespace opos;

void InputQueue::AddData(InputRecord record) { items_.push_back({++lastId_, false, 0, 0, false, std::move(record)}); }

void InputQueue::AddError(long extended, long locus) {
    items_.push_back({++lastId_, true, extended, locus, false, {}});
}

long InputQueue::DataCount() const noexcept {
    return static_cast<long>(std::count_if(items_.begin(), items_.end(), [](const Item& i) { return !i.error; }));
}

bool InputQueue::HasError() const noexcept {
    return std::any_of(items_.begin(), items_.end(), [](const Item& i) { return i.error; });
}

InputQueue::Event InputQueue::Next() const {
    if (items_.empty()) return {};
    // Only the first error counts; errors further back wait until it is resolved.
    const auto error = std::find_if(items_.begin(), items_.end(), [](const Item& i) { return i.error; });
    // An error behind queued data is announced before that data, once.
    const bool behindData = error != items_.end() && error != items_.begin() && !error->announced;
    // Data at the front goes first unless an unannounced error waits behind it; an error at the
    // front is due now.
    if (!behindData && !items_.front().error) return {Kind::Data, 0, 0, 0, items_.front().id};
    const Item& item = behindData ? *error : items_.front();
    long locus = behindData ? OPOS_EL_INPUT_DATA : OPOS_EL_INPUT;
    // A locus fixed at AddError overrides the positional one only on its first announcement. For
    // example, an INPUT_DATA error that was continued comes back at the front with OPOS_EL_INPUT,
    // offering OPOS_ER_CLEAR.
    if (item.locus != 0 && !item.announced) locus = item.locus;
    return {Kind::Error, item.extended, locus, locus == OPOS_EL_INPUT_DATA ? OPOS_ER_CONTINUEINPUT : OPOS_ER_CLEAR,
            item.id};
}

InputRecord InputQueue::TakeData() {
    InputRecord record = std::move(items_.front().record);
    items_.pop_front();
    return record;
}

void InputQueue::Resolve(const Event& event, long response) {
    const auto item = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.id == event.item; });
    if (item == items_.end()) return;  // the handler cleared the input itself
    // The item and its announced flag stay, so the same event comes again.
    if (response == OPOS_ER_RETRY) return;
    if (response != OPOS_ER_CONTINUEINPUT) {
        items_.clear();
        return;
    }
    // A continued INPUT_DATA error stays, marked announced, and returns after the data with locus
    // INPUT; a continued INPUT error is dropped.
    if (event.locus == OPOS_EL_INPUT_DATA) item->announced = true;
    else items_.erase(item);
}

}  // namespace sim
