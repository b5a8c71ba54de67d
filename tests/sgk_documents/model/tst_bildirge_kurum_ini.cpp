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
        bildirge::ilkSayfaKaydet({{2009, 12, "1", 1}, {7, 210, 700050, 2}});
        bildirge::yaz({{bildirge::kDevirKisi, "14"}, {bildirge::kDevirGun, "420"}, {bildirge::kDevirMatrah, "14001"}});
        const core::KurumIni ini = core::KurumIniOku();
        QCOMPARE(ini.uyarilar, QStringList());
        QCOMPARE(ini.kurumlar.size(), 1);
        core::resetStartupValues();
    }
};

PERSONEL_TEST(TestBildirgeKurumIni);
#include "tst_bildirge_kurum_ini.moc"
