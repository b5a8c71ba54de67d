// Every report layout of the program, run on the widest values the cards and
// the month rows can hold: no text may be wider or taller than its box. Run
// again on the largest values a month usually has, every caption and figure
// stands at its layout's own size.
#include "../payroll_documents/bordro_fixture.h"
#include "table_parts.h"
#include "testregistry.h"

#include "core/model/firm_values.h"
#include "payroll/model/law_params.h"
#include "payroll_documents/model/bordro_table.h"
#include "payroll_documents/reports/ar_A4PersonelPuantajListesi.h"
#include "payroll_documents/reports/ar_A4PuantajListesi.h"
#include "payroll_documents/reports/ar_A4TEKBordro.h"
#include "payroll_documents/reports/ar_A4YatayBordro.h"
#include "personnel/reports/ar_personelListesi.h"
#include "platform/report/exporters.h"
#include "platform/report/render.h"
#include "sgk_documents/model/bildirge.h"
#include "sgk_documents/model/prim_rows.h"
#include "sgk_documents/model/vizite.h"
#include "sgk_documents/reports/ar_Bildirge.h"
#include "sgk_documents/reports/ar_aylikPrimHizmetBelgesi.h"
#include "sgk_documents/reports/ar_aylikPrimHizmetBelgesi2.h"
#include "sgk_documents/reports/ar_vizitePersonel.h"
#include "sgk_documents/reports/ar_vizitePersonel2.h"

#include <QDirIterator>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QTest>

#include <functional>
#include <memory>

using platform::report::PageElement;
using platform::report::PageModel;

