#pragma once
// What a report run produces: pages of positioned texts, lines, boxes,
// pictures and check boxes, in twips from the paper's top left corner.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSharedData>
#include <QSizeF>
#include <QSize>
#include <QString>

namespace platform::report {

// How the elements one item draws look: shared by all of them, so that a
// page of many texts keeps each text and its place, and little else.
struct ElementStyle : QSharedData {
    QString section;        // the name of the section that drew it
    QString name;           // the name of the item that drew it
    QFont font;
    QColor color;           // lines and box borders; black when not set
    QImage image;           // pictures
    int alignment = 0;      // Qt::Alignment
    int lineWidth = 1;      // lines and box borders, pixels at 100 %
    bool wordWrap = true;
    bool checked = false;   // check boxes
    bool keepAspectRatio = false; // pictures: whole, in proportion, centred
};

struct PageElement {
    enum Kind : quint8 { Text, Line, Box, Picture, CheckBox };
    Kind kind = Text;
    QRect rect;             // twips on the paper; for a line, from topLeft to bottomRight
    QString text;           // texts and check-box captions
    QExplicitlySharedDataPointer<ElementStyle> style; // never changed once shared

    const QString &section() const { return look().section; }
    const QString &name() const { return look().name; }
    const QFont &font() const { return look().font; }
    const QColor &color() const { return look().color; }
    const QImage &image() const { return look().image; }
    int alignment() const { return look().alignment; }
    int lineWidth() const { return look().lineWidth; }
    bool wordWrap() const { return look().wordWrap; }
    bool checked() const { return look().checked; }
    bool keepAspectRatio() const { return look().keepAspectRatio; }

    // Texts and check-box captions: the room the text is laid out in (the
    // box, less the tick square of a check box) and the size the text takes
    // there with the font it is drawn with, both in twips. Empty when there
    // is no text or nothing can measure it (no GUI application).
    QRectF textRoom() const;
    QSizeF textSize() const;
    // Whether the text is whole in its room: no wider and no taller.
    bool textFits() const;

private:
    const ElementStyle &look() const;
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
