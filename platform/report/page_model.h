#pragma once
// What a report run produces: pages of positioned texts, lines, boxes,
// pictures and check boxes, in twips from the paper's top left corner.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QSize>
#include <QString>

namespace platform::report {

struct PageElement {
    enum Kind { Text, Line, Box, Picture, CheckBox };
    // The members are ordered so that a page of many elements wastes no room
    // between them.
    Kind kind = Text;
    QRect rect;             // twips on the paper; for a line, from topLeft to bottomRight
    int alignment = 0;      // Qt::Alignment
    QString text;           // texts and check-box captions
    QFont font;
    int lineWidth = 1;      // lines and box borders, pixels at 100 %
    QColor color;           // lines and box borders; black when not set
    bool wordWrap = true;
    bool checked = false;   // check boxes
    bool keepAspectRatio = false; // pictures: whole, in proportion, centred
    QImage image;           // pictures
    QString section;        // the name of the section that drew it
    QString name;           // the name of the item that drew it
    // Texts and check-box captions: the room the text is laid out in (the
    // box, less the tick square of a check box) and the size the text takes
    // there with the font it is drawn with, both in twips. Empty when there
    // is no text or nothing could measure it (no GUI application).
    QRectF textRoom;
    QSizeF textSize;

    // Whether the text is whole in its room: no wider and no taller.
    bool textFits() const;
};

} // namespace platform::report

// Pages grow an element at a time: moved in memory, not copied.
Q_DECLARE_TYPEINFO(platform::report::PageElement, Q_RELOCATABLE_TYPE);

namespace platform::report {

struct Page {
    int number = 0;         // from 1
    QSize size;             // twips
    QList<PageElement> elements;

    // The texts of the page, top to bottom, left to right.
    QStringList texts() const;
    // The text elements drawn by the item `name` (any letter case), in order.
    QList<PageElement> byName(const QString &name) const;
    // The elements drawn by one section.
    QList<PageElement> bySection(const QString &section) const;
    // The text of the first element drawn by `name`, empty when none.
    QString textOf(const QString &name) const;
};

using PageModel = QList<Page>;

} // namespace platform::report

Q_DECLARE_TYPEINFO(platform::report::Page, Q_RELOCATABLE_TYPE);
