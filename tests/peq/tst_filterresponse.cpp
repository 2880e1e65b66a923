// Filter-response maths checked against a textbook evaluation: the Audio EQ Cookbook section
// with its unnormalised coefficients, evaluated as H(e^jw) with std::complex.

#include "EqTables.h"
#include "FilterResponse.h"

#include <QtTest>
#include <cmath>
#include <complex>

namespace {

// Spelled out as a literal because standard C++ does not guarantee M_PI.
constexpr double pi = 3.14159265358979323846;

// Agreement with the textbook evaluation: 1e-4 dB, a two-thousandth of the curve's 0.2 dB
// pixel, loosened with depth in a stop band. Both sides work in double precision, but the
// closed power formula cancels digits where sin^2(pi f / fs) is tiny: a 94 Hz notch of Q 86.6
// at 96 kHz agrees to only about 1e-5 dB.
double tolerance(double db)
{
    // For example, at -30 dB the allowed error is 1e-4 + 3e-5 = 1.3e-4 dB.
    return 1e-4 + 1e-6 * std::fabs(db);
}

enum class Kind { Peak, LowPass, HighPass };

struct Textbook
{
    double b[3];
    double a[3];

    // w0 is the centre frequency in radians per sample, and alpha = sin(w0) / (2Q). The
    // coefficients are left undivided by a[0] because db() takes the ratio of numerator to
    // denominator, where a common scale cancels.
    Textbook(Kind kind, double fc, double fs, double q, double gainDb = 0.0)
    {
        const double w0 = 2.0 * pi * fc / fs;
        const double alpha = std::sin(w0) / (2.0 * q);
        const double c = std::cos(w0);
        switch (kind) {
        case Kind::Peak: {
            // The peak's gain at fc is 20 * log10(big^2) = gainDb; +12 dB gives big = 10^0.3 =
            // 1.995.
            const double big = std::pow(10.0, gainDb / 40.0);
            b[0] = 1.0 + alpha * big; b[1] = -2.0 * c; b[2] = 1.0 - alpha * big;
            a[0] = 1.0 + alpha / big; a[1] = -2.0 * c; a[2] = 1.0 - alpha / big;
            break;
        }
        case Kind::LowPass:
            b[0] = (1.0 - c) / 2.0; b[1] = 1.0 - c; b[2] = (1.0 - c) / 2.0;
            a[0] = 1.0 + alpha; a[1] = -2.0 * c; a[2] = 1.0 - alpha;
            break;
        case Kind::HighPass:
            b[0] = (1.0 + c) / 2.0; b[1] = -(1.0 + c); b[2] = (1.0 + c) / 2.0;
            a[0] = 1.0 + alpha; a[1] = -2.0 * c; a[2] = 1.0 - alpha;
            break;
        }
    }

