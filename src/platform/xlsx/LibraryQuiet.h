// libxlsxwriter prints "[ERROR] ..." lines on standard error on its failure
// paths, beside the error code it returns. We report the failure ourselves,
// so while one of its calls that can fail runs, standard error goes nowhere.
// Descriptor 2 is the process's: the calls are kept short and one at a time.
#pragma once

#include <mutex>

namespace xlsx {

class LibraryQuiet {
public:
    LibraryQuiet();
    ~LibraryQuiet();
    LibraryQuiet(const LibraryQuiet&) = delete;
    LibraryQuiet& operator=(const LibraryQuiet&) = delete;

private:
    std::unique_lock<std::mutex> lock_;
    int saved_ = -1;
};

// Runs one library call with its messages kept off standard error.
template <class F> auto quietly(F&& call) {
    const LibraryQuiet quiet;
    return call();
}

} // namespace xlsx
