#pragma once
// What the SGK paper layouts share: the emblem picture, the nine boxes of the
// workplace registry number, and emptying the numbered fields of a section.
#include "sgk_documents/model/prim_rows.h"

#include "platform/report/report.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace sgk_documents {

// What the premium document's two layouts print.
struct PrimBelgesiGirdisi {
    QString yil;                 // the year as typed
    QString ay;                  // the month as typed
    bool emekli = false;         // "EMEKLİ" chosen instead of "NORMAL"
    // The document's rows on all its pages: the front page prints the first
    // seven (blank rows after a shorter list) and its block 1, premiums and
    // page count follow them all; the continuation pages print from the 8th.
    QList<BelgeSatiri> satirlar;
    // The rates the document declares: those its rows' months were priced
    // at, which they all share.
    BelgeOranlari oranlar{};
    // For the continuation pages: what their front page printed and handed
    // on, the document's page count with it.
    bildirge::IlkSayfaToplami ilkSayfa{};
};

// The start of a one-person SGK paper: the viewer, A4 portrait with the
// margins 453, 453, 226 and 226 twips unless the margins file holds the
// layout's own, and the tag (also its title).
void sgkKagidiBaslat(platform::report::Report &report, const QString &tag);
// The paper's window, maximised.
void sgkKagidiGoster(platform::report::Report &report);

// Tahoma 7 as the font of every section of an SGK paper.
void sgkYazisi(platform::report::Report &report);

// The emblem place holder of the SGK papers: a plain framed picture of
// 138 x 61 pixels.
QImage sgkAmblemi();

// Adds the nine caption boxes of the registry number with their fields
// below them, numbered from `ilkAlan` (Field1 to Field9 by default):
// captions at `top` (300 high), fields 300 lower (225 high), widths as the
// papers print them, the first box at `left`. The captions are named
// lblSicil1 to lblSicil9, or Label<ilkEtiket> onwards when one is given.
void sicilKutulariEkle(platform::report::Section &section, int top, int ilkAlan = 1, int left = 3930,
                       int ilkEtiket = 0);
// Fills the nine fields numbered from `ilkAlan` from the firm's registry number.
void sicilKutulariDoldur(platform::report::Section &section, const QString &sskNo, int ilkAlan = 1);

// Empties the text of the section's fields named "field" and a number from
// `from` to `to` (any letter case); numbers the section lacks are skipped.
void alanlariBosalt(platform::report::Section &section, int from, int to);

// A label in the section's font at a size of its own.
platform::report::Item &etiket(platform::report::Section &section, const QString &name, int left, int top,
                               int width, int height, const QString &caption, int pointSize = 7,
                               bool bold = false);
// A field, framed text in the section's font.
platform::report::Item &alan(platform::report::Section &section, const QString &name, int left, int top, int width,
                             int height, int pointSize = 7);
// A field in a frame of its own (the box named "shp" + name), the text set in
// from the frame's edges.
platform::report::Item &kutuluAlan(platform::report::Section &section, const QString &name, int left, int top,
                                   int width, int height, int pointSize = 7);

} // namespace sgk_documents
