#pragma once
// The input a device holds until its events are delivered, and the order OPOS gives them: data
// one event at a time; an input error announced at once with locus OPOS_EL_INPUT_DATA while
// data read before it is still queued (offering OPOS_ER_CONTINUEINPUT), or with locus
// OPOS_EL_INPUT when nothing precedes it (offering OPOS_ER_CLEAR). The handler's response then
// decides: CLEAR empties the queue; CONTINUEINPUT after an INPUT_DATA error delivers the
// queued data first and the error again with locus INPUT, after an INPUT error drops it;
// RETRY leaves the error where it was, to be delivered again. No I/O, no COM.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace sim {

// One property value an input sets when it is delivered: a string property (index at or above
// PIDX_STRING) takes text, any other number.
struct PropertyValue {
    long index;
    long number;
    std::wstring text;
};

// What one data input shows: `always`, then `decoded` while the device decodes, else `raw`.
struct InputRecord {
    std::vector<PropertyValue> always, decoded, raw;
};

class InputQueue {
public:
    enum class Kind { None, Data, Error };
    struct Event {
        Kind kind = Kind::None;
        long extended = 0;
        long locus = 0;
        long offered = 0;  // the error response offered to the handler
        std::uint64_t item = 0;
    };

    void AddData(InputRecord record);
    // locus 0: by position; OPOS_EL_INPUT or OPOS_EL_INPUT_DATA: the first announcement's.
    void AddError(long extended, long locus);
    void Clear() noexcept { items_.clear(); }

    long DataCount() const noexcept;
    bool HasError() const noexcept;

    // The event due now (kind None when nothing is queued); the queue is unchanged.
    Event Next() const;
    // The front data input, removed; call only when Next() is a data event.
    InputRecord TakeData();
    // The handler of error event `event` answered `response`.
    void Resolve(const Event& event, long response);

private:
    struct Item {
        std::uint64_t id;
        bool error;
        long extended;
        long locus;
        bool announced;
        InputRecord record;
    };
    std::deque<Item> items_;
    std::uint64_t lastId_ = 0;
};

}  // namespace sim
