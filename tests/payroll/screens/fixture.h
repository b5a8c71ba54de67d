#pragma once
// A program folder with the database templates, institution 1 active, a
// user with every right, and cards written straight into the database; the
// module values are put back afterwards.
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

struct PuantajFixture {
    explicit PuantajFixture(testing::TestEnv &env, const QString &today) : env(env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::resetUserValues();
        payroll::calcState() = payroll::CalcState{};
        env.setEnv("PERSONEL_TODAY", today);
        core::startup().AppDir = env.appDir();
        core::startup().FotoDir = env.appDir() + "/Fotolar";
        QDir().mkpath(core::startup().FotoDir);
        env.installTemplates();
        addInstitution(1);
        core::data().AktifKurumNo = 1;
        core::user().KullaniciId = 1; // the support account holds every right
        core::user().YazmaHakki = true;
        core::user().OkumaHakki = true;
    }
    ~PuantajFixture()
    {
        delete screen.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::AcikForm() = nullptr;
        core::destroyMainWindow();
        payroll::calcState() = payroll::CalcState{};
        core::resetUserValues();
        core::resetDataValues();
        core::resetStartupValues();
    }

    static void addInstitution(int kurumNo)
    {
        QDir().mkpath(core::kurumFolder(kurumNo));
        QFile::copy(core::mdqFolder() + "/personel.mdq", core::personelDbPath(kurumNo));
    }

    static void exec(int kind, const QString &sql, const QVariantList &params = {}, int kurumNo = 0)
    {
        core::Database db = core::openDatabase(kind, kurumNo);
        db.execute(sql, params);
    }

    // A card of the given columns; dates as ISO text, as the card stores them.
    static void card(const QVariantMap &columns, int kurumNo = 1)
    {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        exec(core::dbPersonel,
             "INSERT INTO PersonelBilgi (" + columns.keys().join(',') + ") VALUES (" + marks.join(',') + ")",
             columns.values(), kurumNo);
    }
    static void card(const QString &tcno, const QString &ad, const QString &soyad, const QString &ilk,
                     const QVariant &cikis = QVariant(), const QVariant &son = QVariant(), int kurumNo = 1)
    {
        card({{"Per_Tcno", tcno}, {"Per_Ad", ad}, {"Per_Soyad", soyad}, {"Per_IseIlkGirisTarihi", ilk},
              {"Per_IstenCikisTarihi", cikis}, {"Per_SonGirisTarihi", son}},
             kurumNo);
    }

    static void firm(const QString &issizlik, const QString &vergi, const QString &damga)
    {
        exec(core::dbPersonel, "UPDATE Firma SET issizlikSigortasi = ?, vergi = ?, damgaPulu = ?",
             {issizlik, vergi, damga});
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

// The identity numbers of the list, in grid order.
inline QStringList listed(const payroll::frm_puantaj *s)
{
    QStringList list;
    for (int row = 1; row <= s->sprPersonel->MaxRows(); ++row)
        list << s->sprPersonel->GetText(4, row);
    return list;
}