    double db(double f, double fs) const
    {
        // zInv is e^(-jw) with w = 2 pi f / fs, the delay term of the section's transfer function.
        const std::complex<double> zInv = std::polar(1.0, -2.0 * pi * f / fs);
        const std::complex<double> num = b[0] + b[1] * zInv + b[2] * zInv * zInv;
        const std::complex<double> den = a[0] + a[1] * zInv + a[2] * zInv * zInv;
        // Magnitude of H in decibels; the sign of the phase does not matter here.
        return 20.0 * std::log10(std::abs(num / den));
    }
};

// The frequency at which the half-weighted power formula reads the section: the one whose
// sin^2(pi f / fs) is half that of f.
double besselReadingFrequency(double f, double fs)
{
    // Solves sin^2(pi f' / fs) = sin^2(pi f / fs) / 2 for f'; for 1 kHz at 48 kHz it gives 706.9
    // Hz, close to 1000 / sqrt 2, about half an octave low.
    return fs / pi * std::asin(std::sin(pi * f / fs) / std::sqrt(2.0));
}

double butterworthStageQ(int n, int k)
{
    // The Q of stage k of an order-n Butterworth; order 4 gives 1.307 and 0.541. For each order
    // the product of the stage Qs is 1 / sqrt 2.
    return 1.0 / (2.0 * std::sin(pi * (k + 0.5) / n));
}

// Evaluation frequencies: every sample point of the curves.
template <typename Fn>
void forEverySample(Fn check)
{
    // Each table entry is passed as a float, the precision in which the response functions take
    // their frequency.
    for (int i = 0; i < peqFreqCount; ++i)
        check(static_cast<float>(peqfreqtable[i]));
}

// Reports both values to 12 significant digits, plus the line where the macro is used, because
// __LINE__ expands there. The do-while makes the macro a single statement.
#define COMPARE_DB(actual, expected)                                                           \
    do {                                                                                       \
        const double a_ = (actual), e_ = (expected);                                           \
        if (std::fabs(a_ - e_) > tolerance(e_))                                                \
            QFAIL(qPrintable(QStringLiteral("%1 dB, expected %2 dB (line %3)")                 \
                                 .arg(a_, 0, 'g', 12).arg(e_, 0, 'g', 12).arg(__LINE__)));    \
    } while (0)

}  // namespace

class TestFilterResponse : public QObject
{
    Q_OBJECT

private slots:
    void peakMatchesTextbook_data();
    void peakMatchesTextbook();
    void peakValues();
    void zeroGainIsExactlyFlat();
    void fixedQSectionsMatchTextbook_data();
    void fixedQSectionsMatchTextbook();
    void butterworthStagesMatchTextbook_data();
    void butterworthStagesMatchTextbook();
    void cornerValues();
    void besselReadsHalfAnOctaveLow_data();
    void besselReadsHalfAnOctaveLow();
    void sectionKeepsLastDesign();
};

void TestFilterResponse::peakMatchesTextbook_data()
{
    QTest::addColumn<float>("fc");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("q");
    QTest::newRow("+12 dB Q 2.9 at 1 kHz") << 1000.0f << 12.0f << 2.9f;
    QTest::newRow("-30 dB Q 86.6 at 94 Hz") << 94.0f << -30.0f << 86.6f;
    QTest::newRow("+15 dB Q 0.2 at 10 Hz") << 10.0f << 15.0f << 0.2f;
    QTest::newRow("-7.3 dB Q 0.707 at 21.9 kHz") << 21900.0f << -7.3f << 0.707f;
    QTest::newRow("GEQ band +6 dB Q 4.3 at 1016 Hz") << 1016.0f << 6.0f << 4.3f;
}

void TestFilterResponse::peakMatchesTextbook()
{
    QFETCH(float, fc);
    QFETCH(float, gain);
    QFETCH(float, q);
    // Peaks are designed at a 96 kHz rate.
    const Textbook textbook(Kind::Peak, fc, 96000.0, q, gain);
    BiquadSection section;
    forEverySample([&](float f) {
        COMPARE_DB(section.peakResponse96k(fc, gain, q, f), textbook.db(f, 96000.0));
    });
}

void TestFilterResponse::peakValues()
{
    BiquadSection s;
    // Rounded to 0.01 dB: at its own centre frequency a peak reaches exactly the gain it was set
    // to, whether narrow or wide.
    QCOMPARE(std::round(s.peakResponse96k(1000, 12, 2.9f, 1000) * 100) / 100, 12.0);
    QCOMPARE(std::round(s.peakResponse96k(1000, -30, 86.6f, 1000) * 100) / 100, -30.0);
    // One octave either side of a +12 dB band of Q 1.41.
    QVERIFY(std::fabs(s.peakResponse96k(1000, 12, 1.41f, 500) - 2.52) < 0.01);
    QVERIFY(std::fabs(s.peakResponse96k(1000, 12, 1.41f, 2000) - 2.52) < 0.01);
}

