#pragma once
// What a run over many files tells on standard error: each failure as it happens, an optional
// progress bar, and one summary line at the end. Safe to call from several threads.

#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>

#include "system/AppError.h"

namespace tessaline::cli {

class BatchReport {
public:
    // `total` files are to be converted; the bar is drawn only when `progressBar` is set.
    BatchReport(std::ostream& err, std::size_t total, bool progressBar);

    // One of the `total` files is done.
    void Converted();
    void Failed(const AppError& error);
    // A file refused before converting began: a failure, but none of the `total`.
    void Refused(const AppError& error);
    // A line of text that is no result (the pipeline's progress texts).
    void Note(const std::string& line);

    // Takes the bar away and writes the summary, "tessaline-convert: N files, C converted, F failed".
    void Finish();

    std::size_t FailedCount() const;

private:
    void CountFailure(const AppError& error);
    void Write(const std::string& line);
    void DrawBar();

    std::ostream& err_;
    const std::size_t total_;
    const bool progressBar_;
    std::size_t converted_ = 0;
    std::size_t failed_ = 0;
    std::size_t doneOfTotal_ = 0;
    bool barShown_ = false;
    mutable std::mutex mutex_;
};

} // namespace tessaline::cli
