#pragma once

#include <functional>

// How far the resident memory rose above its size at the call while op ran,
// in bytes. Meaningful in a fresh process, where freed memory kept by the
// allocator cannot hide what op needs.
double peakAddedBytes(const std::function<void()> &op);

// The resident memory the process has held at its most since it started, in bytes.
double processPeakBytes();