void TestFilterResponse::zeroGainIsExactlyFlat()
{
    BiquadSection s;
    for (float q : {0.2f, 2.9f, 86.6f}) {
        // At 0 dB, big is 1, so numerator and denominator are equal and the response is exactly 0
        // dB, not just within tolerance.
        forEverySample([&](float f) { QCOMPARE(s.peakResponse96k(1000, 0, q, f), 0.0); });
    }
}

void TestFilterResponse::fixedQSectionsMatchTextbook_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<float>("fc");
    // 0 Linkwitz low, 1 Linkwitz high, 2 Butterworth low, 3 Butterworth high.
    for (float fc : {20.1f, 1000.0f, 15100.0f}) {
        QTest::addRow("linkwitz low-pass %g", fc) << 0 << fc;
        QTest::addRow("linkwitz high-pass %g", fc) << 1 << fc;
        QTest::addRow("butterworth low-pass %g", fc) << 2 << fc;
        QTest::addRow("butterworth high-pass %g", fc) << 3 << fc;
    }
}

void TestFilterResponse::fixedQSectionsMatchTextbook()
{
    QFETCH(int, which);
    QFETCH(float, fc);
    // An even which selects a low-pass; 0 and 1 are Linkwitz sections at 96 kHz with Q 1/sqrt 5,
    // about 0.447, and 2 and 3 are Butterworth sections at 48 kHz with Q 1/sqrt 2.
    const bool lowPass = which % 2 == 0;
    const bool linkwitz = which < 2;
    const double fs = linkwitz ? 96000.0 : 48000.0;
    const double q = linkwitz ? 1.0 / std::sqrt(5.0) : 1.0 / std::sqrt(2.0);
    const Textbook textbook(lowPass ? Kind::LowPass : Kind::HighPass, fc, fs, q);
    BiquadSection s;
    forEverySample([&](float f) {
        double actual = 0;
        switch (which) {
        case 0: actual = s.linkwitzLowPassResponse96k(fc, f); break;
        case 1: actual = s.linkwitzHighPassResponse96k(fc, f); break;
        case 2: actual = s.butterworthLowPassResponse48k(fc, f); break;
        case 3: actual = s.butterworthHighPassResponse48k(fc, f); break;
        }
        COMPARE_DB(actual, textbook.db(f, fs));
    });
}

void TestFilterResponse::butterworthStagesMatchTextbook_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("stage");
    for (int n : {4, 6, 8}) {
        // An order-n filter is built from n / 2 second-order stages: 2, 3 or 4 here.
        for (int k = 0; k < n / 2; ++k)
            QTest::addRow("order %d stage %d", n, k) << n << k;
    }
}

void TestFilterResponse::butterworthStagesMatchTextbook()
{
    QFETCH(int, order);
    QFETCH(int, stage);
    const float fc = 562.0f;
    const Textbook low(Kind::LowPass, fc, 48000.0, butterworthStageQ(order, stage));
    const Textbook high(Kind::HighPass, fc, 48000.0, butterworthStageQ(order, stage));
    BiquadSection s;
    forEverySample([&](float f) {
        COMPARE_DB(s.butterworthLowPassStageResponse48k(fc, f, order, stage), low.db(f, 48000.0));
        COMPARE_DB(s.butterworthHighPassStageResponse48k(fc, f, order, stage), high.db(f, 48000.0));
    });
}

