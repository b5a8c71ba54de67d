/*
 * Shared building blocks for the SGK paper reports. sgkKagidiBaslat sets up the viewer, page and
 * tag before a layout is built, and sgkYazisi sets the font on the sections that exist when it is
 * called. The registry helpers lay nine caption, box and field triples from one fixed position
 * table, then fill the fields from the split registry number. etiket, alan and kutuluAlan are the
 * item factories the other helpers and the layouts build on.
 */
#include "sgk_documents/reports/sgk_form.h"

#include "sgk_documents/model/prim_rows.h"

#include "core/ui/keyboard.h"
#include "core/ui/report_margins.h"
#include "core/ui/report_viewer.h"
#include "platform/report/viewer.h"

#include <QPainter>

namespace sgk_documents {

using platform::report::Item;
using platform::report::Section;

void sgkKagidiBaslat(platform::report::Report &report, const QString &tag)
{
    // The busy cursor covers the viewer setup and the margin load; the default cursor returns
    // before the tag is set.
    core::SetBusyCursor();
    core::SetupReportViewer(report);
    report.pageSettings.LeftMargin = 453;
    report.pageSettings.TopMargin = 453;
    report.pageSettings.RightMargin = 226;
    report.pageSettings.BottomMargin = 226;
    report.pageSettings.Orientation = platform::report::OrientPortrait;
    // Runs after the defaults above, so margins read from the margins file replace them and the
    // defaults stay only where it holds none.
    core::ApplyReportMargins(report);
    core::SetDefaultCursor();
    report.Tag = report.Title = tag;
}

void sgkKagidiGoster(platform::report::Report &report)
{
    report.viewer()->setWindowState(report.viewer()->windowState() | Qt::WindowMaximized);
}

void sgkYazisi(platform::report::Report &report)
{
    const QFont tahoma(QStringLiteral("Tahoma"), 7);
    // Only sections already in the report get the font, so this is called after the layout has
    // added its sections.
    for (Section *s : report.sections())
        s->defaultFont = tahoma;
}

QImage sgkAmblemi()
{
    // The picture holds an outer frame on its edge pixels and a second frame four pixels inside
    // it; nothing else is drawn.
    QImage image(138, 61, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::gray, 1));
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    p.drawRect(image.rect().adjusted(4, 4, -5, -5));
    return image;
}

namespace {
struct Kutu {
    int left;
    int width;
};
// Each box starts where the one before it ends: 3930 + 330 = 4260, 4260 + 1380 = 5640, and so on
// up to 11190 + 1020, which ends at 12210.
constexpr Kutu kSicilKutulari[9] = {{3930, 330},  {4260, 1380}, {5640, 330},  {5970, 330}, {6300, 2400},
                                    {8700, 1080}, {9780, 690},  {10470, 720}, {11190, 1020}};
} // namespace

void sicilKutulariEkle(Section &section, int top, int ilkAlan, int left, int ilkEtiket)
{
    const auto &basliklar = sicilKutuBasliklari();
    // Every box moves by the same amount, so the widths stay as in the table. For left = 1000 the
    // shift is -2930, and the second box starts at 1330.
    const int kaydir = left - kSicilKutulari[0].left;
    for (int i = 0; i < 9; ++i) {
        const Kutu k{kSicilKutulari[i].left + kaydir, kSicilKutulari[i].width};
        // With ilkEtiket 5 the captions are Label5 to Label13. With 0 or less they are lblSicil1
        // to lblSicil9, whatever ilkAlan is.
        const QString etiketAdi =
            ilkEtiket > 0 ? QStringLiteral("Label%1").arg(ilkEtiket + i) : QStringLiteral("lblSicil%1").arg(i + 1);
        Item &baslik = etiket(section, etiketAdi, k.left, top, k.width, 300, basliklar[size_t(i)], 6);
        baslik.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        // The box is 525 high, so it frames both the 300-high caption and the 225-high field below
        // it.
        section.addBox(QStringLiteral("shpSicil%1").arg(i + 1), k.left, top, k.width, 525);
        Item &f = alan(section, QStringLiteral("Field%1").arg(ilkAlan + i), k.left, top + 300, k.width, 225, 8);
        f.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    }
}

void sicilKutulariDoldur(Section &section, const QString &sskNo, int ilkAlan)
{
    // Slot i of the split number goes to Field(ilkAlan + i). A field the section lacks is skipped
    // and its slot is dropped.
    const std::array<QString, 9> kutu = sicilKutulari(sskNo);
    for (int i = 0; i < 9; ++i)
        if (Item *f = section.findItem(QStringLiteral("Field%1").arg(ilkAlan + i)))
            f->setText(kutu[size_t(i)]);
}

void alanlariBosalt(Section &section, int from, int to)
{
    for (int n = from; n <= to; ++n)
        if (Item *f = section.findItem(QStringLiteral("field%1").arg(n)))
            f->setText(QString());
}

Item &etiket(Section &section, const QString &name, int left, int top, int width, int height, const QString &caption,
             int pointSize, bool bold)
{
    Item &it = section.addLabel(name, left, top, width, height, caption);
    it.font.setPointSize(pointSize);
    it.font.setBold(bold);
    return it;
}

Item &alan(Section &section, const QString &name, int left, int top, int width, int height, int pointSize)
{
    Item &it = section.addField(name, left, top, width, height);
    it.font.setPointSize(pointSize);
    return it;
}

Item &kutuluAlan(Section &section, const QString &name, int left, int top, int width, int height, int pointSize)
{
    section.addBox(QStringLiteral("shp") + name, left, top, width, height);
    // The text sits 30 in from each side and 15 below the frame's top, and its bottom is flush
    // with the frame's bottom.
    return alan(section, name, left + 30, top + 15, width - 60, height - 15, pointSize);
}

} // namespace sgk_documents
