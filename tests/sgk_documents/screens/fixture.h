#pragma once
// A program folder with the database templates, institution 1 active, a
// user with every right, cards and months written straight into the
// database, and the documents screen opened as the menu opens it. The
// module values are put back afterwards.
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
#include "payroll/engine/calc_state.h"
#include "platform/grid/grid.h"
#include "platform/report/report.h"
#include "sgk_documents/screens/frm_belgeler.h"
#include "sgk_documents/screens/screens.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QVariantMap>

struct BelgeFixture : testing::ScreenWorld {
    explicit BelgeFixture(testing::TestEnv &env, const QString &today = QStringLiteral("15.12.2009"))
        : ScreenWorld(env), env(env)
    {
        core::resetFirmValues();
        payroll::calcState() = payroll::CalcState{};
        platform::report::Printer::setAvailabilityProbe([] { return true; });
        env.setEnv("PERSONEL_TODAY", today);
        sgk_documents::registerScreens();
    }
    ~BelgeFixture()
    {
        delete screen.data();
        platform::report::Printer::setAvailabilityProbe({});
        payroll::calcState() = payroll::CalcState{};
        core::resetFirmValues();
    }

    static void exec(int kind, const QString &sql, const QVariantList &params = {})
    {
        core::Database db = core::openDatabase(kind, 0);
        db.execute(sql, params);
    }
    static void insert(int kind, const QString &table, const QVariantMap &columns)
    {
        testing::insertRow(kind, table, columns);
    }
    // A card; dates as ISO text, as the card stores them. Status 1 and an
    // entry long before the month unless given.
    static void card(const QString &tcno, const QString &ad, const QString &soyad, const QVariantMap &more = {})
    {
        QVariantMap columns{{"Per_Tcno", tcno}, {"Per_Ad", ad}, {"Per_Soyad", soyad}, {"Per_SSKStatu", "1"},
                            {"Per_IseIlkGirisTarihi", "2005-03-01"}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            columns.insert(it.key(), it.value());
        insert(core::dbPersonel, "PersonelBilgi", columns);
    }
    // A stored month of a person.
    static void month(const QString &tcno, int yil, int ay, const QVariantMap &more = {})
    {
        QVariantMap columns{{"TCNO", tcno}, {"PUA_YIL", yil}, {"PUA_AY", ay}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            columns.insert(it.key(), it.value());
        insert(core::dbPersonel, "PersonelPuantaj", columns);
    }
    // A law-parameter set; its ceiling tells the sets apart.
    static void lawSet(const QString &iso, double ceiling, double isveren = 2, double isci = 1)
    {
        insert(core::dbSabit, "KanunParametreleri",
               {{"GecerlilikTarihi", iso}, {"sskTavan", ceiling}, {"gunlukCalismaSaati", 8},
                {"isverenIssizlikSigorta", isveren}, {"isciIssizlikSigorta", isci}});
    }

    // Opens the screen through the menu, as the user does.
    sgk_documents::frm_belgeler *open()
    {
        core::anaform()->VerticalMenu1_MenuItemClick(3, 2);
        screen = qobject_cast<sgk_documents::frm_belgeler *>(core::AcikForm().data());
        return screen;
    }

    testing::TestEnv &env;
    QPointer<sgk_documents::frm_belgeler> screen;
};

using testing::listed;
