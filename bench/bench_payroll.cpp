// Net to gross per month beside its limit: the limit is one gross-to-net
// month (bases and CalcNetUcret) timed alone, times the gross-to-net months
// the search computes. Run: build/bench/bench_payroll
#include "bench_size.h"
#include "fixtures.h"
#include "payroll/engine/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

payroll::CalcState state(int ay, double onceki)
{
    payroll::CalcState st = fixtures::law2016();
    st.HesapAy = std::int16_t(ay);
    st.OncekiKumVergiMatrahi = onceki;
    st.PerAgi = "1";
    st.PerSakatlikDerecesi = "2";
    st.KanunSakatIndirimi = 900;
    payroll::ClearHesapSonuc(st);
    return st;
}

struct Month {
    payroll::CalcState st;
    payroll::NetInputs in;
};

// Net-paid months of every shape: wages from the minimum to above the
// ceiling, extras of every kind, deductions, union dues and overtime.
std::vector<Month> months(int n)
{
    std::mt19937_64 rng(2016);
    auto cents = [&rng](double lo, double hi) {
        return double(std::int64_t(lo * 100) + std::int64_t(rng() % std::uint64_t((hi - lo) * 100 + 1))) / 100;
    };
    std::vector<Month> all;
    for (int i = 0; i < n; ++i) {
        Month m{state(1 + int(rng() % 12), rng() % 2 ? cents(0, 60000) : 0), {}};
        m.in.net = rng() % 4 ? cents(1177.46, 6000) : cents(6000, 25000);
        m.in.ekGider = rng() % 3 ? 0 : cents(0, 300);
        m.in.sendika = rng() % 3 ? 0 : cents(0, 60);
        const int extras = int(rng() % 4);
        for (int k = 0; k < extras; ++k)
            m.in.ekler[std::size_t(k)] = {cents(50, 1500), rng() % 2 == 0, rng() % 2 == 0,
                                          k == 0 && rng() % 4 == 0 ? payroll::EkTuru::Yemek : payroll::EkTuru::Diger};
        m.in.yemekIstisnasi = 85.54;
        if (rng() % 4 == 0) {
            m.in.ucretNeti = m.in.net;
            m.in.mesaiSaati = {0, double(rng() % 30)};
        }
        all.push_back(m);
    }
    return all;
}

template <class F>
double nanosecondsEach(int count, F f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / count;
}

} // namespace

int main()
{
    const int n = bench::size(20000, 200);
    const std::vector<Month> ms = months(n);
    std::vector<payroll::NetBrutleri> found(ms.size());

    // Best of five rounds of each, alternated.
    double netToGross = 1e300, grossToNet = 1e300;
    long steps = 0;
    for (int round = 0; round < bench::size(5, 1); ++round) {
        std::vector<payroll::CalcState> states;
        states.reserve(ms.size());
        for (const Month &m : ms)
            states.push_back(m.st);
        netToGross = std::min(netToGross, nanosecondsEach(n, [&] {
            for (std::size_t i = 0; i < ms.size(); ++i)
                payroll::CalcBrutFromNet(states[i], ms[i].in, &found[i]);
        }));
        steps = 0;
        for (const payroll::NetBrutleri &b : found)
            steps += b.hesaplar;

        // The same months' grosses, each gross to net once more on the
        // state the search left (its brackets read, as the search has them).
        grossToNet = std::min(grossToNet, nanosecondsEach(n, [&] {
            for (std::size_t i = 0; i < ms.size(); ++i) {
                payroll::CalcState &st = states[i];
                st.EkGiderToplam = ms[i].in.ekGider;
                payroll::AyKalemleri k;
                k.ucret = found[i].ucret + found[i].mesai[0] + found[i].mesai[1];
                k.ekler = ms[i].in.ekler;
                for (std::size_t e = 0; e < k.ekler.size(); ++e)
                    k.ekler[e].tutar = found[i].ekler[e];
                k.yemekIstisnasi = ms[i].in.yemekIstisnasi;
                k.sendika = ms[i].in.sendika;
                payroll::ayBazlari(st, k);
                payroll::CalcNetUcret(st);
            }
        }));
    }
    const double perMonth = double(steps) / n;
    const double limit = grossToNet * perMonth;
    std::printf("gross to net, one month:          %8.0f ns\n", grossToNet);
    std::printf("net to gross, gross-to-net months: %8.2f a month\n", perMonth);
    std::printf("net to gross, a month:            %8.0f ns (limit %.0f ns, ratio %.2f; goal under 10000 ns)\n",
                netToGross, limit, netToGross / limit);
    return 0;
}
