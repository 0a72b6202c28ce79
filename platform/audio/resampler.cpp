/*
 * Resamples a whole sound in one pass by windowed-sinc interpolation: kernelTable tabulates a
 * Kaiser-windowed low-pass kernel once per call, and ResampleSound reads it, linearly
 * interpolated, at each output frame's position in the input.
 */
#include "platform/audio/resampler.h"

#include <algorithm>
#include <cmath>

namespace quillo {
namespace {

constexpr int kHalfTaps = 16;     // input samples each side of the centre
constexpr int kTableSteps = 512;  // kernel points per input sample
constexpr double kPi = 3.14159265358979323846;

double besselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 30; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

// The low-pass kernel at offsets 0 .. width (symmetric), `cutoff` a fraction of
// the input's Nyquist frequency, Kaiser-windowed.
std::vector<float> kernelTable(double cutoff, double width) {
    const double beta = 8.0;
    // Offsets 0..width in steps of 1/512, plus two entries so the last interpolation still has a
    // right neighbour: width 16 gives 8194.
    const int n = static_cast<int>(width * kTableSteps) + 2;
    std::vector<float> table(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double x = static_cast<double>(i) / kTableSteps;
        double r = x / width;
        double window = r >= 1.0 ? 0.0 : besselI0(beta * std::sqrt(1.0 - r * r)) / besselI0(beta);
        double arg = kPi * cutoff * x;
        double sinc = x == 0.0 ? 1.0 : std::sin(arg) / arg;
        // Scaled by cutoff so the taps sum to about one and a constant input keeps its level.
        table[static_cast<size_t>(i)] = static_cast<float>(cutoff * sinc * window);
    }
    return table;
}

}  // namespace

uint32_t OutFrameOf(uint64_t inSample, int inRate, int outRate) {
    return static_cast<uint32_t>(inSample * static_cast<uint64_t>(outRate) /
                                 static_cast<uint64_t>(inRate));
}

std::vector<float> ResampleSound(const std::vector<int16_t>& in, int inRate, int outRate) {
    const size_t n = in.size();
    // Rounded up: 3 samples from 22050 Hz to 44100 Hz give 6 frames, and 1 sample to 48000 Hz
    // gives 3.
    const size_t outN = (n * static_cast<size_t>(outRate) + static_cast<size_t>(inRate) - 1) /
                        static_cast<size_t>(inRate);
    std::vector<float> out(outN);
    if (n == 0)
        return out;
    const double ratio = static_cast<double>(outRate) / inRate;
    // Below the input's Nyquist frequency, and below the output's when
    // going down in rate.
    const double cutoff = 0.95 * std::min(1.0, ratio);
    // Going down in rate the kernel widens by 1/ratio: 22050 to 11025 Hz gives cutoff 0.475 and
    // width 32.
    const double width = kHalfTaps / std::min(1.0, ratio);
    const std::vector<float> table = kernelTable(cutoff, width);
    const auto tableAt = [&](double x) {
        double p = std::fabs(x) * kTableSteps;
        auto i = static_cast<size_t>(p);
        // Offsets beyond the table weigh nothing.
        if (i + 1 >= table.size())
            return 0.0f;
        float f = static_cast<float>(p - static_cast<double>(i));
        return table[i] + (table[i + 1] - table[i]) * f;
    };
    const int reach = static_cast<int>(std::ceil(width));
    for (size_t j = 0; j < outN; ++j) {
        // From 22050 to 44100 Hz, j = 3 gives t = 1.5, centre 1 and taps k = -14 .. 17.
        double t = static_cast<double>(j) * inRate / outRate;
        auto centre = static_cast<long>(std::floor(t));
        double sum = 0.0;
        for (long k = centre - reach + 1; k <= centre + reach; ++k) {
            if (k < 0 || k >= static_cast<long>(n))
                continue;  // silence before and after the sound
            sum += in[static_cast<size_t>(k)] *
                   static_cast<double>(tableAt(t - static_cast<double>(k)));
        }
        // Full-scale int16 maps to about ±1.0.
        out[j] = static_cast<float>(sum / 32768.0);
    }
    return out;
}

}  // namespace quillo
