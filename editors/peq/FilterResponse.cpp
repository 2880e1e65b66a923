/*
 * Gives the EQ graph the power gain in dB of one cookbook biquad at one frequency. Each public
 * response function fixes a sample rate and Q, calls a design function that fills the coefficient
 * fields, and then evaluates them by the psi closed form or by the complex response. The last
 * design's parameters are kept beside the coefficients, so a repeat call with the same inputs
 * skips the trigonometry.
 */
#include "FilterResponse.h"

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double fs96k = 96000.0;
constexpr double fs48k = 48000.0;

const double besselQ = 1.0 / std::sqrt(3.0);
const double linkwitzQ = 1.0 / std::sqrt(5.0);
// Fixed Qs of the slope families: about 0.577, 0.447 and 0.707.
const double butterworthQ = 1.0 / std::sqrt(2.0);

// The Bessel curves use half the exact weight; see the header.
constexpr double besselPsiWeight = 2.0;
// 4 sin^2(w/2) equals 2 - 2 cos w, so weight 4 gives the true |H|^2; weight 2 gives the value at
// the lower frequency where sin^2 is half as large.
constexpr double exactPsiWeight = 4.0;

// Q of stage k of an order-n Butterworth filter: n = 4 gives 1 / (2 sin(pi/8)) = 1.307 for k = 0
// and 0.541 for k = 1; n = 2, k = 0 gives 0.707, the same Q as butterworthQ.
double butterworthStageQ(quint8 n, quint8 k)
{
    return 1.0 / (2.0 * std::sin(pi * (k + 0.5) / n));
}

}  // namespace

bool BiquadSection::isDesigned(Design design, double fc, double gainDb, double q, double fs) const
{
    // Exact comparison is enough: the same float inputs widen to the same doubles. A new section
    // holds Design::None, so its first call always designs.
    return lastDesign == design && lastFc == fc && lastGainDb == gainDb && lastQ == q && lastFs == fs;
}

void BiquadSection::remember(Design design, double fc, double gainDb, double q, double fs)
{
    lastDesign = design;
    lastFc = fc;
    lastGainDb = gainDb;
    lastQ = q;
    lastFs = fs;
}

void BiquadSection::designPeak(double fc, double gainDb, double q, double fs)
{
    if (isDesigned(Design::Peak, fc, gainDb, q, fs))
        return;
    remember(Design::Peak, fc, gainDb, q, fs);
    // A is the square root of the linear gain: +6 dB gives about 1.413, and the band's peak is
    // A^2.
    const double a = std::pow(10.0, gainDb / 40.0);
    w0 = 2.0 * pi * fc / fs;
    const double c = std::cos(w0);
    alpha = std::sin(w0) / (2.0 * q);
    // a0 stays unnormalised in its field; the five coefficients below are divided by it.
    a0 = 1.0 + alpha / a;
    b0 = (1.0 + alpha * a) / a0;
    b1 = -2.0 * c / a0;
    b2 = (1.0 - alpha * a) / a0;
    a1 = -2.0 * c / a0;
    a2 = (1.0 - alpha / a) / a0;
}

void BiquadSection::designLowPass(double fc, double q, double fs)
{
    // Gain is stored as 0 for the pass designs, so only fc, Q and fs decide a repeat. The Design
    // value keeps a low-pass and a high-pass with equal inputs apart.
    if (isDesigned(Design::LowPass, fc, 0, q, fs))
        return;
    remember(Design::LowPass, fc, 0, q, fs);
    w0 = 2.0 * pi * fc / fs;
    const double c = std::cos(w0);
    alpha = std::sin(w0) / (2.0 * q);
    a0 = 1.0 + alpha;
    b0 = (1.0 - c) / (2.0 * a0);
    b1 = (1.0 - c) / a0;
    b2 = b0;
    a1 = -2.0 * c / a0;
    a2 = (1.0 - alpha) / a0;
}

