#include "failure.h"
#include "institution_db.h"
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "personnel/model/bulk_changes.h"
#include "personnel/model/card_record.h"
#include "platform/error.h"

#include <QFile>
#include <QTest>

using namespace personnel;

Q_DECLARE_METATYPE(personnel::TopluAlan)

namespace {

// Cards with every coded column, the wage and the premium percent set, and
// two months each.
struct BulkDb {
    explicit BulkDb(testing::ModelEnv &env)
    {
        env.installTemplates();
        const QString path = env.root() + "/Personel.mdb";
        QFile::copy(env.appDir() + "/MDQ/personel.mdq", path);
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        db = core::Database(path);
    }
    qint32 kart(const QString &tc, const QString &ad, const QString &soyad, int aylar = 2)
    {
        QStringList kolonlar{"Per_Tcno", "Per_Ad", "Per_Soyad", "Per_SSKKes", "Per_Ucret"};
        QVariantList degerler{tc, ad, soyad, 7.5, 1500.0};
        for (int i = 0; i < kKodListesiSayisi; ++i) {
            kolonlar << kodKolonu(i);
            degerler << QStringLiteral("1");
        }
        QStringList yerler;
        for (int i = 0; i < kolonlar.size(); ++i)
            yerler << "?";
        db.execute("INSERT INTO PersonelBilgi (" + kolonlar.join(',') + ") VALUES (" + yerler.join(',') + ")", degerler);
        const qint32 id = db.scalar("SELECT max(Per_ID) FROM PersonelBilgi").toInt();
        for (int ay = 1; ay <= aylar; ++ay)
            db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_NETUCRET) VALUES (?, 2024, ?, 1000)",
                       {tc, ay});
        return id;
    }
    // Every column of a card, by name.
    QVariantMap satir(qint32 id)
    {
        return testing::firstRow(db, "SELECT * FROM PersonelBilgi WHERE Per_ID=?", {id});
    }
    QStringList aylar(const QString &tc)
    {
        return testing::rowTexts(db, "SELECT * FROM PersonelPuantaj WHERE TCNO=? ORDER BY PUA_AY", {tc});
    }
    QString tcOf(qint32 id) { return db.scalar("SELECT Per_Tcno FROM PersonelBilgi WHERE Per_ID=?", {id}).toString(); }
    int count(const QString &sql, const QVariantList &p = {}) { return db.scalar(sql, p).toInt(); }
    core::Database db;
};

} // namespace

class TestBulkChanges : public QObject {
    Q_OBJECT
private slots:
    // What a ticked field stores: the position of the chosen item, "0" for
    // the empty item, the empty text when nothing is chosen.
    void fieldStoresThePosition_data()
    {
        QTest::addColumn<int>("alan");
        QTest::addColumn<int>("sira");
        QTest::addColumn<QString>("kayit");
        QTest::newRow("wage type GÜNLÜK") << 1 << 2 << "2";
        QTest::newRow("education ÜNİVERSİTE") << 5 << 6 << "6";
        QTest::newRow("empty item") << 0 << 0 << "0";
        QTest::newRow("nothing chosen") << 6 << -1 << "";
    }
    void fieldStoresThePosition()
    {
        QFETCH(int, alan);
        QFETCH(int, sira);
        QFETCH(QString, kayit);
        testing::ModelEnv env;
        BulkDb d(env);
        const qint32 a = d.kart("11111111110", "Ali", "Kaya");
        const QVariantMap once = d.satir(a);
        QCOMPARE(topluAktar(d.db, {a}, {{alan, sira}}), 1);
        QVariantMap beklenen = once;
        beklenen[kodKolonu(alan)] = kayit;
        const QVariantMap sonra = d.satir(a);
        QCOMPARE(sonra.value(kodKolonu(alan)).toString(), kayit);
        QVERIFY(!sonra.value(kodKolonu(alan)).isNull());
        QCOMPARE(sonra, beklenen);
    }

    // All seven fields into the chosen cards: the other cards, the other
    // columns (the three coded ones after them, the premium percent, the
    // wage) and the months stay as they were; an id without a card is
    // passed over.
    void onlyTheChosenCardsAndFieldsChange()
    {
        testing::ModelEnv env;
        BulkDb d(env);
        const qint32 a = d.kart("11111111110", "Ali", "Kaya");
        const qint32 b = d.kart("22222222220", "Veli", "Er");
        const qint32 c = d.kart("33333333330", "Ayşe", "Şen");
        const QVariantMap onceA = d.satir(a), onceB = d.satir(b);
        const QStringList aylar = d.aylar("11111111110");
        QVector<TopluAlan> alanlar;
        for (int i = 0; i < kTopluAlanSayisi; ++i)
            alanlar.append({i, 2});
        QCOMPARE(topluAktar(d.db, {a, 9999, c}, alanlar), 2);
        QVariantMap beklenen = onceA;
        for (int i = 0; i < kTopluAlanSayisi; ++i)
            beklenen[kodKolonu(i)] = QStringLiteral("2");
        QCOMPARE(d.satir(a), beklenen);
        QCOMPARE(d.satir(c).value("Per_Tahsil").toString(), QStringLiteral("2"));
        QCOMPARE(d.satir(b), onceB);
        QCOMPARE(d.aylar("11111111110"), aylar);
    }

