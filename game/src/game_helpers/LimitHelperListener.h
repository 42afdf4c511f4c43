#pragma once
// Receiver of a limit helper's notifications. Every operation does nothing by default.
#include <cstdint>

class LimitHelperListener {
public:
    virtual ~LimitHelperListener() = default;

    // The allowance's preview has arrived and the counter shows it.
    virtual void onLimitStarted() {}
    // The last move was made, or the clock reached zero.
    virtual void onLimitExhausted() {}
    // After every move (moves before and after) and whenever the whole number of seconds left
    // changes (seconds before and after).
    virtual void onLimitValueChanged(int32_t /*oldValue*/, int32_t /*newValue*/) {}
    // A time limit starts running (first move or first booster of the level).
    virtual void onClockStarted() {}
    // The counter's buy button was pressed while the limit still runs (moves: at least one left;
    // time: some left): the listener that sells moves (time true: seconds) offers them, and tells
    // the helper how the offer ended through LimitHelper::purchaseEnded.
    virtual void onPurchaseOffered(bool /*time*/) {}
};
