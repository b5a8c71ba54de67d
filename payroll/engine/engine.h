#pragma once
// Gross to net and net to gross on a calculation state. Each premium and
// tax they take is computed in deductions.h.
#include "payroll/engine/calc_state.h"
#include "payroll/engine/deductions.h"

#include <cstddef>
#include <vector>

namespace payroll {

// Gross to net: the premiums, taxes, AGİ and net of the month from the
// bases the caller put into the results block. Reads no file: the net floor
// comes from the state (TebligKontrol, TebligNetTaban).
void CalcNetUcret(CalcState &state);

// The agreed amounts of a net-paid month.
struct NetInputs {
    double net = 0;          // the month's agreed net (daily net x days for a daily wage)
    double agi = 0;          // AGİ to pay on top
    double indirim = 0;      // the month's tax reductions
    double ekGider = 0;      // extra deductions the gross must cover
    double ekNet = 0;        // agreed net of the extra incomes
    double ekSigorta = 0;    // > 0: the extras are subject to SGK premium
    double ekVergi = 0;      // > 0: the extras are subject to income tax
    std::int16_t gunBazi = 30; // 30 for a monthly wage, the SGK days for a daily one
    double sendika = 0;      // union dues that reduce the income-tax base
};

// Net to gross. True when a gross was found for the wage (and for the extra
// incomes when there are any); false leaves nothing a caller may store.
bool CalcBrutFromNet(CalcState &state, const NetInputs &in);

// The SGK-exempt meal amount of a number of days.
double CalcYemekIstisnasi(const CalcState &state, std::int16_t days);

namespace detail {

// The candidates of the net-to-gross search: start, start + 0.01,
// (start + 0.01) + 0.01, ... by repeated addition in double precision, up
// to `limit`. Any candidate is reached without walking the ones before it.
class Candidates {
public:
    Candidates(double start, double limit);
    std::size_t count() const { return m_count; }
    double at(std::size_t k) const;

private:
    struct Segment {
        std::size_t first; // index of the segment's first candidate
        std::size_t size;
        double base;
        double step;       // exact in this segment: base + i * step is exact
        bool literal;      // candidates listed one by one
        std::vector<double> values;
    };
    std::vector<Segment> m_segments;
    std::size_t m_count = 0;
};

// The same search walking every candidate one by one (for comparison).
bool CalcBrutFromNetLiteral(CalcState &state, const NetInputs &in);

} // namespace detail

} // namespace payroll
