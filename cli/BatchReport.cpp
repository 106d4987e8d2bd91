#include "cli/BatchReport.h"

#include "system/AppError.h"

namespace tessaline::cli {
namespace {

constexpr std::size_t kBarWidth = 30;
constexpr const char* kClearLine = "\r\033[K";

std::string Files(std::size_t count) { return std::to_string(count) + (count == 1 ? " file" : " files"); }

} // namespace

BatchReport::BatchReport(std::ostream& err, std::size_t total, bool progressBar)
    : err_(err),
      total_(total),
      progressBar_(progressBar) {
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
    Write(ErrorBoxText(error.what()));
}

void BatchReport::Note(const std::string& line) {
    const std::lock_guard lock(mutex_);
    Write(line);
}

void BatchReport::Finish() {
    const std::lock_guard lock(mutex_);
    if (barShown_) err_ << kClearLine;
    barShown_ = false;
    err_ << "tessaline-convert: " << Files(converted_ + failed_) << ", " << converted_ << " converted, " << failed_
         << " failed\n";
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
    const std::size_t filled = doneOfTotal_ * kBarWidth / total_;
    err_ << kClearLine << '[' << std::string(filled, '#') << std::string(kBarWidth - filled, '.') << "] "
         << doneOfTotal_ << '/' << total_;
    if (failed_ != 0) err_ << ", " << failed_ << " failed";
    err_.flush();
    barShown_ = true;
}

} // namespace tessaline::cli
