// Gross to net and net to gross per call, the quick search beside the walk
// over every candidate. Run: build/bench/bench_payroll
#include "fixtures.h"
#include "payroll/engine/engine.h"

#include <QCoreApplication>
#include <QTest>

class BenchPayroll : public QObject {
    Q_OBJECT
private:
    static payroll::CalcState state()
    {
        payroll::CalcState st = fixtures::law2016();
        st.HesapAy = 6;
        st.OncekiKumVergiMatrahi = 20000;
        payroll::ClearHesapSonuc(st);
        return st;
    }

private slots:
    void grossToNet_data()
    {
        QTest::addColumn<double>("gross");
        QTest::newRow("small") << 1647.0;
        QTest::newRow("large") << 40000.0;
    }
    void grossToNet()
    {
        QFETCH(double, gross);
        payroll::CalcState st = state();
        QBENCHMARK {
            fixtures::setGross(st, gross);
            payroll::CalcNetUcret(st);
        }
    }

    void netToGross_data()
    {
        QTest::addColumn<double>("net");
        QTest::addColumn<bool>("literal");
        QTest::newRow("small, quick") << 1177.46 << false;
        QTest::newRow("small, every candidate") << 1177.46 << true;
        QTest::newRow("large, quick") << 15000.0 << false;
        QTest::newRow("large, every candidate") << 15000.0 << true;
    }
    void netToGross()
    {
        QFETCH(double, net);
        QFETCH(bool, literal);
        payroll::NetInputs in;
        in.net = net;
        in.agi = 123.53;
        QBENCHMARK {
            payroll::CalcState st = state();
            if (literal)
                payroll::detail::CalcBrutFromNetLiteral(st, in);
            else
                payroll::CalcBrutFromNet(st, in);
        }
    }
};

QTEST_GUILESS_MAIN(BenchPayroll)
#include "bench_payroll.moc"
