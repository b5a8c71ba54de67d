#pragma once
// The payroll screen's world: a program folder with the database templates,
// institution 1 active, a user with every right, cards and stored months
// written straight into its Personel.mdb; module values put back afterwards.
#include "grid_text.h"
#include "institution_db.h"
#include "screen_world.h"
#include "testenv.h"

#include "core/model/database.h"
#include "core/model/firm_values.h"
#include "core/model/rights.h"
#include "core/model/startup_values.h"
#include "core/screens/frm_anaform.h"
#include "core/ui/child_forms.h"
#include "core/ui/report_viewer.h"
#include "payroll/engine/calc_state.h"
#include "payroll_documents/screens/frm_bordro.h"
#include "platform/grid/grid.h"
#include "platform/report/report.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QVariantMap>

struct BordroFixture : testing::ScreenWorld {
    explicit BordroFixture(testing::TestEnv &env, const QString &today) : ScreenWorld(env), env(env)
    {
        core::resetFirmValues();
        core::resetActiveReportAyar();
        payroll::calcState() = payroll::CalcState{};
        env.setEnv("PERSONEL_TODAY", today);
        // A machine with a printer: the report set-up has nothing to say.
        platform::report::Printer::setAvailabilityProbe([] { return true; });
    }
    ~BordroFixture()
    {
        delete screen.data();
        platform::report::Printer::setAvailabilityProbe({});
        payroll::calcState() = payroll::CalcState{};
        core::resetActiveReportAyar();
        core::resetFirmValues();
    }

    static void exec(int kind, const QString &sql, const QVariantList &params = {})
    {
        core::Database db = core::openDatabase(kind, 1);
        db.execute(sql, params);
    }

    static void insert(const QString &table, const QVariantMap &columns)
    {
        testing::insertRow(core::dbPersonel, table, columns, 1);
    }

    // A card; dates as ISO text, as the card stores them.
    static void card(const QString &tcno, const QString &ad, const QString &soyad, const QVariant &ilk,
                     const QVariant &cikis = QVariant(), const QVariant &son = QVariant(), const QVariantMap &more = {})
    {
        QVariantMap c = more;
        c.insert("Per_Tcno", tcno);
        c.insert("Per_Ad", ad);
        c.insert("Per_Soyad", soyad);
        c.insert("Per_IseIlkGirisTarihi", ilk);
        c.insert("Per_IstenCikisTarihi", cikis);
        c.insert("Per_SonGirisTarihi", son);
        insert("PersonelBilgi", c);
    }

    // A stored month; columns not given stay null.
    static void month(const QString &tcno, int yil, int ay, const QVariantMap &columns = {})
    {
        QVariantMap m = columns;
        m.insert("TCNO", tcno);
        m.insert("PUA_YIL", yil);
        m.insert("PUA_AY", ay);
        insert("PersonelPuantaj", m);
    }

    // A law-parameter set with its employer unemployment rate.
    static void lawSet(const QString &iso, double isverenIssizlik)
    {
        exec(core::dbSabit, "INSERT INTO KanunParametreleri (GecerlilikTarihi, isverenIssizlikSigorta, gunlukCalismaSaati) "
                            "VALUES (?, ?, 8)",
             {iso, isverenIssizlik});
    }

    payroll_documents::frm_bordro *open()
    {
        core::anaform(); // the main window the screen opens over
        screen = new payroll_documents::frm_bordro;
        screen->show();
        return screen;
    }

    testing::TestEnv &env;
    QPointer<payroll_documents::frm_bordro> screen;
};

using testing::listed;

// The ticks of the staff list, in list order.
inline QString ticks(const payroll_documents::frm_bordro *s)
{
    QString t;
    for (int row = 1; row <= s->sprPersonel->MaxRows(); ++row)
        t += s->sprPersonel->GetText(5, row);
    return t;
}