namespace {

const QString kTcno = QStringLiteral("99999999999");
constexpr double kTutar = 99999999.99; // the largest amount a cell holds
constexpr double kGun = 30.75;          // a day count with a fraction

// The values a run is made on: the largest the columns hold, or the largest
// a month usually has: SGK numbers of their 13 digits, amounts of four
// digits stored (the sums of a line run to five), half days, employer rates
// of 20, and 40 persons, whose totals run to seven digits.
enum class Degerler { EnGenis, Olagan };
const QString kOlaganSgkNo = QStringLiteral("9999999999999");
constexpr double kOlaganTutar = 9999.99;
constexpr double kOlaganGun = 22.5;
constexpr double kOlaganOran = 20;
constexpr int kOlaganKisi = 40;

// The identity number of person `i` (0 the widest card's).
QString kisiTcno(int i) { return i == 0 ? kTcno : QStringLiteral("1%1").arg(i, 10, 10, QLatin1Char('0')); }

// The identity numbers of the cards, in the order they were written.
QVector<QString> tcnolar()
{
    core::Database db = core::openDatabase(core::dbPersonel, 1);
    QVector<QString> list;
    for (core::Recordset rs = db.openSnapshot(QStringLiteral("SELECT Per_Tcno FROM PersonelBilgi ORDER BY Per_ID"));
         !rs.eof(); rs.moveNext())
        list << rs.text(QStringLiteral("Per_Tcno"));
    return list;
}

// `n` wide capitals, as the longest name of a box of n characters.
QString harfler(int n)
{
    static const QString genis = QStringLiteral("ĞÜŞÖÇMW");
    QString s;
    for (int i = 0; i < n; ++i)
        s += genis[i % genis.size()];
    return s;
}

// The declared length of a TEXT(n) column, 0 for any other.
int metinUzunlugu(const QString &tur)
{
    static const QRegularExpression re(QStringLiteral("^TEXT\\((\\d+)\\)$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(tur.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Columns that hold digits: numbers, codes, telephones.
bool rakamSutunu(const QString &ad)
{
    static const QRegularExpression re(
        QStringLiteral("tcno|sgkno|sskno|telefon|postakodu|pstakodu|vergino|karneno|cilt|sayfa|hane"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(ad).hasMatch();
}

// Every text column at its length (digits where digits belong), every real
// column at `gercek`, then `sabit` over it.
QVariantMap enGenisSatir(const QString &tablo, double gercek, const QVariantMap &sabit)
{
    core::Database db = core::openDatabase(core::dbPersonel, 1);
    core::Recordset rs = db.openSnapshot(QStringLiteral("PRAGMA table_info(%1)").arg(tablo));
    QVariantMap satir;
    for (; !rs.eof(); rs.moveNext()) {
        const QString ad = rs.text(QStringLiteral("name"));
        const QString tur = rs.text(QStringLiteral("type"));
        if (const int n = metinUzunlugu(tur))
            satir.insert(ad, rakamSutunu(ad) ? QString(n, u'9') : harfler(n));
        else if (tur.compare(QStringLiteral("REAL"), Qt::CaseInsensitive) == 0)
            satir.insert(ad, gercek);
    }
    for (auto it = sabit.cbegin(); it != sabit.cend(); ++it)
        satir.insert(it.key(), it.value());
    return satir;
}

// The widest card, its civil registry row, its January and February 2016 and
// the widest employer; with the usual values the card has 39 more like it,
// and every figure is a usual one.
void enGenisKayitlar(Degerler degerler)
{
    const bool olagan = degerler == Degerler::Olagan;
    const double tutar = olagan ? kOlaganTutar : kTutar;
    const double gun = olagan ? kOlaganGun : kGun;
    QVariantMap kart = enGenisSatir(QStringLiteral("PersonelBilgi"), tutar,
                                    {{"Per_SSKStatu", "1"},
                                     {"Per_Tahsil", "5"},
                                     {"Per_AyrilisNedeni", "99"},
                                     {"Per_Cocuk", 99},
                                     {"Per_SSKKes", 99.99},
                                     {"Per_IseIlkGirisTarihi", "2016-01-01"},
                                     {"Per_SonGirisTarihi", "2016-01-01"},
                                     {"Per_IstenCikisTarihi", "2016-02-28"},
                                     {"Per_KarneTarihi", "2016-01-01"},
                                     {"Per_OncekiIsindenAyrilisTarihi", "2015-12-31"}});
    QVariantMap ay = enGenisSatir(QStringLiteral("PersonelPuantaj"), tutar,
                                  {{"PUA_YIL", 2016},
                                   {"PUA_PER_ADSOYAD", harfler(50) + u' ' + harfler(50)},
                                   {"PUA_NORMALGUN", gun},
                                   {"PUA_HAFTATATILI", gun},
                                   {"PUA_GENELTATIL", gun},
                                   {"PUA_YILLIKIZIN", gun},
                                   {"PUA_MAZERETIZINGUNU", gun},
                                   {"PUA_SSKGUNU", 30},
                                   {"PUA_SSKSTATU", "1"},
                                   {"PUA_ISSIZLIK", "E"}});
    // The rates the month kept: the widest, or the usual firm's and law's.
    const double oran = olagan ? kOlaganOran : 99.99;
    for (const char *kolon : {"PUA_ORAN_KISAVADE", "PUA_ORAN_MALULYASLILIK", "PUA_ORAN_MALULYASLILIK_ISCI",
                              "PUA_ORAN_GENELSAGLIK", "PUA_ORAN_GENELSAGLIK_ISCI", "PUA_ORAN_EMEKLI_KISAVADE",
                              "PUA_ORAN_DESTEK"})
        ay.insert(QString::fromLatin1(kolon), oran);
    ay.insert(QStringLiteral("PUA_ORAN_SGK"), olagan ? 14 : 99.99);
    ay.insert(QStringLiteral("PUA_ORAN_ISSIZLIKISVEREN"), olagan ? 2 : 99.99);
    ay.insert(QStringLiteral("PUA_ORAN_ISSIZLIKISCI"), olagan ? 1 : 99.99);
    if (olagan) {
        kart.insert(QStringLiteral("Per_SSKKes"), 14);
        kart.insert(QStringLiteral("Per_SGKno"), kOlaganSgkNo);
        ay.insert(QStringLiteral("PUA_PER_SGKNO"), kOlaganSgkNo);
    }
    for (int i = 0; i < (olagan ? kOlaganKisi : 1); ++i) {
        kart.insert(QStringLiteral("Per_ID"), i + 1);
        kart.insert(QStringLiteral("Per_Tcno"), kisiTcno(i));
        BordroFixture::insert(QStringLiteral("PersonelBilgi"), kart);
        ay.insert(QStringLiteral("TCNO"), kisiTcno(i));
        for (int a : {1, 2}) {
            ay.insert(QStringLiteral("PUA_AY"), a);
            BordroFixture::insert(QStringLiteral("PersonelPuantaj"), ay);
        }
    }
    BordroFixture::insert(QStringLiteral("PersonelNufus"),
                          enGenisSatir(QStringLiteral("PersonelNufus"), tutar,
                                       {{"N_ID", 1}, {"N_DogumTarihi", "1999-12-28"}, {"N_Cinsiyet", "E"}}));
    const QVariantMap firma = enGenisSatir(QStringLiteral("Firma"), olagan ? kOlaganOran : 99.99, {});
    QStringList atamalar;
    QVariantList degerListesi;
    for (auto it = firma.cbegin(); it != firma.cend(); ++it) {
        atamalar << it.key() + QStringLiteral(" = ?");
        degerListesi << it.value();
    }
    BordroFixture::exec(core::dbPersonel, QStringLiteral("UPDATE Firma SET ") + atamalar.join(u','), degerListesi);
    BordroFixture::lawSet(QStringLiteral("2016-01-01"), olagan ? 2 : 99.99);
    core::readFirmValues(1);
}

// The payroll table from the stored months, as the screen's builds leave it.
payroll_documents::BordroTablosu bordroTablosu(bool yillik)
{
    payroll_documents::BordroTablosu t;
    const QVector<QString> kisiler = tcnolar();
    core::Database db = core::openDatabase(core::dbPersonel, 1);
    if (yillik) {
        payroll_documents::yillikBordroHazirla(db, kisiler, 2016, t);
    } else {
        QVector<payroll_documents::BordroKisisi> aylik;
        for (const QString &tcno : kisiler)
            aylik.append({tcno});
        payroll_documents::aylikBordroHazirla(db, aylik, 2016, 1, t);
    }
    return t;
}

using Rapor = std::unique_ptr<platform::report::Report>;
using Calistir = std::function<Rapor(BordroFixture &)>;

// The paper with the screen's period title and the law set of its month.
template <class Yerlesim>
Rapor bordro(BordroFixture &f, bool yillik)
{
    payroll_documents::frm_bordro *ekran = f.open();
    payroll::CalcState kanun;
    payroll::KanunParametreleriOKU(kanun, ekran->DonemSonu);
    auto r = std::make_unique<Yerlesim>(payroll_documents::BordroGirdisi{
        bordroTablosu(yillik), ekran->lblGoster[4]->text(), QStringLiteral("2016"),
        kanun.KanunIsverenIssizlikOrani});
    r->Run();
    return r;
}

// The premium document of January 2016 over `satirSayisi` rows (the month's
// row repeated): the front page prints seven, the continuation from the
// eighth on; block 1 and the page totals add them all.
template <class Yerlesim>
Rapor primBelgesi(int satirSayisi)
{
    core::Database db = core::openDatabase(core::dbPersonel, 1);
    QList<sgk_documents::BelgeSatiri> satirlar;
    sgk_documents::primListesiHazirla(
        db, {2016, 1}, QStringLiteral("1"), [](const QString &) { return true; },
        [&](const sgk_documents::BelgeSatiri &s, int, int) { satirlar << s; });
    db.close();
    while (!satirlar.isEmpty() && satirlar.size() < satirSayisi)
        satirlar << satirlar.first();
    auto r = std::make_unique<Yerlesim>();
    // The rates a month keeps, every one the widest or the usual one.
    const sgk_documents::BelgeOranlari oranlar =
        satirlar.isEmpty() ? sgk_documents::BelgeOranlari{}
                           : sgk_documents::belgeOranlari(false, satirlar.first().oranlar, {}, {});
    r->girdi = {QStringLiteral("2016"), QStringLiteral("1"), false, satirlar, oranlar};
    r->Run();
    return r;
}

template <class Yerlesim>
Rapor vizite()
{
    core::Database db = core::openDatabase(core::dbPersonel, 1);
    const QStringList kisi = sgk_documents::viziteKisisi(db, kTcno).value_or(QStringList());
    const sgk_documents::HizmetAylari aylar = sgk_documents::hizmetAylari(db, kTcno, QDate(2016, 3, 15));
    db.close();
    auto r = std::make_unique<Yerlesim>();
    r->girdi = {kisi, aylar.aylar, QStringLiteral("15.03.2016"), {}, true, true};
    for (int i = 0; i < 5; ++i)
        r->girdi.yakin[size_t(i)] = i == 0 ? kTcno : harfler(50);
    r->Run();
    return r;
}

Rapor bildirge()
{
    core::Database db = core::openDatabase(core::dbPersonel, 1);
    const QStringList satir = sgk_documents::bildirgeSatiri(db, kTcno).value_or(QStringList());
    db.close();
    auto r = std::make_unique<sgk_documents::ar_Bildirge>();
    r->girdi.satir = satir;
    for (int i = 0; i < 7; ++i)
        r->girdi.txt[size_t(i)] = i == 6 ? QStringLiteral("31.12.2016") : harfler(50);
    r->girdi.evet = {true, true, true, true};
    r->girdi.secili = {true, true, true, true, true, true, true};
    r->Run();
    return r;
}

// Every layout of the program and how it runs on the widest values.
QList<QPair<QString, Calistir>> yerlesimler()
{
    using namespace payroll_documents;
    using namespace sgk_documents;
    return {
        {"ar_personelListesi",
         [](BordroFixture &) -> Rapor {
             auto r = std::make_unique<personnel::ar_personelListesi>();
             r->Run();
             return r;
         }},
        {"ar_A4YatayBordro", [](BordroFixture &f) { return bordro<ar_A4YatayBordro>(f, false); }},
        {"ar_A4PuantajListesi", [](BordroFixture &f) { return bordro<ar_A4PuantajListesi>(f, false); }},
        {"ar_A4TEKBordro", [](BordroFixture &f) { return bordro<ar_A4TEKBordro>(f, false); }},
        {"ar_A4PersonelPuantajListesi", [](BordroFixture &f) { return bordro<ar_A4PersonelPuantajListesi>(f, true); }},
        {"ar_aylikPrimHizmetBelgesi", [](BordroFixture &) { return primBelgesi<ar_aylikPrimHizmetBelgesi>(18); }},
        {"ar_aylikPrimHizmetBelgesi2", [](BordroFixture &) { return primBelgesi<ar_aylikPrimHizmetBelgesi2>(18); }},
        {"ar_vizitePersonel", [](BordroFixture &) { return vizite<ar_vizitePersonel>(); }},
        {"ar_vizitePersonel2", [](BordroFixture &) { return vizite<ar_vizitePersonel2>(); }},
        {"ar_Bildirge", [](BordroFixture &) { return bildirge(); }},
    };
}

// The layout classes declared in the program's sources.
QSet<QString> kaynaktakiYerlesimler()
{
    QSet<QString> adlar;
    static const QRegularExpression re(QStringLiteral("\\bclass\\s+(ar_\\w+)\\s*(final\\s*)?:\\s*public"));
    QDirIterator it(QStringLiteral(PERSONEL_SOURCE_DIR), {QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString dosya = it.next();
        if (dosya.contains(QLatin1String("/tests/")) || dosya.contains(QLatin1String("/build")))
            continue;
        QFile f(dosya);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const auto &m : re.globalMatch(QString::fromUtf8(f.readAll())))
            adlar.insert(m.captured(1));
    }
    return adlar;
}

// The smallest type a text may take while a larger one fits its box. 5 pt
// is the fine print of printed forms: on a 600 dpi printer an em still has
// about 40 dots, and the figures stand about 1.3 mm high; below it digits
// such as 3, 8 and 9 run together on a copy.
constexpr double kOkunurBoyut = 5.0;

// Whether the text fits its room at the legible size, on one line or
// broken at its blanks.
bool okunurSigar(const PageElement &e)
{
    QFont f = e.font();
    f.setPointSizeF(kOkunurBoyut);
    const QSizeF room = e.textRoom().size();
    auto sigar = [&room](const QSizeF &size) {
        return size.width() <= room.width() + 0.5 && size.height() <= room.height() + 0.5;
    };
    if (sigar(platform::report::measureText(f, e.text, room.width(), false)))
        return true;
    return e.text.contains(u' ') && sigar(platform::report::measureText(f, e.text, room.width(), true))
           && platform::report::breaksAtBlanksOnly(f, e.text, room.width());
}

// Where a text's letters stand: its measured size placed in its room.
QRectF murekkep(const PageElement &e)
{
    const int flags = e.kind == PageElement::CheckBox ? int(Qt::AlignLeft | Qt::AlignVCenter) : e.alignment();
    return QStyle::alignedRect(Qt::LeftToRight, Qt::Alignment(flags), e.textSize().toSize(), e.textRoom().toRect());
}

// The tick squares of the page: check boxes and the small boxes of a form.
QList<QPair<QString, QRectF>> kareler(const platform::report::Page &page)
{
    QList<QPair<QString, QRectF>> list;
    for (const PageElement &e : page.elements) {
        if (e.kind == PageElement::CheckBox) {
            const double side = qMin(e.rect.height(), 180);
            list << qMakePair(e.name(), QRectF(e.rect.left(), e.rect.top() + (e.rect.height() - side) / 2, side, side));
        } else if (e.kind == PageElement::Box && e.rect.width() <= 400 && e.rect.height() <= 300) {
            list << qMakePair(e.name(), QRectF(e.rect));
        }
    }
    return list;
}

} // namespace

class TestLayoutFit : public QObject {
    Q_OBJECT
private slots:
    // A layout added to the program joins the table below.
    void everyLayoutIsHeld()
    {
        QSet<QString> tabloda;
        for (const auto &y : yerlesimler())
            tabloda.insert(y.first);
        const QSet<QString> kaynakta = kaynaktakiYerlesimler();
        QVERIFY(!kaynakta.isEmpty());
        QCOMPARE(kaynakta - tabloda, QSet<QString>());
        QCOMPARE(tabloda - kaynakta, QSet<QString>());
    }

    PERSONEL_TABLE_PART(widestValuesFitTheirBoxes, 1, 4)
    PERSONEL_TABLE_PART(widestValuesFitTheirBoxes, 2, 4)
    PERSONEL_TABLE_PART(widestValuesFitTheirBoxes, 3, 4)
    PERSONEL_TABLE_PART(widestValuesFitTheirBoxes, 4, 4)

private:
    // Every layout on both sets of values; each function takes every fourth
    // row, as a paper of 40 persons takes long on a busy machine.
    void widestValuesFitTheirBoxesRows(testing::TablePart part)
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("degerler");
        const auto list = yerlesimler();
        for (int i = 0; i < list.size(); ++i) {
            if (part.takes())
                QTest::newRow(qPrintable(list[i].first)) << i << int(Degerler::EnGenis);
            if (part.takes())
                QTest::addRow("%s olağan", qPrintable(list[i].first)) << i << int(Degerler::Olagan);
        }
    }
    void widestValuesFitTheirBoxes()
    {
        QFETCH(int, index);
        QFETCH(int, degerler);
        const bool olagan = Degerler(degerler) == Degerler::Olagan;
        const QString yerlesim = yerlesimler().at(index).first;
        testing::TestEnv env;
        BordroFixture f(env, QStringLiteral("15.03.2016"));
        enGenisKayitlar(Degerler(degerler));
        const Rapor rapor = yerlesimler().at(index).second(f);
        const PageModel &pages = rapor->Pages();
        QVERIFY(!pages.isEmpty());
        // A folder in PERSONEL_FIT_PDF_DIR receives the papers, to be looked at.
        const QString pdfFolder = qEnvironmentVariable("PERSONEL_FIT_PDF_DIR");
        if (!pdfFolder.isEmpty())
            platform::report::exportPdf(pages, pdfFolder + u'/' + QString::fromUtf8(QTest::currentDataTag()) + ".pdf");

        // A caption, and with the usual values a figure, stands at the size
        // its layout gave it: side by side at one size, never drawn smaller.
        static const QRegularExpression sayi(QStringLiteral("^-?\\d[\\d.,]*$"));
        auto kucuk = [&](const PageElement &e) {
            const platform::report::Item *it = rapor->findItem(e.name());
            if (!it || e.kind != PageElement::Text)
                return false;
            const bool olcu = it->kind == platform::report::Item::Label
                              || (olagan && it->kind == platform::report::Item::Field && sayi.match(e.text).hasMatch());
            return olcu && e.font().pointSizeF() < it->font.pointSizeF();
        };

        static const QRegularExpression rakam(QStringLiteral("\\d"));
        QStringList cut;
        int texts = 0;
        bool tcShown = false, amountShown = false, billionShown = false, sgkNoShown = false;
        static const QRegularExpression milyar(QStringLiteral("^(\\d\\.\\d{3}\\.\\d{3}\\.\\d{3}|\\d{10}),\\d\\d$"));
        for (const auto &page : pages)
            for (const PageElement &e : page.elements) {
                if (e.text.isEmpty() || (e.kind != PageElement::Text && e.kind != PageElement::CheckBox))
                    continue;
                ++texts;
                QVERIFY2(e.textSize().isValid(), qPrintable(e.name()));
                tcShown = tcShown || e.text.contains(kTcno);
                sgkNoShown = sgkNoShown || e.text.contains(kOlaganSgkNo);
                billionShown = billionShown || milyar.match(e.text).hasMatch();
                amountShown = amountShown || e.text.contains(QStringLiteral("99.999.999,99"))
                              || e.text.contains(QStringLiteral("99999999,99"));
                // A square around the whole text is its frame.
                for (const auto &[kare, alan] : kareler(page))
                    if (alan.intersects(murekkep(e)) && !alan.contains(murekkep(e)))
                        cut << QStringLiteral("page %1 %2: the tick square %3 stands on \"%4\"")
                                   .arg(page.number)
                                   .arg(e.name(), kare, e.text.left(40));
                if (kucuk(e))
                    cut << QStringLiteral("page %1 %2 \"%3\": %4 pt, its layout's size is %5 pt")
                               .arg(page.number)
                               .arg(e.name(), e.text.left(40))
                               .arg(e.font().pointSizeF())
                               .arg(rapor->findItem(e.name())->font.pointSizeF());
                if (e.kind == PageElement::Text) {
                    if (e.wordWrap() && e.text.contains(rakam)
                        && !platform::report::breaksAtBlanksOnly(e.font(), e.text, e.textRoom().width()))
                        cut << QStringLiteral("page %1 %2 \"%3\": broken inside a number")
                                   .arg(page.number)
                                   .arg(e.name(), e.text.left(40));
                    if (e.font().pointSizeF() < kOkunurBoyut && okunurSigar(e))
                        cut << QStringLiteral("page %1 %2 \"%3\": %4 pt, though it fits at %5 pt")
                                   .arg(page.number)
                                   .arg(e.name(), e.text.left(40))
                                   .arg(e.font().pointSizeF())
                                   .arg(kOkunurBoyut);
                }
                if (!e.textFits())
                    cut << QStringLiteral("page %1 %2/%3 \"%4\": %5 x %6 in %7 x %8")
                               .arg(page.number)
                               .arg(e.section(), e.name(), e.text.left(40))
                               .arg(e.textSize().width(), 0, 'f', 0)
                               .arg(e.textSize().height(), 0, 'f', 0)
                               .arg(e.textRoom().width(), 0, 'f', 0)
                               .arg(e.textRoom().height(), 0, 'f', 0);
            }
        QVERIFY(texts > 0);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        // The run printed its values, not empty boxes.
        QVERIFY(tcShown);
        if (olagan) {
            QVERIFY(sgkNoShown || yerlesim == "ar_personelListesi" || yerlesim.startsWith("ar_vizite"));
            return;
        }
        // Papers without amounts: the card list, the start declaration and
        // the relative's sick-visit paper.
        static const QSet<QString> tutarsiz{"ar_personelListesi", "ar_Bildirge", "ar_vizitePersonel2"};
        if (!tutarsiz.contains(yerlesim))
            QVERIFY(amountShown);
        // The premium document adds its rows up past a thousand million.
        if (yerlesim.startsWith(QLatin1String("ar_aylikPrimHizmetBelgesi")))
            QVERIFY(billionShown);
    }
};

PERSONEL_TEST(TestLayoutFit);
#include "tst_layout_fit.moc"
