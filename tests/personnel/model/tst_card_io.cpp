/*
 * Tests saving and reading a personnel card against a fresh copy of the template database.
 * kartKaydet writes a KartDegerleri into PersonelBilgi and PersonelNufus, and kartOku reads it
 * back. kartListesi returns the rows a letter selects. Each slot builds its own ModelEnv and
 * CardDb, so no slot sees another's rows, and init resets the startup values before every slot.
 * The checks read columns by plain SQL through CardDb, so they see the stored forms and not only
 * what the reader makes of them.
 */
#include "modelenv.h"
#include "failure.h"
#include "testregistry.h"

#include "core/base/text_utils.h"
#include "core/model/database.h"
#include "core/model/sgk_statu.h"
#include "core/model/startup_values.h"
#include "personnel/model/card_io.h"
#include "personnel/model/card_record.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace personnel;

namespace {

// An institution database made from the template.
struct CardDb {
    explicit CardDb(testing::ModelEnv &env)
    {
        // The templates must be installed before the copy below, or QFile::copy has no source file
        // to copy.
        env.installTemplates();
        path = env.root() + "/Personel.mdb";
        // QFile::copy does not overwrite an existing file, so each CardDb relies on the fresh root
        // of its own ModelEnv.
        QFile::copy(env.appDir() + "/MDQ/personel.mdq", path);
        // Gives the owner read and write on the copy, so the tests can write to it whatever
        // permissions the template file had.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        db = core::Database(path);
    }
    // Joins the table, column and where text into the statement as given; only p is bound, to the
    // ? placeholders of where.
    QVariant column(const QString &table, const QString &col, const QString &where, const QVariantList &p)
    {
        return db.scalar("SELECT " + col + " FROM " + table + " WHERE " + where, p);
    }
    // Used to tell whether a save added a row or updated the existing one.
    int count(const QString &table) { return db.scalar("SELECT count(*) FROM " + table).toInt(); }
    QString path;
    core::Database db;
};

// Builds a card with every field filled: texts t0..t21 with the identity number and Turkish names
// put over some, codes that reach into each list, amounts with a third decimal to show the
// rounding, and six dates.
KartDegerleri fullCard()
{
    KartDegerleri k;
    for (int i = 0; i < 22; ++i)
        k.txt[size_t(i)] = QStringLiteral("t%1").arg(i);
    k.txt[0] = "12345678901";
    k.txt[2] = "Şükrü";
    k.txt[3] = "Işık";
    k.txt[5] = "01";
    k.txt[9] = "3";
    k.txt[12] = QString(); // the description is not stored
    k.ayrilisKodu = "4";
    // Ten codes, one per code list; the sixth, 6, is read back as Per_Tahsil "6" in the round-trip
    // test.
    k.kod = {1, 2, 1, 2, 1, 6, 2, 1, 4, 3};
    k.net = true;
    // 14.555 and 1234.567 are stored as 14.56 and 1234.57, rounded to two decimals.
    k.sskKes = 14.555;
    k.ucret = 1234.567;
    // Dates in the card's dd.MM.yyyy form; the first, 01.02.2010, is stored as 2010-02-01.
    k.tarih = {"01.02.2010", "31.12.2011", "15.01.2012", "02.03.2004", "30.06.2009", "07.08.1980"};
    for (int i = 0; i < 8; ++i)
        k.nufus[size_t(i)] = QStringLiteral("n%1").arg(i);
    k.il = "ANKARA";
    k.ilce = "ÇANKAYA";
    // 1 is saved as "K"; -1, neither gender, is saved as "E".
    k.cinsiyet = 1;
    return k;
}

using testing::failureOf;

} // namespace

class TestCardIo : public QObject {
    Q_OBJECT
private slots:
    // Every slot starts from reset startup values, so a value one slot sets cannot reach the next.
    void init() { core::resetStartupValues(); }