void TestFilterResponse::cornerValues()
{
    BiquadSection s;
    // Corner values must agree to within 0.005 dB.
    const auto near = [](double actual, double expected) {
        return std::fabs(actual - expected) < 0.005;
    };
    // At the corner, a low-pass or high-pass section reads its Q: 20 * log10(1/sqrt 2) = -3.01 dB
    // for Butterworth and 20 * log10(1/sqrt 5) = -6.99 dB for Linkwitz.
    QVERIFY(near(s.butterworthLowPassResponse48k(1000, 1000), -3.01));
    QVERIFY(near(s.butterworthHighPassResponse48k(1000, 1000), -3.01));
    QVERIFY(near(s.linkwitzLowPassResponse96k(1000, 1000), -6.99));
    QVERIFY(near(s.linkwitzHighPassResponse96k(1000, 1000), -6.99));
    for (int n : {4, 6, 8}) {
        double low = 0, high = 0;
        for (int k = 0; k < n / 2; ++k) {
            // The stages' dB values add up, and because the stage Qs multiply to 1/sqrt 2, every
            // order reaches the same -3.01 dB at the corner.
            low += s.butterworthLowPassStageResponse48k(1000, 1000, n, k);
            high += s.butterworthHighPassStageResponse48k(1000, 1000, n, k);
        }
        QVERIFY2(near(low, -3.01) && near(high, -3.01), qPrintable(QString::number(n)));
    }
}

void TestFilterResponse::besselReadsHalfAnOctaveLow_data()
{
    QTest::addColumn<float>("f");
    QTest::addColumn<double>("lowPass");
    QTest::addColumn<double>("highPass");
    // Low-pass and high-pass mirror each other about 1 kHz: the low-pass at 1 kHz and the
    // high-pass at 2 kHz both read -2.43 dB, and -8.45 meets -8.46 the other way round.
    QTest::newRow("100 Hz") << 100.0f << -0.02 << -46.07;
    QTest::newRow("500 Hz") << 500.0f << -0.57 << -18.66;
    QTest::newRow("1 kHz") << 1000.0f << -2.43 << -8.46;
    QTest::newRow("2 kHz") << 2000.0f << -8.45 << -2.43;
    QTest::newRow("10 kHz") << 10000.0f << -34.56 << -0.08;
}

void TestFilterResponse::besselReadsHalfAnOctaveLow()
{
    QFETCH(float, f);
    QFETCH(double, lowPass);
    QFETCH(double, highPass);
    const double fc = 1000.0;
    // A Q of 1/sqrt 3, about 0.577, is used for the Bessel section.
    const double q = 1.0 / std::sqrt(3.0);
    BiquadSection s;
    const double low = s.besselLowPassResponse48k(fc, f);
    const double high = s.besselHighPassResponse48k(fc, f);
    QVERIFY2(std::fabs(low - lowPass) < 0.01, qPrintable(QString::number(low)));
    QVERIFY2(std::fabs(high - highPass) < 0.01, qPrintable(QString::number(high)));

    const double reading = besselReadingFrequency(f, 48000.0);
    // Beyond the rounded table values, the curve must equal the textbook section read at the lower
    // frequency that besselReadingFrequency gives.
    COMPARE_DB(low, Textbook(Kind::LowPass, fc, 48000.0, q).db(reading, 48000.0));
    COMPARE_DB(high, Textbook(Kind::HighPass, fc, 48000.0, q).db(reading, 48000.0));
}

void TestFilterResponse::sectionKeepsLastDesign()
{
    // Every call redesigns the section: nothing carries over from the call before.
    BiquadSection s;
    const double fresh = s.peakResponse96k(250, 4.5f, 1.9f, 400);
    // These designs differ in kind, rate and order, so any state left over from them would change
    // the repeated peak.
    s.butterworthLowPassStageResponse48k(12000, 30, 8, 3);
    s.besselHighPassResponse48k(20, 20000);
    QCOMPARE(s.peakResponse96k(250, 4.5f, 1.9f, 400), fresh);
    // a0 and alpha hold the last design, the 4.5 dB peak; a0 stays unnormalised, 1 + alpha / A
    // with A = 10^(4.5/40).
    QCOMPARE(s.a0, 1.0 + s.alpha / std::pow(10.0, 4.5 / 40.0));
}

QTEST_APPLESS_MAIN(TestFilterResponse)
#include "tst_filterresponse.moc"
