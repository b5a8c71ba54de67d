/*
 * Builds in-memory Jet (Access) database images for the takeover tests, one builder per kind of
 * database plus a few odd files. Each builder passes jet::file a table list of columns with their
 * Jet types and text widths and rows of values, and QVariant() marks an empty cell. Passwords and
 * rights are stored through core::ScrambleWith, so a takeover test has to unscramble them to get
 * kUser's kPassword back. ofKind maps a core database kind to its builder, so a test can say which
 * kind to build.
 */
#pragma once
// The four kinds of database as the earlier program left them: Jet files
// with Turkish letters, dates, empty cells and amounts with cents, and the
// users' passwords and rights in their scrambled form.
#include "tests/platform/db/jet_writer.h"

#include "core/base/scrambler.h"
#include "core/model/database.h"

#include <QDate>
#include <QDateTime>

namespace testing::jetfixture {

namespace jet = testing::jet;

// Shared by personel() and personelWithMonths() as the person's TC number and the timesheet rows'
// TCNO, so the rows join to the card.
inline const QString kTcno = QStringLiteral("12345678950");
inline const QString kUser = QStringLiteral("Ayşe");
inline const QString kPassword = QStringLiteral("Çİğ 9");

// Midnight on the given day, the form Jet date cells take here when no time is needed.
inline QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

inline QByteArray personel()
{
    // The card's 12345.67 wage and the April row's empty PUA_EKGELIR1 and PUA_EKGELIRTUTAR1 test
    // currency cents and empty cells. Per_EskiNot is a column the card keeps alongside the others.
    return jet::file(QList<jet::Table>{
        {"Firma",
         {{"firmaID", jet::Long}, {"isyeriAdi", jet::Text, 100}, {"isverenAdSoyad", jet::Text, 100},
          {"isKazaMeslekHastalikSigortasi", jet::Double}},
         {{1, QStringLiteral("Öğretmenler Çay Ocağı"), QStringLiteral("İsmail Işık"), 1.5}}},
        {"PersonelBilgi",
         {{"Per_ID", jet::Long}, {"Per_Tcno", jet::Text, 22}, {"PER_AD", jet::Text, 100}, {"Per_Soyad", jet::Text, 100},
          {"Per_Cocuk", jet::Int}, {"Per_Ucret", jet::Currency}, {"Per_IseIlkGirisTarihi", jet::DateTime},
          {"Per_IstenCikisTarihi", jet::DateTime}, {"Per_EskiNot", jet::Text, 40}},
         {{3, kTcno, QStringLiteral("Şükrü"), QStringLiteral("Güneş"), 2, 12345.67, day(2005, 3, 14), QVariant(),
           QStringLiteral("not")}}},
        {"PersonelNufus",
         {{"N_ID", jet::Long}, {"N_DogumTarihi", jet::DateTime}, {"N_DogumYeri", jet::Text, 100}},
         {{3, day(1970, 7, 20), QStringLiteral("Muğla")}}},
        {"PersonelPuantaj",
         {{"TCNO", jet::Text, 22}, {"PUA_YIL", jet::Int}, {"PUA_AY", jet::Int}, {"PUA_PER_ADSOYAD", jet::Text, 100},
          {"PUA_NORMALGUN", jet::Double}, {"PUA_EKGELIR1", jet::Int}, {"PUA_EKGELIRTUTAR1", jet::Currency},
          {"PUA_NETUCRET", jet::Currency}, {"YemekMuaf", jet::Double}},
         {{kTcno, 2009, 3, QStringLiteral("Şükrü Güneş"), 31.0, 2, 150.25, 1000.01, QVariant()},
          {kTcno, 2009, 4, QStringLiteral("Şükrü Güneş"), 30.0, QVariant(), QVariant(), 987.65, QVariant()}}},
    });
}

inline QByteArray sabit()
{
    return jet::file(QList<jet::Table>{
        {"kullanicilar",
         {{"ID", jet::Long}, {"KullaniciAdi", jet::Text, 30}, {"Pass", jet::Text, 30}},
         {{1, QStringLiteral("KORVAN"), core::ScrambleWith(QStringLiteral("qop"), 0)},
          {7, kUser, core::ScrambleWith(kPassword, 3)}}},
        {"Haklar",
         {{"ID", jet::Long}, {"FormKodu", jet::Int}, {"Yazma", jet::Text, 8}, {"Okuma", jet::Text, 8}},
         {{1, 1, core::ScrambleWith("1", 1), core::ScrambleWith("1", 2)},
          {7, 1, core::ScrambleWith("1", 4), core::ScrambleWith("1", 5)},
          {7, 8, core::ScrambleWith("0", 1), core::ScrambleWith("1", 2)}}},
        {"KanunParametreleri",
         {{"GecerlilikTarihi", jet::DateTime}, {"sskTaban", jet::Currency}, {"sskTavan", jet::Double},
          {"asgariUcret", jet::Currency}, {"ozelIndirim", jet::Double}, {"damgaVergisi", jet::Double},
          {"gunlukCalismaSaati", jet::Int}, {"sskTabanSecimi", jet::Text, 2}},
         {{day(2009, 1, 1), 666.0, 4329.0, 693.45, QVariant(), 6.6, 8, "S"}}},
        {"VergiMatrahlari",
         {{"GecerlilikTarihi", jet::DateTime}, {"vergimatrahi", jet::Double}, {"Orani", jet::Double}},
         {{day(2009, 1, 1), 8700.0, 15.0}, {day(2009, 1, 1), 21800.0, 20.0}}},
        {"EskiAyarlar", {{"Ad", jet::Text, 20}}, {{QStringLiteral("x")}}},
    });
}

inline QByteArray user()
{
    // UsingTime carries a time of day, 14:30, unlike the midnight dates built with day().
    return jet::file("kullanicilar",
                     {{"UserID", jet::Text, 100}, {"UserName", jet::Text, 100}, {"UserType", jet::Text, 2},
                      {"UsingTime", jet::DateTime}, {"UsingPersonel", jet::Long}},
                     {{QStringLiteral("MAKİNE-1"), QStringLiteral("Gülşen"), "F",
                       QDateTime(QDate(2010, 5, 6), QTime(14, 30)), 3}});
}

inline QByteArray il()
{
    return jet::file("IllerIlceler", {{"IlPlaka", jet::Int}, {"IlAdi", jet::Text, 100}, {"IlceAdi", jet::Text, 100}},
                     {{48, QStringLiteral("MUĞLA"), QStringLiteral("FETHİYE")},
                      {34, QStringLiteral("İSTANBUL"), QStringLiteral("ŞİŞLİ")}});
}

// 70.000 characters, Turkish letters among them, ending in a mark.
inline QString longText()
{
    QString text;
    // Repeats the sentence until the text reaches 69996 characters and cuts it there; the
    // four-character "SON." brings it to exactly 70000.
    while (text.size() < 69996)
        text += QStringLiteral("Görev tanımı: şoför, güvenlik ve işçi ağırlıklı; ");
    text.truncate(69996);
    return text + QStringLiteral("SON.");
}

// personel.mdb with `months` timesheet rows over several data pages, an
// empty text, amounts with decimals in each number kind and a long memo.
inline QByteArray personelWithMonths(int months)
{
    QList<QVariantList> rows;
    // Counts months from January 2000. For example i = 13 gives year 2000 + 13 / 12 = 2001 and
    // month 13 % 12 + 1 = 2.
    for (int i = 0; i < months; ++i)
        rows << QVariantList{kTcno, 2000 + i / 12, i % 12 + 1, QStringLiteral("Şükrü Güneş"), 30.5, 9473.73, 0.00759};
    return jet::file(QList<jet::Table>{
        {"Firma", {{"firmaID", jet::Long}, {"isKazaMeslekHastalikSigortasi", jet::Single}}, {{1, 0.01}}},
        {"PersonelBilgi",
         {{"Per_ID", jet::Long}, {"Per_Tcno", jet::Text, 22}, {"Per_Ad", jet::Text, 100, true}, {"Per_Soyad", jet::Text, 100},
          {"Per_IlkSoyadi", jet::Text, 40}, {"Per_Ucret", jet::Currency}, {"Per_Gorev", jet::Memo, 0, true}},
         {{3, kTcno, QStringLiteral("Şükrü"), QString(""), QVariant(), 9473.73, longText()}}},
        {"PersonelPuantaj",
         {{"TCNO", jet::Text, 22}, {"PUA_YIL", jet::Int}, {"PUA_AY", jet::Int}, {"PUA_PER_ADSOYAD", jet::Text, 100},
          {"PUA_NORMALGUN", jet::Double}, {"PUA_NETUCRET", jet::Currency}, {"YemekMuaf", jet::Double}},
         rows},
    });
}

// An Access file of another program (an address book) under a database's name.
inline QByteArray addressBook()
{
    // Holds none of the program's tables, only a "Kisiler" table.
    return jet::file("Kisiler", {{"Ad", jet::Text, 100}, {"Telefon", jet::Text, 40}},
                     {{QStringLiteral("Ayşe"), "0212 000 00 00"}});
}

// sabit.mdb whose code table holds one code twice.
inline QByteArray sabitWithCodeTwice()
{
    // Code 1 appears twice, as "Prim" and "Yol".
    return jet::file("GelirTanimlari", {{"TanimKodu", jet::Int}, {"TanimAciklamasi", jet::Text, 100}},
                     {{1, QStringLiteral("Prim")}, {2, QStringLiteral("İkramiye")}, {1, QStringLiteral("Yol")}});
}

inline QByteArray ofKind(int kind)
{
    switch (kind) {
    case core::dbPersonel:
        return personel();
    case core::dbSabit:
        return sabit();
    case core::dbUser:
        return user();
    // Any kind other than personnel, fixed or user, including an unknown number, gets the province
    // and district table.
    default:
        return il();
    }
}

} // namespace testing::jetfixture