    // Every kind of column goes in and comes back as the card showed it.
    void roundTripOfEveryColumnKind()
    {
        testing::ModelEnv env;
        CardDb c(env);
        const KartDegerleri in = fullCard();
        // The first save of a new identity number inserts one row in each table and returns the
        // new Per_ID; baskaIsim is false because no stored card holds another name.
        const KayitSonucu s = kartKaydet(c.db, in);
        QVERIFY(!s.baskaIsim);
        QVERIFY(s.perId > 0);
        QCOMPARE(c.count("PersonelBilgi"), 1);
        QCOMPARE(c.count("PersonelNufus"), 1);
        // Stored forms: ISO dates, codes as position text, two decimals.
        const QVariantList id{s.perId};
        QCOMPARE(c.column("PersonelBilgi", "Per_IseIlkGirisTarihi", "Per_ID=?", id).toString(), "2010-02-01");
        QCOMPARE(c.column("PersonelBilgi", "Per_Tahsil", "Per_ID=?", id).toString(), "6");
        QCOMPARE(c.column("PersonelBilgi", "Per_SSKKes", "Per_ID=?", id).toDouble(), 14.56);
        QCOMPARE(c.column("PersonelBilgi", "Per_Ucret", "Per_ID=?", id).toDouble(), 1234.57);
        // net true is stored as "N"; false would be "B".
        QCOMPARE(c.column("PersonelBilgi", "Per_HesaplamaTipi", "Per_ID=?", id).toString(), "N");
        QCOMPARE(c.column("PersonelNufus", "N_Cinsiyet", "N_ID=?", id).toString(), "K");

        KartDegerleri out;
        // kartOku takes both the identity number and the Per_ID, and returns true when it finds
        // the card.
        QVERIFY(kartOku(c.db, in.txt[0], s.perId, out));
        QVERIFY(out.txt == in.txt);
        QCOMPARE(out.ayrilisKodu, in.ayrilisKodu);
        QVERIFY(out.kod == in.kod);
        QCOMPARE(out.net, true);
        // The values read back are the rounded stored ones, not the three-decimal input.
        QCOMPARE(out.sskKes, 14.56);
        QCOMPARE(out.ucret, 1234.57);
        QVERIFY(out.tarih == in.tarih);
        QVERIFY(out.nufus == in.nufus);
        QVERIFY(out.nufusVar);
        QCOMPARE(out.il, in.il);
        QCOMPARE(out.ilce, in.ilce);
        QCOMPARE(out.cinsiyet, 1);
    }

    // Empty lists and boxes: codes "0" or empty text, no Null text, the wage
    // kept, the premium 0, invalid dates Null.
    void emptyCardAndTheKeptWage()
    {
        testing::ModelEnv env;
        CardDb c(env);
        KartDegerleri k = fullCard();
        // Saved once first, so the second save below updates this row instead of inserting one.
        const qint32 id = kartKaydet(c.db, k).perId;
        // Code 0 picks each list's empty item and is stored as "0"; the last code, -1, means
        // nothing chosen and is stored as empty text, not Null.
        k.kod = {0, 0, 0, 0, 0, 0, 0, 0, 0, -1};
        // A zero wage keeps the stored wage, so Per_Ucret stays 1234.57; a zero premium is stored
        // as 0.
        k.ucret = 0;
        k.sskKes = 0;
        k.txt[8] = QString();
        // 31.02.20 has a two-digit year and an impossible day, and 01.01.2046 lies past 2045, so
        // both dates are stored as Null.
        k.tarih[1] = "31.02.20";
        k.tarih[5] = "01.01.2046";
        k.il.clear();
        k.ilce.clear();
        // Neither gender chosen; it is saved as "E", the same as an empty gender.
        k.cinsiyet = -1;
        // Same identity number and same name, so the save finds the existing card and returns its
        // id.
        QCOMPARE(kartKaydet(c.db, k).perId, id);
        QCOMPARE(c.count("PersonelBilgi"), 1);
        QCOMPARE(c.count("PersonelNufus"), 1);
        const QVariantList p{id};
        QCOMPARE(c.column("PersonelBilgi", "Per_SSKStatu", "Per_ID=?", p).toString(), "0");
        const QVariant bos = c.column("PersonelBilgi", "Per_SendikaTipi", "Per_ID=?", p);
        QVERIFY(!bos.isNull());
        QCOMPARE(bos.toString(), "");
        // An emptied text box is stored as empty text, not Null.
        QVERIFY(!c.column("PersonelBilgi", "Per_Adres", "Per_ID=?", p).isNull());
        QCOMPARE(c.column("PersonelBilgi", "Per_Ucret", "Per_ID=?", p).toDouble(), 1234.57);
        QCOMPARE(c.column("PersonelBilgi", "Per_SSKKes", "Per_ID=?", p).toDouble(), 0.0);
        QVERIFY(c.column("PersonelBilgi", "Per_IstenCikisTarihi", "Per_ID=?", p).isNull());
        QVERIFY(c.column("PersonelNufus", "N_DogumTarihi", "N_ID=?", p).isNull());
        QCOMPARE(c.column("PersonelNufus", "N_IL", "N_ID=?", p).toString(), "");
        QCOMPARE(c.column("PersonelNufus", "N_Cinsiyet", "N_ID=?", p).toString(), "E");
    }

