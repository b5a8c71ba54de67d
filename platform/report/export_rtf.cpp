/*
 * Turns a page model into an RTF document in memory and writes it through the shared whole-file
 * writer. rtfDocument takes the paper from the first page. It puts each non-blank text in a frame
 * placed in twips from the page's corner. Lines, boxes, pictures and check boxes are left out.
 */
#include "exporters.h"

#include "platform/fs/files.h"

#include <QFontDatabase>

namespace platform::report {

namespace {
// RTF text: 7-bit characters as they are, the others as \uN? escapes.
QByteArray rtfText(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += '\\';
            out += char(u);
        } else if (c == QLatin1Char('\n')) {
            out += "\\line ";
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\t')) {
            out += ' ';
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

QByteArray alignment(int a)
{
    // Centre is tested first, so a value with both the centre and right flags gives \qc.
    if (a & Qt::AlignHCenter)
        return "\\qc";
    if (a & Qt::AlignRight)
        return "\\qr";
    return "\\ql";
}
} // namespace

QByteArray rtfDocument(const PageModel &pages)
{
    QByteArray doc = "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset162 DejaVu Sans;}}\n";
    if (!pages.isEmpty()) {
        const QSize size = pages.first().size;
        // Twips go in unchanged, since they are RTF's own unit; the sizes of later pages are not
        // used.
        doc += "\\paperw" + QByteArray::number(size.width()) + "\\paperh" + QByteArray::number(size.height());
        doc += "\\margl0\\margr0\\margt0\\margb0";
        if (size.width() > size.height())
            doc += "\\landscape";
        doc += '\n';
    }
    for (int i = 0; i < pages.size(); ++i) {
        const Page &page = pages.at(i);
        if (i > 0)
            doc += "\\page\n";
        for (const PageElement &e : page.elements) {
            if (e.kind != PageElement::Text || e.text.trimmed().isEmpty())
                continue;
            // \fs counts half-points: 10.5 points gives 21, and an element with no size gives 20.
            const int half = qRound((e.font().pointSizeF() > 0 ? e.font().pointSizeF() : 10) * 2);
            doc += "{\\pard\\pvpg\\phpg\\posx" + QByteArray::number(e.rect.left()) + "\\posy"
                   + QByteArray::number(e.rect.top()) + "\\absw" + QByteArray::number(qMax(1, e.rect.width()))
                   + "\\absh-" + QByteArray::number(qMax(1, e.rect.height())) + alignment(e.alignment())
                   + "\\f0\\fs" + QByteArray::number(half) + (e.font().bold() ? "\\b " : " ") + rtfText(e.text)
                   + "\\par}\n";
        }
    }
    doc += "}\n";
    return doc;
}

bool exportRtf(const PageModel &pages, const QString &fileName, QString *error)
{
    return platform::fs::writeWhole(fileName, rtfDocument(pages), error);
}

} // namespace platform::report