    // A failure on a late card leaves the early ones unwritten too, however
    // many cards the change covers.
    void failureWritesNothing()
    {
        testing::ModelEnv env;
        BulkDb d(env);
        QVector<qint32> ids;
        d.db.begin();
        for (int i = 0; i < 700; ++i)
            ids << d.kart(QString::number(10000000000LL + i), "Ad", "Soyad", 0);
        d.db.commit();
        d.db.execute(QStringLiteral("CREATE TRIGGER dur BEFORE UPDATE ON PersonelBilgi WHEN NEW.Per_ID = %1 "
                                    "BEGIN SELECT RAISE(ABORT, 'kilitli'); END")
                         .arg(ids.last()));
        QVERIFY(testing::failureOf([&] { topluAktar(d.db, ids, {{1, 2}}); }) != 0);
        QCOMPARE(d.count("SELECT count(*) FROM PersonelBilgi WHERE Per_UcretTipi='2'"), 0);
    }

    // A change that would leave a card the card screen refuses is refused
    // whole, naming the first such person in the order given (b, made last,
    // comes first); a card without a hire date passes, as the screen stores
    // it after its question.
    void refusesACardTheCardScreenRefuses_data()
    {
        QTest::addColumn<QVector<TopluAlan>>("alanlar");
        QTest::addColumn<QString>("bozuk"); // SQL that spoils card b first, "" for none
        QTest::addColumn<QString>("hata");  // the description, "" when the change goes through
        const QString ucretBos = "Ücret Tipi -BOŞ- olamaz. Lütfen AYLIK yada GÜNLÜK seçeneklerinden birini seçiniz.";
        QTest::newRow("wage type emptied") << QVector<TopluAlan>{{3, 2}, {1, 0}} << ""
                                           << "Veli Er (TC: 22222222220): " + ucretBos;
        QTest::newRow("wage type not chosen") << QVector<TopluAlan>{{1, -1}} << ""
                                              << "Veli Er (TC: 22222222220): " + ucretBos;
        QTest::newRow("wage type emptied, then chosen") << QVector<TopluAlan>{{1, 0}, {1, 2}} << "" << "";
        QTest::newRow("stored surname blank, other field")
            << QVector<TopluAlan>{{3, 2}} << "UPDATE PersonelBilgi SET Per_Soyad=' ' WHERE Per_Tcno='22222222220'"
            << "Veli (TC: 22222222220): TC Numarası, Ad veya Soyad bilgilerinden herhangibiri BOŞ olamaz.";
        QTest::newRow("stored wage type empty, now chosen")
            << QVector<TopluAlan>{{1, 1}} << "UPDATE PersonelBilgi SET Per_UcretTipi='' WHERE Per_Tcno='22222222220'"
            << "";
        QTest::newRow("stored number of ten digits")
            << QVector<TopluAlan>{{0, 2}} << "UPDATE PersonelBilgi SET Per_Tcno='2222222222' WHERE Per_Tcno='22222222220'"
            << "Veli Er (TC: 2222222222): T.C. Kimlik numarası 11 haneden küçük olamaz.";
    }
    void refusesACardTheCardScreenRefuses()
    {
        QFETCH(QVector<TopluAlan>, alanlar);
        QFETCH(QString, bozuk);
        QFETCH(QString, hata);
        testing::ModelEnv env;
        BulkDb d(env);
        const qint32 a = d.kart("11111111110", "Ali", "Kaya");
        const qint32 c = d.kart("33333333330", "Ayşe", "Şen");
        const qint32 b = d.kart("22222222220", "Veli", "Er");
        if (!bozuk.isEmpty())
            d.db.execute(bozuk);
        const QVariantMap onceA = d.satir(a), onceB = d.satir(b), onceC = d.satir(c);
        int sayi = -1;
        QString bulunan;
        try {
            sayi = topluAktar(d.db, {b, a, c}, alanlar);
        } catch (const platform::Error &e) {
            QCOMPARE(e.number(), ErrInvalidPropertyValue);
            bulunan = e.description();
        }
        QCOMPARE(bulunan, hata);
        if (hata.isEmpty()) {
            QCOMPARE(sayi, 3);
            return;
        }
        QCOMPARE(d.satir(a), onceA);
        QCOMPARE(d.satir(b), onceB);
        QCOMPARE(d.satir(c), onceC);
    }

