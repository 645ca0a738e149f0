/*
 * Lowers the soft file size limit while the object lives, keeping the hard limit, and puts back
 * the saved limit and handler on destruction.
 */
#include "support/FileSizeLimit.h"

namespace velomar::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // Ignored before the limit drops, so an oversized write fails rather than ending the process.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace velomar::test
