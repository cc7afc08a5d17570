// Small helpers for the timing programs: a clock and medians.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace timing {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Runs body `rounds` times and returns the median seconds of one call.
template <typename F>
double MedianSeconds(int rounds, F&& body) {
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(rounds));
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        body();
        samples.push_back(Seconds(t0, Clock::now()));
    }
    return Median(samples);
}

// A ratio against its goal (at most goal), said plainly.
inline const char* Verdict(double ratio, double goal) {
    return ratio <= goal ? "meets the goal" : "SHORT of the goal";
}

}  // namespace timing