    // Each row gives the stored name and surname, the typed ones, and whether the save treats them
    // as the same person.
    void nameCheck_data()
    {
        QTest::addColumn<QString>("storedAd");
        QTest::addColumn<QString>("storedSoyad");
        QTest::addColumn<QString>("typedAd");
        QTest::addColumn<QString>("typedSoyad");
        QTest::addColumn<bool>("same");
        // The comparison follows Turkish case: i uppercases to İ and ı to I, so ISMAIL does not
        // match ismail.
        QTest::newRow("dotted i, dotless ı") << "ismail" << "ılgaz" << "İSMAİL" << "ILGAZ" << true;
        QTest::newRow("ş ç ğ ö ü") << "şükrü" << "çöğ" << "ŞÜKRÜ" << "ÇÖĞ" << true;
        // Blanks around the stored names are ignored, but a blank in the typed name makes a
        // mismatch, as the last row shows.
        QTest::newRow("stored blanks") << " Ali " << "Veli" << "ali" << "veli" << true;
        QTest::newRow("I is not İ") << "ismail" << "Kaya" << "ISMAIL" << "Kaya" << false;
        QTest::newRow("ı is not i") << "Ali" << "ılgaz" << "Ali" << "ilgaz" << false;
        QTest::newRow("typed blank counts") << "Ali" << "Veli" << "Ali " << "Veli" << false;
    }
    // A stored card of the number with another name is left alone.
    void nameCheck()
    {
        QFETCH(QString, storedAd);
        QFETCH(QString, storedSoyad);
        QFETCH(QString, typedAd);
        QFETCH(QString, typedSoyad);
        QFETCH(bool, same);
        testing::ModelEnv env;
        CardDb c(env);
        // A bare card with Per_Gorev "eski" and no civil-registry row, so the registry count shows
        // whether the save went through.
        c.db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_Gorev) VALUES (?,?,?,?)",
                     {"11111111111", storedAd, storedSoyad, "eski"});
        KartDegerleri k = fullCard();
        k.txt[0] = "11111111111";
        k.txt[2] = typedAd;
        k.txt[3] = typedSoyad;
        const KayitSonucu s = kartKaydet(c.db, k);
        // A different name sets baskaIsim and writes nothing: the card keeps "eski" and no
        // registry row is added. A match updates the row in place and adds the registry row.
        QCOMPARE(s.baskaIsim, !same);
        QCOMPARE(c.count("PersonelBilgi"), 1);
        QCOMPARE(c.count("PersonelNufus"), same ? 1 : 0);
        QCOMPARE(c.column("PersonelBilgi", "Per_Gorev", "Per_Tcno=?", {"11111111111"}).toString(),
                 same ? k.txt[7] : QString("eski"));
        if (!same)
            QCOMPARE(s.kayitliIsim, core::TrUpper(storedAd.trimmed() + ' ' + storedSoyad.trimmed()));
    }

    // A failing civil-registry write takes the card row back with it.
    void failingRegistryWriteRollsBackBoth()
    {
        testing::ModelEnv env;
        CardDb c(env);
        KartDegerleri k = fullCard();
        const qint32 id = kartKaydet(c.db, k).perId;
        // These triggers abort every insert and update on PersonelNufus, so the registry part of a
        // save fails and the test can see whether the card row of that save is undone.
        c.db.execute("CREATE TRIGGER nufus_ekle BEFORE INSERT ON PersonelNufus BEGIN SELECT RAISE(ABORT, 'x'); END");
        c.db.execute("CREATE TRIGGER nufus_duzelt BEFORE UPDATE ON PersonelNufus BEGIN SELECT RAISE(ABORT, 'x'); END");
        // A new card.
        KartDegerleri yeni = fullCard();
        yeni.txt[0] = "22222222222";
        // failureOf returns the error the call raised, or 0 for none; the failed new card must
        // leave no PersonelBilgi row behind.
        QVERIFY(failureOf([&] { kartKaydet(c.db, yeni); }) != 0);
        QCOMPARE(c.count("PersonelBilgi"), 1);
        // An existing card.
        k.txt[7] = "değişti";
        QVERIFY(failureOf([&] { kartKaydet(c.db, k); }) != 0);
        // The changed Per_Gorev is back to the t7 of the first save.
        QCOMPARE(c.column("PersonelBilgi", "Per_Gorev", "Per_ID=?", {id}).toString(), "t7");
        // The connection is usable afterwards: no transaction left open.
        c.db.execute("DROP TRIGGER nufus_ekle");
        c.db.execute("DROP TRIGGER nufus_duzelt");
        // With the triggers dropped, the new card saves with a higher id, so the failed saves left
        // the connection able to write.
        QVERIFY(kartKaydet(c.db, yeni).perId > id);
    }

    // A code past its list stops the read there, the columns before it read;
    // the SGK status before it is read whatever it holds.
    void codePastItsListStopsTheRead()
    {
        testing::ModelEnv env;
        CardDb c(env);
        // The SGK status 3 and wage type 2 read, Per_AGI holds 3, the code that stops the read,
        // and the marital status and premium after it stay at their defaults.
        c.db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_PostaKodu, Per_SSKStatu, "
                     "Per_UcretTipi, Per_AGI, Per_MedeniDurum, Per_SSKKes) "
                     "VALUES ('12345678901','Ali','Veli','06100','3','2','3','1', 5)");
        KartDegerleri k;
        // The read raises ErrInvalidPropertyValue instead of returning false, and the fields read
        // before the bad code stay filled in k.
        QCOMPARE(failureOf([&] { kartOku(c.db, "12345678901", 1, k); }), ErrInvalidPropertyValue);
        QCOMPARE(k.txt[2], "Ali");
        QCOMPARE(k.txt[21], "06100");
        QCOMPARE(k.kod[0], 3);
        QCOMPARE(k.kod[1], 2);
        QCOMPARE(k.kod[3], 0);
        // sskKes stays 0 although 5 is stored, because the read stopped before it.
        QCOMPARE(k.sskKes, 0.0);
    }

    // Whatever status a card holds, it reads, and a change of another field
    // saves it back as the program writes a status, with the same meaning.
    void anyStoredStatusReadsAndSavesBack_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("saved");
        QTest::newRow("apprentice") << QVariant("3") << 3 << "3";
        QTest::newRow("blank before") << QVariant(" 2") << 2 << "2";
        QTest::newRow("a number") << QVariant(1) << 1 << "1";
        QTest::newRow("empty") << QVariant("") << 0 << "0";
        QTest::newRow("null") << QVariant() << 0 << "0";
        QTest::newRow("past the codes") << QVariant("9") << 0 << "0";
        QTest::newRow("no number") << QVariant("abc") << 0 << "0";
        // The expected position for "2.0" comes from core::sgkStatusu and is not fixed, so the row
        // follows whatever that test makes of a point.
        const int emekli = int(core::sgkStatusu(QStringLiteral("2.0")));
        QTest::newRow("2.0, as the one test reads it") << QVariant("2.0") << emekli << QString::number(emekli);
    }
    void anyStoredStatusReadsAndSavesBack()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, position);
        QFETCH(QString, saved);
        testing::ModelEnv env;
        CardDb c(env);
        // Only the status varies; a valid wage type and wage let the read get past them.
        c.db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_SSKStatu, Per_UcretTipi, Per_Ucret) "
                     "VALUES ('12345678901','Ali','Veli',?,'1',1000)",
                     {stored});
        KartDegerleri k;
        QVERIFY(kartOku(c.db, "12345678901", 1, k));
        QCOMPARE(k.kod[0], position);
        // Changing another field makes the save write the card back, status included.
        k.ucret = 1250;
        QVERIFY(!kartKaydet(c.db, k).baskaIsim);
        QCOMPARE(c.column("PersonelBilgi", "Per_SSKStatu", "Per_Tcno=?", {"12345678901"}).toString(), saved);
        QCOMPARE(c.column("PersonelBilgi", "Per_Ucret", "Per_Tcno=?", {"12345678901"}).toDouble(), 1250.0);
        // The saved text can differ from the stored one, as " 2" becomes "2", but core::sgkStatusu
        // must read both as the same status.
        QCOMPARE(core::sgkStatusu(saved), core::sgkStatusu(stored));
    }

    // No civil-registry row: that part stays empty, neither gender chosen.
    void cardWithoutRegistryRow()
    {
        testing::ModelEnv env;
        CardDb c(env);
        // No PersonelNufus row is inserted; Per_Ad has blanks around it, Per_Soyad and Per_Cocuk
        // are Null, and 'x' is not a status.
        c.db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_Cocuk, Per_SSKStatu) "
                     "VALUES ('12345678901',' Ali ',NULL,NULL,'x')");
        KartDegerleri k;
        QVERIFY(kartOku(c.db, "12345678901", 1, k));
        QCOMPARE(k.txt[2], "Ali");
        QCOMPARE(k.txt[3], "");
        // A Null child count shows as "0".
        QCOMPARE(k.txt[9], "0");
        QCOMPARE(k.kod[0], 0);
        QVERIFY(!k.nufusVar);
        // With no registry row, cinsiyet stays -1.
        QCOMPARE(k.cinsiyet, -1);
        KartDegerleri yok;
        // An unknown identity number returns false and raises nothing.
        QVERIFY(!kartOku(c.db, "99999999999", 0, yok));
    }

    void identityNumber_data()
    {
        QTest::addColumn<QString>("tc");
        QTest::addColumn<bool>("valid");
        // Eleven ASCII digits pass, the all-nines number included; any other length, a blank,
        // punctuation or non-ASCII digits fail.
        QTest::newRow("11 digits") << "10000000146" << true;
        QTest::newRow("placeholder") << "99999999999" << true;
        QTest::newRow("10 digits") << "1234567890" << false;
        QTest::newRow("12 digits") << "123456789012" << false;
        QTest::newRow("blank inside") << "12345 78901" << false;
        QTest::newRow("leading blank") << " 1234567890" << false;
        QTest::newRow("comma") << "1234567890," << false;
        QTest::newRow("quote") << "1234567890'" << false;
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٢٣٤٥٦٧٨٩٠١") << false;
    }
    void identityNumber()
    {
        QFETCH(QString, tc);
        QFETCH(bool, valid);
        QCOMPARE(tcGecerli(tc), valid);
    }

    void list_data()
    {
        QTest::addColumn<QString>("harf");
        QTest::addColumn<bool>("soyadinaGore");
        QTest::addColumn<QStringList>("expected"); // identity numbers in list order
        // Rows sort by department with the empty one first, then 01, then 02. Within a department
        // they sort by name in Turkish order, ignoring case: Ilgaz (ı) comes before İbrahim and
        // ismail (i), and Şükrü after ismail.
        QTest::newRow("everyone, department first") << "*" << false << QStringList{"3", "6", "7", "5", "4", "2", "1"};
        QTest::newRow("blank is everyone") << " " << false << QStringList{"3", "6", "7", "5", "4", "2", "1"};
        // By surname the departments still come first: Çelik, Demir, Ekin, kılıç, Yurt, then Kara
        // (01) and Kaya (02).
        QTest::newRow("by surname") << "*" << true << QStringList{"4", "5", "6", "3", "7", "2", "1"};
        QTest::newRow("I without İ") << "I" << false << QStringList{"6"};
        QTest::newRow("İ takes lower i") << "İ" << false << QStringList{"7", "5"};
        QTest::newRow("Ş") << "Ş" << false << QStringList{"4"};
        QTest::newRow("S not Ş") << "S" << false << QStringList{};
        QTest::newRow("surname K") << "K" << true << QStringList{"3", "2", "1"};
        // A quote is taken as a letter and matches no name.
        QTest::newRow("quote is a letter") << "'" << false << QStringList{};
    }
    void list()
    {
        QFETCH(QString, harf);
        QFETCH(bool, soyadinaGore);
        QFETCH(QStringList, expected);
        testing::ModelEnv env;
        CardDb c(env);
        // Seven cards with mixed case, Turkish initials and two departments; the identity numbers
        // 1 to 7 name them in the expected lists.
        const QList<QVariantList> rows = {
            {"1", "Ahmet", "Kaya", "02"}, {"2", "Zeynep", "Kara", "01"}, {"3", "ahmet", "kılıç", ""},
            {"4", "Şükrü", "Çelik", ""},  {"5", "ismail", "Demir", ""}, {"6", "Ilgaz", "Ekin", ""},
            {"7", "İbrahim", "Yurt", ""},
        };
        for (const QVariantList &r : rows)
            c.db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_Bolum) VALUES (?,?,?,?)", r);
        QStringList got;
        for (const ListeSatiri &s : kartListesi(c.db, harf, soyadinaGore))
            got << s.Per_Tcno;
        QCOMPARE(got, expected);
    }

    // The card list reads its own four columns: its rows are the full
    // reader's, texts trimmed and null-safe alike, for each selection.
    void listRowsAreTheFullReadersRows_data()
    {
        QTest::addColumn<QString>("harf");
        QTest::addColumn<bool>("soyadinaGore");
        QTest::newRow("everyone") << "*" << false;
        QTest::newRow("by surname") << "*" << true;
        QTest::newRow("letter") << "a" << false;
        QTest::newRow("surname letter") << "K" << true;
    }
    void listRowsAreTheFullReadersRows()
    {
        QFETCH(QString, harf);
        QFETCH(bool, soyadinaGore);
        testing::ModelEnv env;
        CardDb c(env);
        // Blanks around names, Null names and a Null identity number show whether both readers
        // trim and treat Null the same way.
        const QList<QVariantList> rows = {
            {"1", "  Ahmet ", "Kaya", "02"}, {"2", QVariant(), "Kara", "01"}, {"3", "ahmet", QVariant(), ""},
            {QVariant(), "Ali", " Koç", "01"},
        };
        for (const QVariantList &r : rows)
            c.db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_Bolum) VALUES (?,?,?,?)", r);
        ListeSecimi secim;
        secim.harf = harf;
        secim.soyadinaGore = soyadinaGore;
        // bolumOnce sorts the full reader department first, the order kartListesi gives.
        secim.bolumOnce = true;
        const QVector<PersonelListeKaydi> tam = personelListesiOku(c.db, secim);
        const QVector<ListeSatiri> liste = kartListesi(c.db, harf, soyadinaGore);
        QVERIFY(!liste.isEmpty());
        QCOMPARE(liste.size(), tam.size());
        for (qsizetype i = 0; i < liste.size(); ++i) {
            QCOMPARE(liste[i].Per_Ad, tam[i].Per_Ad);
            // Null must match Null and not only equal text, because QString compares a null and an
            // empty string as equal.
            QCOMPARE(liste[i].Per_Ad.isNull(), tam[i].Per_Ad.isNull());
            QCOMPARE(liste[i].Per_Soyad, tam[i].Per_Soyad);
            QCOMPARE(liste[i].Per_Tcno, tam[i].Per_Tcno);
            // The full reader holds Per_ID as a variant; the list holds it as a qint32.
            QCOMPARE(liste[i].Per_ID, qint32(tam[i].Per_ID.toLongLong()));
        }
        // Read again into a list that holds another selection's rows.
        QVector<ListeSatiri> tekrar;
        // This overload fills a vector passed in. The first call leaves another selection's rows
        // in it, and the second must replace them, not append to them.
        kartListesi(c.db, QStringLiteral("*"), !soyadinaGore, tekrar);
        kartListesi(c.db, harf, soyadinaGore, tekrar);
        QCOMPARE(tekrar.size(), liste.size());
        for (qsizetype i = 0; i < liste.size(); ++i) {
            QCOMPARE(tekrar[i].Per_ID, liste[i].Per_ID);
            QCOMPARE(tekrar[i].Per_Ad, liste[i].Per_Ad);
        }
    }
};

PERSONEL_TEST(TestCardIo);
#include "tst_card_io.moc"
