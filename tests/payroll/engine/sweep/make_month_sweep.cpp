// Writes the engine's outputs of the random months of month_sweep.h, one
// line per month, as exact hex doubles. Run it only to record the engine as
// it stands: make_month_sweep tests/payroll/engine/month_sweep.txt
#include "month_sweep.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::FILE *f = std::fopen(argv[1], "w");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(f, "# Engine outputs of the random months of month_sweep.h (start value %llu), exact hex doubles.\n",
                 static_cast<unsigned long long>(sweep::kSeed));
    std::fprintf(f, "# kind\tmonth\t%s\n", qPrintable(sweep::outputNames().join(QLatin1Char('\t'))));
    int index = 0;
    for (const sweep::Month &m : sweep::months()) {
        std::fprintf(f, "%s\t%d", sweep::kindName(m.kind), index++);
        for (double v : sweep::outputs(m))
            std::fprintf(f, "\t%s", sweep::hex(v).c_str());
        std::fputc('\n', f);
    }
    return std::fclose(f) == 0 ? 0 : 1;
}
