#pragma once
// The about box's little game: moving the mouse over its icon drives a counter up, the timer
// brings it down, and the caption says how far the user got.

#include <string_view>

namespace tessaline {

inline constexpr int kCounterDrainPerTick = 60;

// The caption for the counter at a timer tick: the message of the highest threshold it exceeds.
std::string_view AboutCaption(int counter);

// The counter after a timer tick.
constexpr int CounterAfterTick(int counter) {
    return counter > kCounterDrainPerTick ? counter - kCounterDrainPerTick : counter;
}

} // namespace tessaline
