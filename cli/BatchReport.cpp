/*
 * Reports a batch on standard error under one mutex that every public method takes; Write and
 * DrawBar run with it already held. Converted and Failed advance the done count that fills the
 * bar, while Refused counts a failure without it. Each line is written over the erased bar, and
 * the bar is then drawn again below it.
 */
#include "cli/BatchReport.h"

#include "cli/Messages.h"
#include "system/AppError.h"

namespace tessaline::cli {
namespace {

constexpr std::size_t kBarWidth = 30;
// Carriage return, then the ANSI erase-to-end-of-line, so the bar is redrawn in place.
constexpr const char* kClearLine = "\r\033[K";

} // namespace

BatchReport::BatchReport(std::ostream& err, std::size_t total, bool progressBar)
    : err_(err),
      total_(total),
      progressBar_(progressBar) {
    // The bar shows at once, empty: "[…] 0/12".
    DrawBar();
}

void BatchReport::Converted() {
    const std::lock_guard lock(mutex_);
    ++converted_;
    ++doneOfTotal_;
    DrawBar();
}

void BatchReport::Failed(const AppError& error) {
    const std::lock_guard lock(mutex_);
    ++doneOfTotal_;
    CountFailure(error);
}

void BatchReport::Refused(const AppError& error) {
    const std::lock_guard lock(mutex_);
    CountFailure(error);
}

void BatchReport::CountFailure(const AppError& error) {
    ++failed_;
    Write(ErrorLine(error));
}

void BatchReport::Note(const std::string& line) {
    const std::lock_guard lock(mutex_);
    Write(line);
}

void BatchReport::Finish() {
    const std::lock_guard lock(mutex_);
    if (barShown_) err_ << kClearLine;
    barShown_ = false;
    // The count includes refused files, so it can exceed `total_`.
    err_ << Said(TrCount("%s file, %s converted, %s failed", "%s files, %s converted, %s failed", converted_ + failed_,
                         {std::to_string(converted_), std::to_string(failed_)}))
         << '\n';
    err_.flush();
}

std::size_t BatchReport::FailedCount() const {
    const std::lock_guard lock(mutex_);
    return failed_;
}

// The bar stays the last line: a line is written above it and the bar drawn again below.
void BatchReport::Write(const std::string& line) {
    if (barShown_) err_ << kClearLine;
    err_ << line << '\n';
    barShown_ = false;
    DrawBar();
}

void BatchReport::DrawBar() {
    if (!progressBar_ || total_ == 0) return;
    // Five of 12 done fills 5·30/12 = 12 of the 30 marks, the division rounding down.
    const std::size_t filled = doneOfTotal_ * kBarWidth / total_;
    err_ << kClearLine << '[' << std::string(filled, '#') << std::string(kBarWidth - filled, '.') << "] "
         << doneOfTotal_ << '/' << total_;
    if (failed_ != 0) err_ << TrFill(", %s failed", {std::to_string(failed_)});
    err_.flush();
    barShown_ = true;
}

} // namespace tessaline::cli
