// Every report layout of the program, run on the widest values the cards and
// the month rows can hold: no text may be wider or taller than its box.
#include "../payroll_documents/bordro_fixture.h"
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

using platform::report::PageElement;
using platform::report::PageModel;

namespace {

const QString kTcno = QStringLiteral("99999999999");
constexpr double kTutar = 99999999.99; // the largest amount a cell holds
constexpr double kGun = 30.75;          // a day count with a fraction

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
// the widest employer.
void enGenisKayitlar()
{
    BordroFixture::insert(QStringLiteral("PersonelBilgi"),
                          enGenisSatir(QStringLiteral("PersonelBilgi"), kTutar,
                                       {{"Per_ID", 1},
                                        {"Per_Tcno", kTcno},
                                        {"Per_SSKStatu", "1"},
                                        {"Per_Tahsil", "5"},
                                        {"Per_AyrilisNedeni", "99"},
                                        {"Per_Cocuk", 99},
                                        {"Per_SSKKes", 99.99},
                                        {"Per_IseIlkGirisTarihi", "2016-01-01"},
                                        {"Per_SonGirisTarihi", "2016-01-01"},
                                        {"Per_IstenCikisTarihi", "2016-02-28"},
                                        {"Per_KarneTarihi", "2016-01-01"},
                                        {"Per_OncekiIsindenAyrilisTarihi", "2015-12-31"}}));
    BordroFixture::insert(QStringLiteral("PersonelNufus"),
                          enGenisSatir(QStringLiteral("PersonelNufus"), kTutar,
                                       {{"N_ID", 1}, {"N_DogumTarihi", "1999-12-28"}, {"N_Cinsiyet", "E"}}));
    const QString adSoyad = harfler(50) + u' ' + harfler(50);
    for (int ay : {1, 2})
        BordroFixture::insert(QStringLiteral("PersonelPuantaj"),
                              enGenisSatir(QStringLiteral("PersonelPuantaj"), kTutar,
                                           {{"TCNO", kTcno},
                                            {"PUA_YIL", 2016},
                                            {"PUA_AY", ay},
                                            {"PUA_PER_ADSOYAD", adSoyad},
                                            {"PUA_NORMALGUN", kGun},
                                            {"PUA_HAFTATATILI", kGun},
                                            {"PUA_GENELTATIL", kGun},
                                            {"PUA_YILLIKIZIN", kGun},
                                            {"PUA_MAZERETIZINGUNU", kGun},
                                            {"PUA_SSKGUNU", 30},
                                            {"PUA_SSKSTATU", "1"},
                                            {"PUA_ISSIZLIK", "E"},
                                            {"PUA_ORAN_SGK", 99.99},
                                            {"PUA_ORAN_KISAVADE", 99.99},
                                            {"PUA_ORAN_MALULYASLILIK", 99.99},
                                            {"PUA_ORAN_MALULYASLILIK_ISCI", 99.99},
                                            {"PUA_ORAN_GENELSAGLIK", 99.99},
                                            {"PUA_ORAN_GENELSAGLIK_ISCI", 99.99},
                                            {"PUA_ORAN_EMEKLI_KISAVADE", 99.99},
                                            {"PUA_ORAN_DESTEK", 99.99},
                                            {"PUA_ORAN_ISSIZLIKISVEREN", 99.99},
                                            {"PUA_ORAN_ISSIZLIKISCI", 99.99}}));
    const QVariantMap firma = enGenisSatir(QStringLiteral("Firma"), 99.99, {});
    QStringList atamalar;
    QVariantList degerler;
    for (auto it = firma.cbegin(); it != firma.cend(); ++it) {
        atamalar << it.key() + QStringLiteral(" = ?");
        degerler << it.value();
    }
    BordroFixture::exec(core::dbPersonel, QStringLiteral("UPDATE Firma SET ") + atamalar.join(u','), degerler);
    BordroFixture::lawSet(QStringLiteral("2016-01-01"), 99.99);
    core::readFirmValues(1);
}

// The payroll table from the stored months, as the screen's builds leave it.
payroll_documents::BordroTablosu bordroTablosu(bool yillik)
{
    payroll_documents::BordroTablosu t;
    core::Database db = core::openDatabase(core::dbPersonel, 1);
    if (yillik)
        payroll_documents::yillikBordroHazirla(db, {kTcno}, 2016, t);
    else
        payroll_documents::aylikBordroHazirla(db, {{kTcno}}, 2016, 1, t);
    return t;
}

using Calistir = std::function<PageModel(BordroFixture &)>;

// The paper with the screen's period title and the law set of its month.
template <class Rapor>
PageModel bordro(BordroFixture &f, bool yillik)
{
    payroll_documents::frm_bordro *ekran = f.open();
    payroll::CalcState kanun;
    payroll::KanunParametreleriOKU(kanun, ekran->DonemSonu);
    Rapor r(payroll_documents::BordroGirdisi{bordroTablosu(yillik), ekran->lblGoster[4]->text(),
                                             QStringLiteral("2016"), kanun.KanunIsverenIssizlikOrani});
    r.Run();
    return r.Pages();
}

// The premium document of January 2016 over `satirSayisi` rows (the month's
// row repeated): the front page prints seven, the continuation from the
// eighth on; block 1 and the page totals add them all.
template <class Rapor>
PageModel primBelgesi(int satirSayisi)
{
    core::Database db = core::openDatabase(core::dbPersonel, 1);
    QList<sgk_documents::BelgeSatiri> satirlar;
    sgk_documents::primListesiHazirla(
        db, {2016, 1}, QStringLiteral("1"), [](const QString &) { return true; },
        [&](const sgk_documents::BelgeSatiri &s, int, int) { satirlar << s; });
    db.close();
    while (!satirlar.isEmpty() && satirlar.size() < satirSayisi)
        satirlar << satirlar.first();
    Rapor r;
    // The widest rates a month keeps: every one 99,99.
    const sgk_documents::BelgeOranlari oranlar =
        satirlar.isEmpty() ? sgk_documents::BelgeOranlari{}
                           : sgk_documents::belgeOranlari(false, satirlar.first().oranlar, {}, {});
    r.girdi = {QStringLiteral("2016"), QStringLiteral("1"), false, satirlar, oranlar};
    r.Run();
    return r.Pages();
}

template <class Rapor>
PageModel vizite()
{
    core::Database db = core::openDatabase(core::dbPersonel, 1);
    const QStringList kisi = sgk_documents::viziteKisisi(db, kTcno).value_or(QStringList());
    const sgk_documents::HizmetAylari aylar = sgk_documents::hizmetAylari(db, kTcno, QDate(2016, 3, 15));
    db.close();
    Rapor r;
    r.girdi = {kisi, aylar.aylar, QStringLiteral("15.03.2016"), {}, true, true};
    for (int i = 0; i < 5; ++i)
        r.girdi.yakin[size_t(i)] = i == 0 ? kTcno : harfler(50);
    r.Run();
    return r.Pages();
}

PageModel bildirge()
{
    core::Database db = core::openDatabase(core::dbPersonel, 1);
    const QStringList satir = sgk_documents::bildirgeSatiri(db, kTcno).value_or(QStringList());
    db.close();
    sgk_documents::ar_Bildirge r;
    r.girdi.satir = satir;
    for (int i = 0; i < 7; ++i)
        r.girdi.txt[size_t(i)] = i == 6 ? QStringLiteral("31.12.2016") : harfler(50);
    r.girdi.evet = {true, true, true, true};
    r.girdi.secili = {true, true, true, true, true, true, true};
    r.Run();
    return r.Pages();
}

// Every layout of the program and how it runs on the widest values.
QList<QPair<QString, Calistir>> yerlesimler()
{
    using namespace payroll_documents;
    using namespace sgk_documents;
    return {
        {"ar_personelListesi",
         [](BordroFixture &) {
             personnel::ar_personelListesi r;
             r.Run();
             return r.Pages();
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

    void widestValuesFitTheirBoxes_data()
    {
        QTest::addColumn<int>("index");
        const auto list = yerlesimler();
        for (int i = 0; i < list.size(); ++i)
            QTest::newRow(qPrintable(list[i].first)) << i;
    }
    void widestValuesFitTheirBoxes()
    {
        QFETCH(int, index);
        testing::TestEnv env;
        BordroFixture f(env, QStringLiteral("15.03.2016"));
        enGenisKayitlar();
        const PageModel pages = yerlesimler().at(index).second(f);
        QVERIFY(!pages.isEmpty());
        // A folder in PERSONEL_FIT_PDF_DIR receives the papers, to be looked at.
        const QString pdfFolder = qEnvironmentVariable("PERSONEL_FIT_PDF_DIR");
        if (!pdfFolder.isEmpty())
            platform::report::exportPdf(pages, pdfFolder + u'/' + QString::fromLatin1(QTest::currentDataTag()) + ".pdf");

        static const QRegularExpression rakam(QStringLiteral("\\d"));
        QStringList cut;
        int texts = 0;
        bool tcShown = false, amountShown = false, billionShown = false;
        static const QRegularExpression milyar(QStringLiteral("^(\\d\\.\\d{3}\\.\\d{3}\\.\\d{3}|\\d{10}),\\d\\d$"));
        for (const auto &page : pages)
            for (const PageElement &e : page.elements) {
                if (e.text.isEmpty() || (e.kind != PageElement::Text && e.kind != PageElement::CheckBox))
                    continue;
                ++texts;
                QVERIFY2(e.textSize().isValid(), qPrintable(e.name()));
                tcShown = tcShown || e.text.contains(kTcno);
                billionShown = billionShown || milyar.match(e.text).hasMatch();
                amountShown = amountShown || e.text.contains(QStringLiteral("99.999.999,99"))
                              || e.text.contains(QStringLiteral("99999999,99"));
                // A square around the whole text is its frame.
                for (const auto &[kare, alan] : kareler(page))
                    if (alan.intersects(murekkep(e)) && !alan.contains(murekkep(e)))
                        cut << QStringLiteral("page %1 %2: the tick square %3 stands on \"%4\"")
                                   .arg(page.number)
                                   .arg(e.name(), kare, e.text.left(40));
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
        // The run printed the widest values, not empty boxes.
        QVERIFY(tcShown);
        // Papers without amounts: the card list, the start declaration and
        // the relative's sick-visit paper.
        static const QSet<QString> tutarsiz{"ar_personelListesi", "ar_Bildirge", "ar_vizitePersonel2"};
        if (!tutarsiz.contains(QString::fromLatin1(QTest::currentDataTag())))
            QVERIFY(amountShown);
        // The premium document adds its rows up past a thousand million.
        if (QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("ar_aylikPrimHizmetBelgesi")))
            QVERIFY(billionShown);
    }
};

PERSONEL_TEST(TestLayoutFit);
#include "tst_layout_fit.moc"
