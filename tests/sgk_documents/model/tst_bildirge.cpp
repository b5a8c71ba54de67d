/*
 * Tests how the premium declaration model turns stored codes and a person's card into printed
 * text. tahsilMetni maps an education code to a word, and bildirgeSatiri builds a 27-column row
 * for one TC number, joining the card in PersonelBilgi to its registry record in PersonelNufus
 * through N_ID = Per_ID. Each test opens its own DocumentDb on a fresh ModelEnv, so no cards carry
 * over between tests. The b-prefixed column constants are 1-based, which is why the row is indexed
 * with c - 1.
 */
#include "document_db.h"
#include "testregistry.h"

#include "sgk_documents/model/bildirge.h"

#include <QTest>

using namespace sgk_documents;

class TestBildirge : public QObject {
    Q_OBJECT
private slots:
    // Codes are trimmed before mapping, so " 1 " gives YOK. Null, empty, 0 and 1 all give YOK, and
    // a code with no word, such as " 9 ", comes back as its trimmed text "9".
    void education_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("word");
        QTest::newRow("null") << QVariant() << "YOK";
        QTest::newRow("empty") << QVariant("") << "YOK";
        QTest::newRow("0") << QVariant("0") << "YOK";
        QTest::newRow("1") << QVariant(" 1 ") << "YOK";
        QTest::newRow("2") << QVariant("2") << "İLK";
        QTest::newRow("5") << QVariant("5") << "YÜKSEK OKUL";
        QTest::newRow("6") << QVariant("6") << "ÜNİVERSİTE";
        QTest::newRow("other code") << QVariant(" 9 ") << "9";
    }
    void education()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, word);
        QCOMPARE(tahsilMetni(stored), word);
    }

    // The row of a card with its registry record: names and numbers as
    // stored, everything else trimmed, 18 and 22 empty.
    void declarationRow()
    {
        testing::ModelEnv env;
        DocumentDb d(env);
        // The apostrophe in the TC number checks that the number reaches the row unchanged.
        // Education code 4 is printed as LİSE.
        d.card("123'5678901", "1",
               {{"Per_SGKno", " 77 "}, {"Per_Ad", " Ali "}, {"Per_Soyad", "Er "}, {"Per_IlkSoyadi", " Su"},
                {"Per_Tahsil", "4"}, {"Per_Adres", " Cad. 1 "}, {"Per_EvTelefonu", " 312 "},
                {"Per_CepTelefonu", "532"}, {"Per_IseIlkGirisTarihi", "2009-12-07"},
                {"Per_OncekiIsyeriAdresi", " Bursa "}, {"Per_OncekiIsi", " Usta "}, {"Per_OncekiIsYeri", " Atölye "}});
        // Only one card exists here, so the unfiltered scalar returns its Per_ID.
        const QVariant id = d.db.scalar("SELECT Per_ID FROM PersonelBilgi");
        DocumentDb::insert(d.db, "PersonelNufus",
                           {{"N_ID", id}, {"N_BabaAdi", " Veli "}, {"N_AnneAdi", "Ayşe"}, {"N_DogumYeri", "Konya"},
                            {"N_DogumTarihi", "1980-05-01"}, {"N_Cinsiyet", " E "}, {"N_Uyruk", "TC"}, {"N_IL", "Konya"},
                            {"N_Ilce", "Meram"}, {"N_BucakKoy", "Köy"}, {"N_Cilt", "12"}, {"N_Hane", "34"},
                            {"N_Sayfa", "56"}});
        // The surname, first surname, first name and SGK number keep their blanks, while " Veli "
        // and " E " are trimmed. The ISO date 1980-05-01 prints as 01.05.1980, and " E " prints as
        // Erkek.
        QCOMPARE(bildirgeSatiri(d.db, "123'5678901").value(),
                 (QStringList{"123'5678901", "Er ", " Su", " Ali ", "Veli", "Ayşe", "Konya", "01.05.1980", "Erkek",
                              "TC", "LİSE", "Konya", "Meram", "Köy", "12", "34", "56", "", "Cad. 1", "312", "532", "",
                              " 77 ", "07.12.2009", "Bursa", "Usta", "Atölye"}));
        // An unknown TC number gives an empty result.
        QVERIFY(!bildirgeSatiri(d.db, "99999999999"));
    }

    // Without a registry record the registry columns, the sex included, stay
    // empty.
    void registryRecord()
    {
        testing::ModelEnv env;
        DocumentDb d(env);
        d.card("11111111111", "1", {{"Per_Ad", "Ali"}});
        d.card("22222222222", "1", {{"Per_Ad", "Ece"}});
        const QVariant id = d.db.scalar("SELECT Per_ID FROM PersonelBilgi WHERE Per_Tcno = '22222222222'");
        DocumentDb::insert(d.db, "PersonelNufus", {{"N_ID", id}, {"N_Cinsiyet", "K"}});

        // The first card has no registry record; the second card's record holds only the sex.
        const QStringList yok = bildirgeSatiri(d.db, "11111111111").value();
        QCOMPARE(yok.size(), 27);
        for (int c : {bBabaAdi, bAnneAdi, bDogumYeri, bDogumTarihi, bCinsiyet, bUyruk, bIl, bIlce, bBucakKoy, bCilt,
                      bHane, bSayfa, bBos18, bBos22})
            QVERIFY2(yok[c - 1].isEmpty(), qPrintable(QString::number(c)));
        // Card fields are still filled, and an unset education code prints YOK.
        QCOMPARE(yok[bAd - 1], QStringLiteral("Ali"));
        QCOMPARE(yok[bTahsil - 1], QStringLiteral("YOK"));
        // The record holding only "K" belongs to the second card alone, and it still fills the sex
        // column.
        QCOMPARE(bildirgeSatiri(d.db, "22222222222").value()[bCinsiyet - 1], QStringLiteral("Kadın"));
    }

    // The sex as the record states it; a record that states none leaves the
    // column empty.
    void sexOfTheRecord_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("printed");
        QTest::newRow("E") << QVariant("E") << "Erkek";
        QTest::newRow("K") << QVariant("K") << "Kadın";
        QTest::newRow("K with blanks") << QVariant(" K ") << "Kadın";
        QTest::newRow("empty") << QVariant("") << "";
        QTest::newRow("null") << QVariant() << "";
        // Only E and K, after trimming, are recognized; any other value leaves the column empty.
        QTest::newRow("other letter") << QVariant("X") << "";
    }
    void sexOfTheRecord()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, printed);
        testing::ModelEnv env;
        DocumentDb d(env);
        d.card("11111111111", "1", {{"Per_Ad", "Ali"}});
        const QVariant id = d.db.scalar("SELECT Per_ID FROM PersonelBilgi WHERE Per_Tcno = '11111111111'");
        // The father's name is stored so that an empty sex column cannot come from a record that
        // was never found.
        DocumentDb::insert(d.db, "PersonelNufus", {{"N_ID", id}, {"N_Cinsiyet", stored}, {"N_BabaAdi", "Veli"}});
        const QStringList satir = bildirgeSatiri(d.db, "11111111111").value();
        QCOMPARE(satir[bCinsiyet - 1], printed);
        QCOMPARE(satir[bBabaAdi - 1], QStringLiteral("Veli"));
    }
};

PERSONEL_TEST(TestBildirge);
#include "tst_bildirge.moc"
