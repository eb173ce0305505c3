#include <opencv2/core.hpp>

namespace
{
// OpenCV serves these tests as a reference only: it runs its operations on
// the calling thread, so its thread pool (whose start-up keeps loader records
// the leak check would report) never starts.
const bool openCvRunsSequentially = [] {
    cv::setNumThreads(0);
    return true;
}();
} // namespace
