#include "modelenv.h"
#include "testregistry.h"

#include "core/model/institutions.h"
#include "core/model/startup_values.h"
#include "sgk_documents/model/prim_rows.h"

#include <QTest>

using namespace sgk_documents;

class TestBildirgeKurumIni : public QObject {
    Q_OBJECT
private slots:
    // What the premium document keeps in Kurum.ini, its section written
    // right below the institution list, is taken by the list's reader as
    // that section's own keys: no line named, no institution added.
    void keptTotalsAreTheirSectionsKeys()
    {
        testing::ModelEnv env;
        core::resetStartupValues();
        core::startup().AppDir = env.appDir();
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\r\n1=Bir\r\n");
        BelgeSatiri satir;
        satir.tcNo = QStringLiteral("12345678901");
        satir.sgkGunu = 30;
        satir.primMatrahi = 1000;
        bildirge::ilkSayfaKaydet(bildirge::ilkSayfaKaydi({2009, 12, "1", 1}, QList<BelgeSatiri>(9, satir)));
        // Keys 4 to 6, which earlier versions wrote at the continuation
        // pages' foot, are that section's too.
        bildirge::yaz({{QStringLiteral("4"), "14"}, {QStringLiteral("5"), "420"}, {QStringLiteral("6"), "14001"}});
        const core::KurumIni ini = core::KurumIniOku();
        QCOMPARE(ini.uyarilar, QStringList());
        QCOMPARE(ini.kurumlar.size(), 1);
        core::resetStartupValues();
    }
};

PERSONEL_TEST(TestBildirgeKurumIni);
#include "tst_bildirge_kurum_ini.moc"
