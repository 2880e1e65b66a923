#pragma once

#include <QtGlobal>

// Gain in dB, at one frequency, of the second-order sections the EQ curves are made of.
//
// Each function designs one Audio-EQ-Cookbook section (bilinear transform) from its centre or
// corner frequency, stores its coefficients in the section and returns the power gain
// 10 * log10 |H|^2 at f. Frequencies are in Hz and taken in single precision. This is display
// maths only: the processor's own filters are not described by it.
//
// A section is scratch storage owned by one curve widget and overwritten by every call. A call
// with the same design as the one before reuses the coefficients (they would come out the
// same), so a curve that reads one filter at every sample in a row designs it only once.
struct BiquadSection
{
    double w0 = 0;
    double alpha = 0;
    double a0 = 0;
    // Normalised by a0.
    double b0 = 0;
    double b1 = 0;
    double b2 = 0;
    double a1 = 0;
    double a2 = 0;

    // Peaking section, 96 kHz.
    double peakResponse96k(float fc, float gainDb, float q, float f);

    // Fixed-Q sections of the crossover slopes. The Bessel pair is read at a frequency about
    // half an octave below f, so its curves lie that much higher than the section designed,
    // as the processor's tools draw them.
    double besselLowPassResponse48k(float fc, float f);
    double besselHighPassResponse48k(float fc, float f);
    double linkwitzLowPassResponse96k(float fc, float f);
    double linkwitzHighPassResponse96k(float fc, float f);

    // Second-order Butterworth, and stage k (0 .. n/2 - 1) of an order-n Butterworth filter.
    double butterworthHighPassResponse48k(float fc, float f);
    double butterworthLowPassResponse48k(float fc, float f);
    double butterworthHighPassStageResponse48k(float fc, float f, quint8 n, quint8 k);
    double butterworthLowPassStageResponse48k(float fc, float f, quint8 n, quint8 k);

private:
    enum class Design { None, Peak, LowPass, HighPass };
    bool isDesigned(Design design, double fc, double gainDb, double q, double fs) const;
    void remember(Design design, double fc, double gainDb, double q, double fs);

    void designPeak(double fc, double gainDb, double q, double fs);
    void designLowPass(double fc, double q, double fs);
    void designHighPass(double fc, double q, double fs);
    // Power gain by the closed form in psi = k * sin^2(pi f / fs); k = 4 is exact.
    double powerResponse(double f, double fs, double k) const;
    // Power gain from the complex response at e^jw (symmetric numerator, b2 == b0).
    double complexResponse(double f, double fs) const;

    Design lastDesign = Design::None;
    double lastFc = 0;
    double lastGainDb = 0;
    double lastQ = 0;
    double lastFs = 0;
};