void BiquadSection::designHighPass(double fc, double q, double fs)
{
    if (isDesigned(Design::HighPass, fc, 0, q, fs))
        return;
    remember(Design::HighPass, fc, 0, q, fs);
    w0 = 2.0 * pi * fc / fs;
    const double c = std::cos(w0);
    alpha = std::sin(w0) / (2.0 * q);
    a0 = 1.0 + alpha;
    b0 = (1.0 + c) / (2.0 * a0);
    b1 = -(1.0 + c) / a0;
    b2 = b0;
    a1 = -2.0 * c / a0;
    a2 = (1.0 - alpha) / a0;
}

double BiquadSection::powerResponse(double f, double fs, double k) const
{
    const double s = std::sin(pi * f / fs);
    const double psi = k * s * s;
    // Numerator and denominator of |H|^2 as polynomials in psi. At f = 0, psi is 0 and the result
    // is the DC gain, (b0 + b1 + b2)^2 over (1 + a1 + a2)^2.
    const double n = psi * (psi * b0 * b2 - (b1 * (b0 + b2) + 4.0 * b0 * b2))
                     + (b0 + b1 + b2) * (b0 + b1 + b2);
    const double d = psi * (psi * a2 - (a1 * (a2 + 1.0) + 4.0 * a2)) + (1.0 + a1 + a2) * (1.0 + a1 + a2);
    return 10.0 * (std::log10(n) - std::log10(d));
}

double BiquadSection::complexResponse(double f, double fs) const
{
    const double w = 2.0 * pi * f / fs;
    const double cw = std::cos(w);
    const double sw = std::sin(w);
    const double c2 = 2.0 * cw * cw - 1.0;
    // Both polynomials are multiplied by e^{2jw}, which leaves their magnitudes unchanged. The
    // numerator uses b0 in place of b2, which the low- and high-pass designs make equal.
    const double reN = b0 * c2 + b1 * cw + b0;
    const double imN = sw * (b1 + 2.0 * b0 * cw);
    const double reD = a2 * c2 + a1 * cw + 1.0;
    const double imD = sw * (a1 + 2.0 * a2 * cw);
    return 10.0 * (std::log10(reN * reN + imN * imN) - std::log10(reD * reD + imD * imD));
}

double BiquadSection::peakResponse96k(float fc, float gainDb, float q, float f)
{
    designPeak(fc, gainDb, q, fs96k);
    return powerResponse(f, fs96k, exactPsiWeight);
}

double BiquadSection::besselLowPassResponse48k(float fc, float f)
{
    // Half the psi weight reads this section at a lower frequency than f, as the header describes.
    designLowPass(fc, besselQ, fs48k);
    return powerResponse(f, fs48k, besselPsiWeight);
}

double BiquadSection::besselHighPassResponse48k(float fc, float f)
{
    designHighPass(fc, besselQ, fs48k);
    return powerResponse(f, fs48k, besselPsiWeight);
}

double BiquadSection::linkwitzLowPassResponse96k(float fc, float f)
{
    designLowPass(fc, linkwitzQ, fs96k);
    return powerResponse(f, fs96k, exactPsiWeight);
}

double BiquadSection::linkwitzHighPassResponse96k(float fc, float f)
{
    designHighPass(fc, linkwitzQ, fs96k);
    return powerResponse(f, fs96k, exactPsiWeight);
}

double BiquadSection::butterworthHighPassResponse48k(float fc, float f)
{
    designHighPass(fc, butterworthQ, fs48k);
    return complexResponse(f, fs48k);
}

double BiquadSection::butterworthLowPassResponse48k(float fc, float f)
{
    designLowPass(fc, butterworthQ, fs48k);
    return complexResponse(f, fs48k);
}

double BiquadSection::butterworthHighPassStageResponse48k(float fc, float f, quint8 n, quint8 k)
{
    // Each stage is a plain high-pass biquad with its own Q, so a caller sums the stages' dB
    // values to get the whole order-n curve.
    designHighPass(fc, butterworthStageQ(n, k), fs48k);
    return complexResponse(f, fs48k);
}

double BiquadSection::butterworthLowPassStageResponse48k(float fc, float f, quint8 n, quint8 k)
{
    designLowPass(fc, butterworthStageQ(n, k), fs48k);
    return complexResponse(f, fs48k);
}