    void numberChangeMovesCardAndMonths()
    {
        testing::ModelEnv env;
        BulkDb d(env);
        const qint32 a = d.kart("11111111110", "Ali", "Kaya");
        d.kart("22222222220", "Veli", "Er");
        const QStringList veliAylari = d.aylar("22222222220");
        QVERIFY(!tcNoDegistir(d.db, a, "11111111110", "44444444440"));
        QCOMPARE(d.tcOf(a), QStringLiteral("44444444440"));
        QCOMPARE(d.count("SELECT count(*) FROM PersonelPuantaj WHERE TCNO='44444444440'"), 2);
        QCOMPARE(d.count("SELECT count(*) FROM PersonelPuantaj WHERE TCNO='11111111110'"), 0);
        QCOMPARE(d.aylar("22222222220"), veliAylari);
    }

    // A number that a card has, or under which months are stored, is
    // refused and nothing changes; the card named is the one that has it.
    void numberRefusals_data()
    {
        QTest::addColumn<QString>("yeni");
        QTest::addColumn<int>("tur");
        QTest::addColumn<QString>("isim");
        QTest::newRow("another card's") << "22222222220" << int(TcEngeli::KartVar) << "Veli Er";
        QTest::newRow("his own") << "11111111110" << int(TcEngeli::KartVar) << "Ali Kaya";
        QTest::newRow("months without a card") << "55555555550" << int(TcEngeli::PuantajVar) << " ";
    }
    void numberRefusals()
    {
        QFETCH(QString, yeni);
        QFETCH(int, tur);
        QFETCH(QString, isim);
        testing::ModelEnv env;
        BulkDb d(env);
        const qint32 a = d.kart("11111111110", "Ali", "Kaya");
        d.kart("22222222220", "Veli", "Er");
        d.db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY) VALUES ('55555555550', 2023, 5)");
        const TcEngeli once = tcEngeli(d.db, yeni);
        QCOMPARE(int(once.tur), tur);
        QCOMPARE(once.ad + ' ' + once.soyad, isim);
        const TcEngeli engel = tcNoDegistir(d.db, a, "11111111110", yeni);
        QCOMPARE(int(engel.tur), tur);
        QCOMPARE(d.tcOf(a), QStringLiteral("11111111110"));
        QCOMPARE(d.count("SELECT count(*) FROM PersonelPuantaj WHERE TCNO='11111111110'"), 2);
    }

    // When the months cannot take the new number, the card keeps the old one too.
    void monthFailureKeepsCardAndMonthsTogether()
    {
        testing::ModelEnv env;
        BulkDb d(env);
        const qint32 a = d.kart("11111111110", "Ali", "Kaya");
        d.db.execute("CREATE TRIGGER dur BEFORE UPDATE OF TCNO ON PersonelPuantaj "
                     "BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
        QVERIFY(testing::failureOf([&] { tcNoDegistir(d.db, a, "11111111110", "44444444440"); }) != 0);
        QCOMPARE(d.tcOf(a), QStringLiteral("11111111110"));
        QCOMPARE(d.count("SELECT count(*) FROM PersonelPuantaj WHERE TCNO='11111111110'"), 2);
    }

    // A card without a number: only that card takes the new one; other
    // cards and months without a number stay.
    void cardWithoutNumber()
    {
        testing::ModelEnv env;
        BulkDb d(env);
        const qint32 a = d.kart("", "Ali", "Kaya", 1);
        const qint32 b = d.kart("", "Veli", "Er", 1);
        QVERIFY(!tcNoDegistir(d.db, a, "", "44444444440"));
        QCOMPARE(d.tcOf(a), QStringLiteral("44444444440"));
        QCOMPARE(d.tcOf(b), QString());
        QCOMPARE(d.count("SELECT count(*) FROM PersonelPuantaj WHERE TCNO=''"), 2);
    }

    // An old number that no card has any more changes nothing.
    void vanishedCardChangesNothing()
    {
        testing::ModelEnv env;
        BulkDb d(env);
        const qint32 a = d.kart("11111111110", "Ali", "Kaya");
        d.db.execute("DELETE FROM PersonelBilgi WHERE Per_ID=?", {a});
        QCOMPARE(testing::failureOf([&] { tcNoDegistir(d.db, a, "11111111110", "44444444440"); }),
                 int(platform::ErrItemNotFound));
        QCOMPARE(d.count("SELECT count(*) FROM PersonelPuantaj WHERE TCNO='11111111110'"), 2);
    }

    // The bulk screen's list: highest number first as text, then names.
    void listOrder()
    {
        testing::ModelEnv env;
        BulkDb d(env);
        d.kart("2", "Zeki", "Ak", 0);
        d.kart("10000000000", "Şule", "Ak", 0);
        d.kart("10000000000", "Sema", "Ak", 0);
        d.kart("9", "Can", "Ak", 0);
        QStringList sira;
        for (const ListeSatiri &s : topluListe(d.db))
            sira << s.Per_Tcno + ' ' + s.Per_Ad;
        QCOMPARE(sira, (QStringList{"9 Can", "2 Zeki", "10000000000 Sema", "10000000000 Şule"}));
    }
};

PERSONEL_TEST(TestBulkChanges);
#include "tst_bulk_changes.moc"
