/*
 * Checks that calls into the model leave the upper halves of the x86 vector registers marked as
 * unused. Each row holds one call as a function; the test dirties the registers, confirms that the
 * processor reports it, makes the call and asks again. Where the processor cannot report this
 * state, or is not an x86, the test is skipped.
 */
#include <QTest>

#include <functional>

#include "model/planning.h"
#include "model/samplesize.h"
#include "model/simulation.h"
#include "model/twoalphas.h"
#include "model/vectorstate.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
// Set only where the compiler offers cpuid.h and GNU inline assembly; the helpers and the test's
// body depend on it together.
#define TARNIK_X86 1
#endif

using namespace model::planning;
namespace ms = model::simulation;

Q_DECLARE_METATYPE(std::function<void()>)

namespace {

#ifdef TARNIK_X86
// Whether XGETBV(1) tells which state components are in use.
bool reportsStateInUse()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // OSXSAVE says that the system has enabled XGETBV, which would otherwise be an illegal
    // instruction.
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_OSXSAVE) || !(ecx & bit_AVX))
        return false;
    return __get_cpuid_count(0xd, 1, &eax, &ebx, &ecx, &edx) && (eax & (1U << 2));
}

// Bit 2 stands for the registers' upper halves. Call it only after reportsStateInUse() has
// returned true; the target attribute permits the intrinsic without building the whole file for
// it.
__attribute__((target("xsave"))) bool upperHalvesInUse()
{
    return (_xgetbv(1) & (1U << 2)) != 0;
}

// As Qt Gui's fills leave it: a 256-bit write and no vzeroupper. Named as a clobber, ymm0 would
// make the compiler add the vzeroupper; a call may change it anyway.
__attribute__((target("avx"), noinline)) void dirtyUpperHalves()
{
    // Compared with itself, ymm0 becomes all ones, so its upper half is certainly not zero.
    asm volatile("vpcmpeqd %ymm0, %ymm0, %ymm0");
}
#endif

} // namespace

class TestVectorState final : public QObject
{
    Q_OBJECT

private slots:
    void entriesLeaveTheUpperStateClean_data();
    void entriesLeaveTheUpperStateClean();
};

void TestVectorState::entriesLeaveTheUpperStateClean_data()
{
    QTest::addColumn<std::function<void()>>("entry");
    const TestQuestion test{5, 0.7, 0.8, 0.05, Tails::Two, 0.85};
    const PrecisionQuestion precision{5, 0.75, 0.05, 0.15, Criterion::Assurance, 0.8};
    QTest::newRow("clearing alone") << std::function<void()>(model::clearUpperVectorState);
    QTest::newRow("the calculator's answer")
        << std::function<void()>([] { model::sampleSize(model::startingInputs); });
    // The questions are captured by value, since the rows run after this function has returned.
    QTest::newRow("exact sample size")
        << std::function<void()>([test] { sampleSize(test, Method::Exact); });
    QTest::newRow("exact power") << std::function<void()>([] {
        power(PowerQuestion{5, 0.7, 0.8, 0.05, Tails::Two, 135}, Method::Exact);
    });
    QTest::newRow("an interval's sample size")
        << std::function<void()>([precision] { sampleSize(precision); });
    QTest::newRow("an interval's assurance")
        << std::function<void()>([precision] { widthAssurance(precision, 200); });
    const TwoAlphaQuestion groups{.k1 = 10,
                                  .k2 = 10,
                                  .alpha1 = .7,
                                  .alpha2 = .8,
                                  .typeOneRate = .05,
                                  .power = .8,
                                  .sizeRatio = 2};
    QTest::newRow("two groups' exact sample size")
        << std::function<void()>([groups] { sampleSize(groups, Method::Exact); });
    QTest::newRow("two scales' exact power") << std::function<void()>([] {
        power(TwoAlphaQuestion{.design = Design::SameSubjects,
                               .k1 = 10,
                               .k2 = 10,
                               .alpha1 = .8,
                               .alpha2 = .7,
                               .typeOneRate = .05,
                               .power = .8,
                               .correlation = .748},
              108, Method::Exact);
    });
    QTest::newRow("a block of replications") << std::function<void()>([] {
        const ms::Preparation preparation = ms::prepare({.k = 5,
                                                         .n = 30,
                                                         .nullAlpha = .7,
                                                         .alternativeAlpha = .8,
                                                         .typeOneRate = .05,
                                                         .replications = 1000});
        // A failure returns from the lambda alone, before the empty result could be dereferenced.
        QVERIFY(preparation.simulation);
        ms::simulate(*preparation.simulation, 0, 10);
    });
}

// The model's numbers run at full speed after Qt has painted only if each entry clears the
// upper halves of the vector registers; the speed itself is bench/run's to show.
void TestVectorState::entriesLeaveTheUpperStateClean()
{
#ifdef TARNIK_X86
    if (!reportsStateInUse())
        QSKIP("this processor does not say which vector state is in use");
    // Fetched before the registers are dirtied, so that QTest's lookup does not run between that
    // and the call.
    QFETCH(std::function<void()>, entry);
    dirtyUpperHalves();
    // Without this check the last one could pass merely because the registers were never dirty.
    QVERIFY(upperHalvesInUse());
    entry();
    QVERIFY(!upperHalvesInUse());
#else
    QSKIP("vzeroupper is an x86 matter");
#endif
}

QTEST_APPLESS_MAIN(TestVectorState)
#include "tst_vectorstate.moc"
