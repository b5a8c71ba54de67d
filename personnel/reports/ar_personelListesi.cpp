/*
 * Lays out and feeds the personnel list report. The constructor builds a page header (title,
 * employer block, column captions with rules) and a six-field detail band, both from the kKolonlar
 * table. ReportStart sets the margins, fills the employer fields from firmValues and opens the
 * data through DataOku. The report then calls FetchData once per printed row until eof, and
 * ReportEnd and the destructor close the recordset and database through kapat. ShowPersonelListesi
 * runs the report modally in a viewer kept maximised by BuyukTut.
 */
#include "personnel/reports/ar_personelListesi.h"

#include "personnel/model/staff_roll.h"

#include "core/model/firm_values.h"
#include "core/ui/actions.h"
#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/report_margins.h"
#include "core/ui/report_viewer.h"
#include "platform/report/viewer.h"

#include <QEvent>
#include <QWidget>
#include <array>

namespace personnel {

namespace rpt = platform::report;

namespace {

// The single grey used for every rule that cizgi draws.
const QColor kCizgi(128, 128, 128);

QFont tahoma(double points, bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// One column: its caption, the field name FetchData sets, its left edge and its width in report
// units; each sol is the previous sol plus genislik, so the columns touch.
struct Kolon {
    const char *baslik;
    const char *veri;
    int sol;
    int genislik;
};
// The last column ends at 8892 + 2229 = 11121, inside the PrintWidth of 11160 set in the
// constructor.
constexpr std::array<Kolon, 6> kKolonlar{{{"TC NO", "Per_Tcno", 0, 1524},
                                          {"SSK NO", "Per_SGKno", 1524, 2229},
                                          {"ADI", "Per_Ad", 3753, 1947},
                                          {"SOYADI", "Per_Soyad", 5700, 2091},
                                          {"BÖLÜM", "Per_Bolum", 7791, 1101},
                                          {"GÖREV", "Per_Gorev", 8892, 2229}}};

// A cell's text keeps clear of the rule on its left.
constexpr int kIcBosluk = 45;

// Every rule is a named line item in kCizgi, returned so a caller could change it further.
rpt::Item &cizgi(rpt::Section &s, const QString &name, int x1, int y1, int x2, int y2)
{
    rpt::Item &it = s.addLine(name, x1, y1, x2, y2);
    it.color = kCizgi;
    return it;
}

// Rules at the top and left of each cell of a row, and right of the last.
void kutular(rpt::Section &s, const QString &onek, int ust, int yukseklik, bool alt)
{
    for (size_t i = 0; i < kKolonlar.size(); ++i) {
        const Kolon &k = kKolonlar[i];
        const QString n = onek + QString::number(i + 1);
        cizgi(s, n + QStringLiteral("_ust"), k.sol, ust, k.sol + k.genislik, ust);
        cizgi(s, n + QStringLiteral("_sol"), k.sol, ust, k.sol, ust + yukseklik);
        // Only the header asks for bottom rules; a detail row has none, and the next row's top
        // rule separates the rows.
        if (alt)
            cizgi(s, n + QStringLiteral("_alt"), k.sol, ust + yukseklik, k.sol + k.genislik, ust + yukseklik);
        // Only the last column gets a right rule, since every other column's right edge is the
        // next column's left rule.
        if (i + 1 == kKolonlar.size())
            cizgi(s, n + QStringLiteral("_sag"), k.sol + k.genislik, ust, k.sol + k.genislik, ust + yukseklik);
    }
}

// The window stays maximised: a restore puts it back.
class BuyukTut : public QObject {
public:
    using QObject::QObject;

protected:
    // Inside RunAction, a state change or resize of a visible window that is neither maximised,
    // minimised nor full screen queues a maximise through postAction instead of setting it inside
    // the event; a minimised window is left alone.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        core::RunAction(watched, [&] {
            if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Resize) {
                auto *w = static_cast<QWidget *>(watched);
                const Qt::WindowStates st = w->windowState();
                if (w->isVisible() && !(st & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
                    core::postAction(w, [w] { w->setWindowState(w->windowState() | Qt::WindowMaximized); });
            }
        });
        // The event is never eaten: the base filter's answer is returned in every case.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

ar_personelListesi::ar_personelListesi(QObject *parent) : Report(parent)
{
    // The report header and footer are hidden; the title and employer block live in the page
    // header instead.
    Name = QStringLiteral("ar_personelListesi");
    PrintWidth = 11160;
    reportHeader().visible = false;
    reportFooter().visible = false;

    rpt::Section &ph = pageHeader();
    ph.height = 1710;
    ph.defaultFont = tahoma(7, false);
    rpt::Item &baslik = ph.addLabel(QStringLiteral("lblBaslik"), 0, 30, 11076, 1203, QStringLiteral("Kurum Personel Listesi"));
    baslik.font = tahoma(10, true);
    baslik.alignment = Qt::AlignHCenter | Qt::AlignBottom;

    // Each entry is either a right-aligned caption label (alan false) or an empty field (alan
    // true). ReportStart fills the fields by these names, so the names here and in its item()
    // calls must match.
    const struct {
        const char *ad;
        const char *metin;
        int sol, ust, genislik;
        bool alan;
    } isveren[] = {
        {"Label32", "İşyeri Adı :", 0, 45, 1464, false},
        {"Label29", "İşyeri Ünvanı :", 0, 285, 1464, false},
        {"Label33", "İşveren Adı :", 0, 510, 1464, false},
        {"Label34", "İşyeri Adresi :", 0, 765, 1464, false},
        {"fldisyeri", "", 1485, 45, 4713, true},
        {"fldUnvan", "", 1485, 285, 4710, true},
        {"fldIsveren", "", 1485, 525, 4710, true},
        {"fldAdres", "", 1485, 765, 9363, true},
        {"Label35", "İşyeri SSK NO :", 6540, 45, 1464, false},
        {"Label36", "Vergi Dairesi :", 6540, 285, 1464, false},
        {"Label37", "Vergi No :", 6540, 510, 1464, false},
        {"fldSSKNO", "", 8025, 45, 2880, true},
        {"fldVergiDairesi", "", 8025, 285, 2880, true},
        {"fldVergiNo", "", 8025, 525, 2886, true},
    };
    for (const auto &d : isveren) {
        const QString ad = QString::fromLatin1(d.ad);
        if (d.alan) {
            // Employer fields are 250 high, in bold 6 point, without wrapping.
            rpt::Item &f = ph.addField(ad, d.sol, d.ust, d.genislik, 250);
            f.font = tahoma(6, true);
            f.wordWrap = false;
        } else {
            rpt::Item &l = ph.addLabel(ad, d.sol, d.ust, d.genislik, 250, QString::fromUtf8(d.metin));
            l.alignment = Qt::AlignRight | Qt::AlignTop;
        }
    }

    // The caption row starts at 1380 and is 300 high, so it ends at 1680, inside the header's
    // 1710.
    constexpr int kBaslikUst = 1380, kBaslikYukseklik = 300;
    for (size_t i = 0; i < kKolonlar.size(); ++i) {
        const Kolon &k = kKolonlar[i];
        rpt::Item &l = ph.addLabel(QStringLiteral("Label%1").arg(i + 1), k.sol, kBaslikUst, k.genislik, kBaslikYukseklik,
                                   QString::fromUtf8(k.baslik));
        l.font = tahoma(9, true);
        l.alignment = Qt::AlignCenter;
    }
    kutular(ph, QStringLiteral("Baslik"), kBaslikUst, kBaslikYukseklik, true);

    rpt::Section &d = detail();
    d.height = 255;
    d.defaultFont = tahoma(9, false);
    for (size_t i = 0; i < kKolonlar.size(); ++i) {
        const Kolon &k = kKolonlar[i];
        // Each field starts kIcBosluk right of its column's rule and is that much narrower, so it
        // still ends on the column's right edge: ADI runs from 3753 + 45 = 3798 to 3753 + 1947 =
        // 5700.
        rpt::Item &f = d.addField(QStringLiteral("Field%1").arg(i + 1), k.sol + kIcBosluk, 0, k.genislik - kIcBosluk, 255,
                                  QString::fromLatin1(k.veri));
        f.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        f.wordWrap = false;
    }
    // Row rules start at y 0 and span the full 255 of the detail band.
    kutular(d, QStringLiteral("Satir"), 0, 255, false);

    pageFooter().height = 360;
    // A long value is drawn smaller, never cut.
    shrinkFieldsToFit();
}

// The destructor closes through kapat as well, which ReportEnd, DataOku and FetchData also call,
// so the handles are closed on whichever path ends the report.
ar_personelListesi::~ar_personelListesi() { kapat(); }

// The recordset is closed before the database it came from.
void ar_personelListesi::kapat()
{
    core::CloseRecordset(m_rs);
    core::CloseDatabase(m_db);
}

void ar_personelListesi::ReportStart()
{
    core::SetupReportViewer(*this);
    pageSettings.Orientation = rpt::OrientPortrait;
    pageSettings.LeftMargin = 396;
    pageSettings.RightMargin = 113;
    pageSettings.TopMargin = 226;
    pageSettings.BottomMargin = 113;
    core::ApplyReportMargins(*this);
    const core::FirmValues &f = core::firmValues();
    item(QStringLiteral("fldisyeri")).setText(f.IsyeriAdi);
    item(QStringLiteral("fldUnvan")).setText(f.IsyeriUnvani);
    item(QStringLiteral("fldIsveren")).setText(f.IsverenAdSoyad);
    item(QStringLiteral("fldAdres")).setText(f.IsyeriAdresi);
    item(QStringLiteral("fldSSKNO")).setText(f.SskNoFormatli);
    item(QStringLiteral("fldVergiDairesi")).setText(f.VergiDairesi);
    item(QStringLiteral("fldVergiNo")).setText(f.VergiNosu);
    // The data are opened at every report start, so each run reads the active institution's
    // database again.
    DataOku();
    Title = QStringLiteral("PERSONEL LİSTESİ");
}

void ar_personelListesi::DataOku()
{
    // Earlier handles are closed first, so a repeated call starts from closed handles.
    kapat();
    // When Trap catches a failure, m_rs is not open; FetchData treats that as the end of the data
    // and closes m_db too.
    core::Trap(QStringLiteral("DataOku"), [this] {
        m_db = core::OpenDataDb(core::dbPersonel);
        m_rs = openRoll(m_db);
    });
}

void ar_personelListesi::FetchData(bool &eof)
{
    // eof starts true, so every early return ends the report; it turns false only after a row has
    // been copied.
    eof = true;
    // At the end of the rows, or when DataOku failed, the handles are closed at once rather than
    // at ReportEnd.
    if (!m_rs.isOpen() || m_rs.eof()) {
        kapat();
        return;
    }
    const bool okundu = core::Trap(QStringLiteral("FetchData"), [this] {
        const RollRow r = rollRow(m_rs);
        setField(QStringLiteral("Per_Tcno"), r.Per_Tcno);
        setField(QStringLiteral("Per_SGKno"), r.Per_SGKno);
        setField(QStringLiteral("Per_Ad"), r.Per_Ad);
        setField(QStringLiteral("Per_Soyad"), r.Per_Soyad);
        setField(QStringLiteral("Per_Bolum"), r.Per_Bolum);
        setField(QStringLiteral("Per_Gorev"), r.Per_Gorev);
    });
    // A row that cannot be read closes everything and ends the data; moveNext is never reached.
    if (!okundu) {
        kapat();
        return;
    }
    // The recordset advances after copying, so the next call sees the next row or eof.
    m_rs.moveNext();
    eof = false;
}

void ar_personelListesi::ReportEnd()
{
    kapat();
    core::FinishReportViewer(*this);
}

void ar_personelListesi::ToolbarClick(rpt::Tool &tool) { core::HandleReportToolbar(*this, tool, Title); }

// rapor lives on this function's stack: the viewer runs modally inside ShowModal, and the report
// is destroyed when this function returns.
void ShowPersonelListesi(QWidget *owner)
{
    ar_personelListesi rapor;
    rpt::ReportViewer *pencere = rapor.viewer();
    // With an owner, the viewer is reparented to it and gets Qt::Window added to its flags, so it
    // stays a separate window; without one it keeps its own parent.
    if (owner)
        pencere->setParent(owner, pencere->windowFlags() | Qt::Window);
    pencere->setWindowTitle(QStringLiteral("Kurum Personel Listesi"));
    pencere->setWindowState(Qt::WindowMaximized);
    // The filter is a child of the viewer, so Qt deletes it together with the viewer.
    pencere->installEventFilter(new BuyukTut(pencere));
    rapor.ShowModal();
}

} // namespace personnel
