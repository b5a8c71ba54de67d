#pragma once
// A program folder with the database templates, institution 1 active, a
// user with every right, and cards written straight into the database; the
// module values are put back afterwards.
#include "grid_text.h"
#include "institution_db.h"
#include "screen_world.h"
#include "testenv.h"

#include "core/model/database.h"
#include "core/model/rights.h"
#include "core/model/startup_values.h"
#include "core/screens/frm_anaform.h"
#include "core/ui/child_forms.h"
#include "payroll/engine/calc_state.h"
#include "payroll/screens/frm_puantaj.h"
#include "platform/grid/grid.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QVariantMap>

struct PuantajFixture : testing::ScreenWorld {
    explicit PuantajFixture(testing::TestEnv &env, const QString &today) : ScreenWorld(env), env(env)
    {
        payroll::calcState() = payroll::CalcState{};
        env.setEnv("PERSONEL_TODAY", today);
        core::startup().FotoDir = env.appDir() + "/Fotolar";
        QDir().mkpath(core::startup().FotoDir);
    }
    ~PuantajFixture()
    {
        delete screen.data();
        payroll::calcState() = payroll::CalcState{};
    }

    static void exec(int kind, const QString &sql, const QVariantList &params = {}, int kurumNo = 0)
    {
        core::Database db = core::openDatabase(kind, kurumNo);
        db.execute(sql, params);
    }

    // A card of the given columns; dates as ISO text, as the card stores them.
    static void card(const QVariantMap &columns, int kurumNo = 1)
    {
        testing::insertRow(core::dbPersonel, "PersonelBilgi", columns, kurumNo);
    }
    static void card(const QString &tcno, const QString &ad, const QString &soyad, const QString &ilk,
                     const QVariant &cikis = QVariant(), const QVariant &son = QVariant(), int kurumNo = 1)
    {
        card({{"Per_Tcno", tcno}, {"Per_Ad", ad}, {"Per_Soyad", soyad}, {"Per_IseIlkGirisTarihi", ilk},
              {"Per_IstenCikisTarihi", cikis}, {"Per_SonGirisTarihi", son}},
             kurumNo);
    }

    // A stored month: `values` with `more` over them.
    static void storedMonth(QVariantMap values, const QVariantMap &more)
    {
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            values.insert(it.key(), it.value());
        testing::insertRow(core::dbPersonel, "PersonelPuantaj", values);
    }

    static void firm(const QString &issizlik, const QString &vergi, const QString &damga)
    {
        exec(core::dbPersonel, "UPDATE Firma SET issizlikSigortasi = ?, vergi = ?, damgaPulu = ?",
             {issizlik, vergi, damga});
    }

    // The 2016 law set from 1 January 2016 (minimum wage 1647, unemployment
    // 2 % and 1 %, overtime 2 and 1,5, stamp tax 7,59 per mille, 8 hours a
    // day) with the SGK ceiling given; no brackets.
    static void law2016(double ceiling)
    {
        exec(core::dbSabit,
             "INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, isverenIssizlikSigorta, "
             "isciIssizlikSigorta, genelMesaiOrani, fazlaMesaiOrani, damgaVergisi, gunlukCalismaSaati) "
             "VALUES ('2016-01-01', ?, 1647, 2, 1, 2, 1.5, 7.59, 8)",
             {ceiling});
    }

    // A law-parameter set whose ceiling tells the sets apart.
    static void lawSet(const QString &iso, double ceiling)
    {
        exec(core::dbSabit, "INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, gunlukCalismaSaati) "
                            "VALUES (?, ?, 8)",
             {iso, ceiling});
    }

    // Opens the screen as a child of the main window would show it.
    payroll::frm_puantaj *open()
    {
        screen = new payroll::frm_puantaj;
        screen->show();
        return screen;
    }

    testing::TestEnv &env;
    QPointer<payroll::frm_puantaj> screen;
};

// What a one-cell box shows.
inline QString shown(platform::grid::Grid *box) { return box->GetText(1, 1); }

using testing::listed;
