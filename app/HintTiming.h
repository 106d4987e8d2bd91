#pragma once
// Tooltips come 100 ms after the pointer rests and stay 5 s, everywhere in the program.

#include <chrono>

#include <QString>

class QWidget;

namespace tessaline {

inline constexpr std::chrono::milliseconds kHintDelay{100};
inline constexpr std::chrono::milliseconds kHintShowTime{5000};

// Sets the delay for the whole application.
void UseHintTiming();

// Gives `widget` its tooltip, shown for the program's hint time.
void SetHint(QWidget* widget, const QString& hint);

} // namespace tessaline
